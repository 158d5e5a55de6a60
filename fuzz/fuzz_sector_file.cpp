// The sector-file reader of the database load: any bytes as the sector
// file, any universe size. The load must not crash, must keep every record
// 32 characters long and indexed 1 to the universe size, and must stop (not
// write) at a sector beyond the universe.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/database.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "app/state.h"

namespace {

const std::string& scratch_dir() { return orv::fuzz::scratch_dir("sct"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int universe = 1000 + 500 * (data[0] % 9);
  const std::string dir = scratch_dir();
  orv::fuzz::write_all(dir + "/F.SCT", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  static auto plat = orv::platform::make_headless_platform(nullptr, orv::platform::Dos(dir));
  orv::State st(*plat);
  st.game_name = "F";
  st.settings.universe_size = universe;
  bool stopped = false;
  int percent = 0;
  try {
    percent = orv::database::load_database(st.database_parts, st.game_name, st.panel.split());
  } catch (const orv::platform::ProgramExit& how) {
    // A sector beyond the universe ends the program, saving nothing.
    if (how.status != 1 || how.save_files) std::abort();
    stopped = true;
  }
  const orv::database::Universe& u = st.universe;
  if (percent < 0 || percent > 100) std::abort();
  if (stopped) {
    if (u.database_loaded || u.size() != 0) std::abort();
    return 0;
  }
  if (!u.database_loaded || u.size() != universe) std::abort();
  if (u.block().size() != static_cast<std::size_t>(universe) * orv::database::kRecordLength) std::abort();
  if (u.record(0).size() != 0 || u.record(universe + 1).size() != 0) std::abort();
  // The sector file never gives a port code; only sector 1 is marked.
  for (int s = 2; s <= universe; ++s)
    if (u.port_code(s) != "  ") std::abort();
  if (u.port_code(1) != "P0") std::abort();
  if (st.game.busted.size() != static_cast<std::size_t>(universe) + 1) std::abort();
  return 0;
}
