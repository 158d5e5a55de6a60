// The program-wide values. One `State` is made by run_program and owns
// every part of the program's state; it is composed of one named part per
// subsystem (each declared in its own folder), and hands each feature only
// the parts it uses, through the views at its end.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/automation_host.h"
#include "app/macro_host.h"
#include "config/library.h"
#include "config/settings.h"
#include "config/settings_file.h"
#include "config/shell.h"
#include "config/ship_control.h"
#include "database/capture.h"
#include "database/database.h"
#include "database/universe.h"
#include "macros/macro_files.h"
#include "macros/macro_runner.h"
#include "macros/macro_vars.h"
#include "navigation/navigation_parts.h"
#include "platform/platform.h"
#include "reports/report_parts.h"
#include "screen/ega.h"
#include "screen/ui.h"
#include "status/game_tracker.h"
#include "status/panel_state.h"
#include "status/status_parts.h"
#include "terminal/display.h"
#include "terminal/terminal_state.h"

namespace orv {

using status::kFullRows;
using status::kSplitRows;

// How the link to the game is made, and what became of it.
struct LinkOptions {
  std::string telnet_host;  // --telnet: wins over the comm port
  std::string device_path;  // --device: the serial device to use
  // Makes the link at start-up; tests hand in their own far end.
  std::function<std::unique_ptr<platform::Link>(const platform::LinkSettings&)> factory = platform::make_link;
  std::string error;        // why the link could not be opened
};

struct State {
  explicit State(platform::Platform& p);
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  platform::Platform& plat;
  screen::Ega ega;
  screen::Ui ui;

  std::string game_name;  // at most 8 characters, upper case

  // --- the parts, one per subsystem -----------------------------------------
  status::GameTracker game;        // location, sector, last move, port class, busted flags
  status::PanelState panel;        // layout, menu window, lamps, icons
  terminal::TerminalState term;    // colours, escape state, line buffer, history
  terminal::Capture capture;       // the capture mode and its file
  terminal::Starlog starlog;
  terminal::BlackBox black_box;
  config::Settings settings;
  config::ShipData ship;           // %20-%22
  bool settings_unreadable = false;
  database::Universe universe;     // the sector table, explored share, StarDock (%16)
  macros::ProgramVariables macro_var;
  LinkOptions link;
  macros::MacroTable macro_table;  // Alt-key macros: file names, list macros, descriptions
  navigation::MapMemory map;       // the map's panel side, for the whole run

  int dos_foreground = 7;  // text colours to give back at exit
  int dos_background = 0;

  // Runs the macro bound to an extended key (Alt keys, cursor keys, F11,
  // F12); the keyboard shows button 7 pressed around it. Empty until the
  // macro runner is wired in.
  std::function<void(const platform::Key&)> alt_key_macro;

  // Scripted runs: the lines completed since the script's previous step.
  std::deque<std::string> lines_since_step;

  // --- what each feature is handed ---------------------------------------------
  status::StatusParts status_parts;
  terminal::DisplayParts display_parts;
  database::DatabaseParts database_parts;
  config::ConfigParts config_parts;
  app::ProgramMacroHost macro_host;
  database::CaptureParts capture_parts;
  macros::MacroParts macro_parts;  // the runner and the Alt keys
  navigation::NavigationParts navigation_parts;
  reports::ReportParts report_parts;
  // The built-in automations, over the runner.
  app::ProgramAutomationHost automations;
  config::LibraryParts library_parts;
  // Its nearby-ships hook is the data menu's report, bound by the app.
  config::ShipControlParts ship_control_parts;
  config::ShellParts shell_parts;

  // The panel's changing fields as they are now.
  status::PanelFields panel_fields() const {
    return {game_name, universe.explored_percent, starlog.on, black_box.active(), universe.stardock_sector};
  }
};

}  // namespace orv
