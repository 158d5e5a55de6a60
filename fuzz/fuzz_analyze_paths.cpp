// The level scanner's analysis: the first byte picks the universe size
// (1 to 5000), the rest is a path-scan file. Nothing may crash; every
// record stays 32 characters, without data or in the warp layout (up to
// six 4-character sectors of the universe, blank port columns); the warp
// file holds well-formed lines in ascending sector order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/state.h"
#include "database/database.h"
#include "database/level_scanner.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

// A warp record's first 30 characters: fields at columns 1, 6, ... 26,
// each blank or a sector of the universe, blanks between them.
bool warp_layout(std::string_view record, int universe) {
  if (record.size() != 32 || record.substr(30) != "  ") return false;
  bool blank_seen = false;
  for (std::size_t at = 0; at < 30; at += 5) {
    const std::string_view field = record.substr(at, 4);
    if (at + 4 < 30 && record[at + 4] != ' ') return false;
    if (field == "    ") {
      blank_seen = true;
      continue;
    }
    if (blank_seen) return false;  // the warps come first, blanks after
    const std::int64_t s = orv::database::sector_value(field);
    if (s < 1 || s > universe || orv::database::sector_text(static_cast<int>(s)) != field) return false;
  }
  return !blank_seen || record.substr(0, 4) != "    ";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int universe = 1 + data[0] * 4999 / 255;
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string& dir = orv::fuzz::scratch_dir("analyze_paths");
  orv::fuzz::write_all(dir + "/F.LD", file);
  static auto plat = orv::platform::make_headless_platform(nullptr, orv::platform::Dos(dir));
  orv::State st(*plat);
  st.settings.universe_size = universe;
  orv::database::analyze_paths(st.database_parts, "F.LD", "F", 1);
  const orv::database::Universe& u = st.universe;
  if (u.size() != universe) std::abort();
  for (int s = 1; s <= universe; ++s)
    if (!u.no_data(s) && !warp_layout(u.record(s), universe)) std::abort();
  // Level 3's paths on top (the same text again), then the warp file.
  orv::database::analyze_paths(st.database_parts, "F.LD", "F", 2);
  const std::string wrp = orv::fuzz::read_all(dir + "/F.WRP");
  int previous = 0;
  for (std::size_t at = 0; at < wrp.size();) {
    const std::size_t end = wrp.find("\r\n", at);
    if (end == std::string::npos) std::abort();  // every line ended
    const std::string_view line = std::string_view(wrp).substr(at, end - at);
    if (line.size() != 37 || line[4] != ' ') std::abort();
    const std::int64_t s = orv::database::sector_value(line.substr(0, 4));
    if (s <= previous || s > universe || !warp_layout(line.substr(5), universe)) std::abort();
    previous = static_cast<int>(s);
    at = end + 2;
  }
  return 0;
}
