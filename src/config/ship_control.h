// The ship control center (F2): the ship data the macros use (the ship's
// password, whether it has a Trans-Warp drive and a planet scanner) and
// the player's fleet as the scan report lists it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "config/settings_file.h"
#include "platform/dos.h"
#include "screen/ui.h"

namespace orv::config {

struct ShipControlParts {
  ConfigParts& config;  // the ship data, and the settings file written on leaving
  // The data menu's nearby-ships report over the fleet list (entries 1-15
  // of the name list); bound by the program. Empty: N does nothing.
  std::function<void()> nearby_ships;
};

void ship_control_center(ShipControlParts& st);

// --- the pieces, for the center and its tests --------------------------------

inline constexpr int kFleetEntries = 15;

// Fills entries 1-15 of the name list from the fleet section of the scan
// report `file` (a ship is a line whose first 4 characters are a sector
// number); without ships, with the lines that say why. Returns whether
// ships were found.
bool read_fleet(const platform::Dos& dos, std::string_view file, screen::NameList& names);
// How a fleet entry is shown: the sector and ship number, the ship's
// class, its fighters and shields (columns 1-10, 37-63 and 64-71).
std::string fleet_line(std::string_view entry);
// "YES" after anything but "YES", else "NO ".
std::string toggled(std::string_view yes_no);

}  // namespace orv::config
