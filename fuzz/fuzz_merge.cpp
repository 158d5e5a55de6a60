// Merging: the first byte picks a sector or a port merge and the universe
// size, the rest is split at the first "~~" into the game's file and the
// file to merge. Nothing may crash; a sector merge writes only sectors 1 to
// the universe size; a port merge writes only lines that one of the two
// files holds (or leaves the game's file as it was).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "database/database.h"
#include "database/merge.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "reports/scan_report.h"
#include "screen/ega.h"
#include "app/state.h"

using orv::fuzz::read_all;
using orv::fuzz::write_all;

namespace {

const std::string& scratch_dir() { return orv::fuzz::scratch_dir("merge"); }

// Lines as the line reader sees them: ended by CR, CR LF or LF.
std::set<std::string> lines_of(const std::string& bytes) {
  std::set<std::string> out;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      out.insert(line);
      line.clear();
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty() && line.back() == 26) line.pop_back();
  out.insert(line);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool ports = data[0] & 1;
  const int universe = 1000 + 500 * ((data[0] >> 1) % 9);
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = rest.find("~~");
  const std::string game = cut == std::string::npos ? rest : rest.substr(0, cut);
  const std::string other = cut == std::string::npos ? std::string() : rest.substr(cut + 2);
  const std::string dir = scratch_dir();
  std::remove((dir + "/F.DAT").c_str());
  static auto plat = orv::platform::make_headless_platform(nullptr, orv::platform::Dos(dir));
  orv::State st(*plat);
  st.game_name = "F";
  st.settings.universe_size = universe;
  const auto save_busted = [&st](std::string_view base) {
    orv::reports::save_busted_ports(st.ui, base, st.game.busted, st.settings.universe_size);
  };
  if (ports) {
    write_all(dir + "/F.PRT", game);
    write_all(dir + "/X.PRT", other);
    orv::database::merge_file(st.database_parts, "X.PRT", "F", save_busted);
    const std::string merged = read_all(dir + "/F.PRT");
    if (merged != game) {
      const std::set<std::string> a = lines_of(game);
      const std::set<std::string> b = lines_of(other);
      for (const std::string& l : lines_of(merged))
        if (!l.empty() && !a.count(l) && !b.count(l)) std::abort();
    }
  } else {
    write_all(dir + "/F.SCT", game);
    write_all(dir + "/X.SCT", other);
    try {
      orv::database::merge_file(st.database_parts, "X.SCT", "F", save_busted);
    } catch (const orv::platform::ProgramExit&) {
      // The game's sector file does not fit the universe size.
      return 0;
    }
    if (st.universe.database_loaded) {
      if (st.universe.size() != universe) std::abort();
      for (const std::string& l : lines_of(read_all(dir + "/F.SCT"))) {
        if (l.empty()) continue;
        const int s = orv::screen::parse_int(l.substr(0, 4));
        if (s < 1 || s > universe || l.size() > 37) std::abort();
      }
    }
  }
  return 0;
}
