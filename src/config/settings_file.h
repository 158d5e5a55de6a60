// The game's settings file (game name + ".cfg") and the configuration menu.
//
// The file is four lines in print zones of 14 columns:
//   1  sound, space graphics, printer port
//   2  comm port, handshaking, Port Alert 1, Port Alert 2
//   3  interrupt line, baud rate, universe size
//   4  planet scanner (columns 1-3), transwarp (15-17), ship password (29-)
// Numbers are written with a sign place and a trailing blank (" 1 ").
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <vector>

#include "config/settings.h"
#include "database/universe.h"
#include "screen/ui.h"

namespace orv::config {

// What the settings file and the configuration menu work on.
struct ConfigParts {
  screen::Ui& ui;
  Settings& settings;
  ShipData& ship;
  std::string& game_name;
  std::vector<int>& busted;       // sized to the universe size here
  database::Universe& universe;   // the StarDock sector read with the flags
  // Set when the settings file exists but cannot be read: it is then left
  // as it is (never overwritten with the defaults in use).
  bool& file_unreadable;
};

// The four lines of the file (without their line ends).
std::array<std::string, 4> format_settings(const Settings& s, const ShipData& ship);
// Reads the four lines into `s` and `ship`. Fields that cannot be read keep
// the values they had; returns false when any field was unreadable. Fields
// are bounded to what they may be: the printer port "LPT1" or "LPT2", the
// port alerts "Class 0" to "Class 9", the password 15 characters, and no
// control characters are kept.
bool parse_settings(const std::array<std::string, 4>& lines, int line_count, Settings& s,
                    ShipData& ship);

// Start-up: the defaults, then the settings file (or the configuration
// menu when there is none); sizes the busted-port flags and reads the
// busted ports and the StarDock sector from the scan report.
void load_settings(ConfigParts& st);
// Reads the settings file; false when it does not exist. A file that is
// there but cannot be read is left alone: the values stay as they are and
// the message line says why.
bool read_settings(ConfigParts& st);
// Writes the settings file anew (replacing the old one safely; readable by
// its owner only, since it holds the ship's password). Does nothing for a
// file that could not be read.
void write_settings(ConfigParts& st);
// The configuration menu (F8, and at start-up without a settings file).
void configuration_menu(ConfigParts& st);

}  // namespace orv::config
