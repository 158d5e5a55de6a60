// The port-file reader of the database load: any bytes as the port file
// beside a small sector file. Port codes must stay "P0" to "P8" or blanks,
// and no line may reach a sector outside 1 to the universe size.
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

// The scratch directory of this run, with the game's sector file in it.
const std::string& scratch_dir() { return orv::fuzz::scratch_dir("prt", {{"F.SCT", "   1    2    3\r\n   2    1\r\n"}}); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = scratch_dir();
  orv::fuzz::write_all(dir + "/F.PRT", std::string_view(reinterpret_cast<const char*>(data), size));
  static auto plat = orv::platform::make_headless_platform(nullptr, orv::platform::Dos(dir));
  orv::State st(*plat);
  st.game_name = "F";
  st.settings.universe_size = 1000;
  orv::database::load_database(st.database_parts, st.game_name, st.panel.split());
  const orv::database::Universe& u = st.universe;
  if (!u.database_loaded || u.size() != 1000 || u.block().size() != 1000u * 32) std::abort();
  for (int s = 1; s <= 1000; ++s) {
    const std::string_view code = u.port_code(s);
    const bool ok = code == "  " || (code[0] == 'P' && code[1] >= '0' && code[1] <= '8');
    if (!ok) std::abort();
    // The port file never touches the warps.
    if (s > 2 && u.warp_text(s) != "   0                          ") std::abort();
  }
  if (u.warp_text(1).substr(0, 9) != "   2    3") std::abort();
  return 0;
}
