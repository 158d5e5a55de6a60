// The scan-report reader of the database load and the busted-port writer:
// any bytes as the report. Flags only ever land on 1 to the universe size,
// and saving the flags then loading again gives back exactly those flags.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/database.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "reports/scan_report.h"
#include "app/state.h"

namespace {

// The scratch directory of this run, with the game's sector file in it.
const std::string& scratch_dir() { return orv::fuzz::scratch_dir("dat", {{"F.SCT", "   1    2\r\n"}}); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = scratch_dir();
  const std::string report(reinterpret_cast<const char*>(data), size);
  orv::fuzz::write_all(dir + "/F.DAT", report);
  static auto plat = orv::platform::make_headless_platform(nullptr, orv::platform::Dos(dir));
  orv::State st(*plat);
  st.game_name = "F";
  st.settings.universe_size = 1500;
  orv::database::load_database(st.database_parts, st.game_name, st.panel.split());
  const orv::database::Universe& u = st.universe;
  if (st.game.busted.size() != 1501 || st.game.busted[0] != 0) std::abort();
  for (int s = 2; s <= 1500; ++s) {
    const std::string_view code = u.port_code(s);
    if (code != "  " && code != "P0") std::abort();
    if (code == "P0" && s != u.class0_sectors[0] && s != u.class0_sectors[1] &&
        s != u.class0_sectors[2])
      std::abort();
  }
  // One more flag, as the game-text recogniser would set it, then save and
  // load again: exactly the flags held before come back.
  st.game.busted[7] = 1;
  const std::vector<int> held = st.game.busted;
  orv::reports::save_busted_ports(st.ui, st.game_name, st.game.busted, st.settings.universe_size);
  orv::database::load_database(st.database_parts, st.game_name, st.panel.split());
  if (st.game.busted != held) std::abort();
  return 0;
}
