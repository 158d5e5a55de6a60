// The settings file at start-up: any bytes as the game's settings file.
// Every value must stay one the program can work with, the busted-port flags
// must be sized to the universe size and clear, and what is written back
// must read back to the same file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/settings_file.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "app/state.h"

using orv::fuzz::read_all;

namespace {

const std::string& scratch_dir() { return orv::fuzz::scratch_dir("cfg"); }

void check(const orv::State& st) {
  const orv::config::Settings& s = st.settings;
  if (s.comm_port < 0 || s.comm_port > 4) std::abort();
  if (s.handshake < 0 || s.handshake > 3) std::abort();
  if (s.irq < 0 || s.irq > 15) std::abort();
  if (s.baud_bps <= 0) std::abort();
  if (s.universe_size < 1000 || s.universe_size > 5000) std::abort();
  if (st.game.busted.size() != static_cast<std::size_t>(s.universe_size) + 1) std::abort();
  for (int f : st.game.busted)
    if (f != 0) std::abort();
  if (s.port_alert_1.size() != 7 || s.port_alert_2.size() != 7) std::abort();
  if (st.macro_var[22].size() > 3 || st.macro_var[21].size() > 3) std::abort();
  for (const std::string* t : {&s.printer_port, &s.port_alert_1, &s.port_alert_2, &st.macro_var[20]})
    if (t->find_first_of("\r\n") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = scratch_dir();
  const std::string path = dir + "/F.cfg";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static auto plat = orv::platform::make_headless_platform(nullptr, orv::platform::Dos(dir));
  plat->clear_played();
  orv::State st(*plat);
  st.game_name = "F";
  orv::config::load_settings(st.config_parts);
  check(st);

  // Written once, the file is in its own format: reading it again changes
  // nothing and writing it again gives the same bytes.
  orv::config::write_settings(st.config_parts);
  const std::string written = read_all(path);
  orv::State again(*plat);
  again.game_name = "F";
  orv::config::load_settings(again.config_parts);
  check(again);
  orv::config::write_settings(again.config_parts);
  if (read_all(path) != written) std::abort();
  return 0;
}
