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

#include "config/settings.h"

namespace orv {
struct State;
}

namespace orv::config {

// The ship data kept on line 4 (macro variables 22, 21 and 20).
struct ShipData {
  std::string planet_scanner;
  std::string transwarp;
  std::string password;
};

// The four lines of the file (without their line ends).
std::array<std::string, 4> format_settings(const Settings& s, const ShipData& ship);
// Reads the four lines into `s` and `ship`. Fields that cannot be read keep
// the values they had; returns false when any field was unreadable.
bool parse_settings(const std::array<std::string, 4>& lines, int line_count, Settings& s,
                    ShipData& ship);

// Start-up: the defaults, then the settings file (or the configuration
// menu when there is none); sizes the busted-port flags and reads the
// busted ports and the StarDock sector from the scan report.
void load_settings(State& st);
// Reads the settings file into the state; false when it does not exist.
bool read_settings(State& st);
// Writes the settings file anew (replacing the old one safely; readable by
// its owner only, since it holds the ship's password).
void write_settings(State& st);
// The configuration menu (F8, and at start-up without a settings file).
void configuration_menu(State& st);

}  // namespace orv::config
