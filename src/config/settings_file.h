// The game's settings file and the configuration menu.
#pragma once

namespace orv {
struct State;
}

namespace orv::config {

// Start-up: the defaults, then the settings file (or the configuration
// menu when there is none); sizes the busted-port flags and reads the
// busted ports and the StarDock sector from the scan report.
void load_settings(State& st);
// Reads the settings file into the state; false when it does not exist.
bool read_settings(State& st);
// Writes the settings file anew.
void write_settings(State& st);
// The configuration menu (F8, and at start-up without a settings file).
void configuration_menu(State& st);

}  // namespace orv::config
