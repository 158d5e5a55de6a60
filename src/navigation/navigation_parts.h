// What the navigation screens and the data menu work on, handed to them by
// the program, and the one value of theirs that lives for the whole run
// (the map's panel side).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "database/database.h"
#include "status/status_parts.h"

namespace orv::navigation {

// The map draws its successive maps alternately in the left and the right
// panel, starting with the left, across every opening of the map screen.
struct MapMemory {
  bool right_panel = false;  // where the next map goes
};

// The data menu's items that other parts of the program carry out. Each is
// bound by the program; an empty one shows "not available yet".
struct DataMenuHooks {
  // Scans the log file `log_name` (it exists) into the scan report.
  std::function<void(std::string_view log_name)> scan_log;
  std::function<void()> nearest_ports;       // "Display Nearest Ports"
  std::function<void()> paired_ports;        // "Find/Save Paired Ports"
  std::function<void()> ports_to_rob;        // "Find/Save Ports To Rob"
  std::function<void()> unexplored_sectors;  // "Nearest Unexplored Sectors"
  std::function<void()> one_way_warps;       // "Display One-Way Warps"
  // The trader log run over the log file `log_name` (it exists).
  std::function<void(std::string_view log_name)> traders;
  std::function<void()> add_reminder;        // "Add Reminder To Trader File"
  std::function<void()> old_trader_reports;  // "Delete Old Trader Reports"
};

struct NavigationParts {
  status::StatusParts& status;  // the screen, the panel's layout and emblem
  database::DatabaseParts& db;  // the universe, the busted flags, the universe size
  // The base file name of every per-game file. "Change Game Files" sets it
  // for the rest of the run.
  std::string& game_name;
  MapMemory& map;
  // Reads the game's settings again as a change of game does: the defaults,
  // then the settings file when there is one (no menu when there is none),
  // the busted flags sized to the universe size.
  std::function<void()> reread_settings;
  // The panel's changing fields as they are now, for the repaint when the
  // menu closes.
  std::function<status::PanelFields()> panel_fields;
  DataMenuHooks hooks;

  screen::Ui& ui() const { return status.ui; }
};

}  // namespace orv::navigation
