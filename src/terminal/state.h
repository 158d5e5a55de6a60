// The program-wide values. One `State` is made by main() and handed by
// reference to every feature; nothing else holds program state.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "database/universe.h"
#include "platform/platform.h"
#include "screen/ega.h"
#include "screen/ui.h"
#include "terminal/terminal_state.h"

namespace orv {

inline constexpr int kMacroVars = 24;

// Layout of the screen: the split layout shows the control panel below a
// 24-row terminal, the full layout a 40-row terminal.
inline constexpr int kSplitRows = 24;
inline constexpr int kFullRows = 40;

struct State {
  explicit State(platform::Platform& p) : plat(p), ui(p, ega) {
    ui.sound = &settings.sound;
    ui.panel_shown = [this] { return terminal_rows == kSplitRows; };
    macro_var[0] = "p) :";
    macro_var[9] = "p)?";
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  platform::Platform& plat;
  screen::Ega ega;
  screen::Ui ui;

  std::string game_name;             // at most 8 characters, upper case
  int terminal_rows = kSplitRows;    // 24 split, 40 full
  int game_location = 0;             // 0-8, the game menu the player is at
  int capture_mode = 0;              // 0 normal, 12 listing, 6 path
  // Open for the length of a capture; in listing mode the terminal writes
  // every completed line to it.
  std::unique_ptr<platform::OutFile> capture_file;
  terminal::TerminalState term;

  std::string capture_state = "OFF"; // "ON" while the Starlog is open
  std::string starlog_name;
  std::unique_ptr<platform::OutFile> starlog;
  int black_box_mode = 0;            // 0 off, 1 playing back, 2 recording
  std::unique_ptr<platform::OutFile> recording;
  std::unique_ptr<platform::InFile> playback;
  std::string record_buffer;

  std::array<std::string, kMacroVars> macro_var;
  std::vector<int> busted;           // index 1 to the universe size
  config::Settings settings;
  database::Universe universe;

  int dos_foreground = 7;            // text colours to give back at exit
  int dos_background = 0;
  bool no_carrier_shown = false;
  std::string link_error;            // why the link could not be opened
  std::string telnet_host;           // --telnet: wins over the comm port
  std::string device_path;           // --device: the serial device to use
  // Makes the link at start-up; tests hand in their own far end.
  std::function<std::unique_ptr<platform::Link>(const platform::LinkSettings&)> link_factory =
      platform::make_link;

  // Uniform numbers in [0, 1), seeded from the time of day at start-up.
  std::mt19937 rng{0};
  double random() { return std::generate_canonical<double, 32>(rng); }

  // The icons cut from the icon picture (indexed by status::IconId), and
  // the emblem kept for the map.
  std::vector<screen::ScreenBlock> icons;
  screen::ScreenBlock emblem;

  // The panel's lamps: the step counter 1-10 (0 before the first step) and
  // the top-left corner of the lamp drawn last.
  // True while the panel's menu window shows a location's command list
  // (not the hatch), so that it can be drawn again after a layout switch.
  bool location_menu_shown = false;
  int lamp_counter = 0;
  std::int64_t last_lamp_ms = -1000000;  // when the lamps last stepped (program clock)
  int lamp_x = 121;
  int lamp_y = 209;

  // Runs the macro bound to an extended key (Alt keys, cursor keys, F11,
  // F12); the keyboard shows button 7 pressed around it. Empty until the
  // macro runner is wired in.
  std::function<void(const platform::Key&)> alt_key_macro;
};

}  // namespace orv
