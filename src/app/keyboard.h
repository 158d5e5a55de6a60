// What the player's keys do in the main loop: ordinary keys go to the game,
// control keys, function keys and Alt keys start the program's features.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace orv {
struct State;
}

namespace orv::app {

// A one-character key.
void handle_key(State& st, const platform::Key& key);
// A two-character key: character 0 and the scan code.
void handle_extended_key(State& st, const platform::Key& key);

// Ctrl-Y: asks whether to read the settings (C), the database (D) or all
// files (A) again; no other answer ends the question. Then reads them and
// repaints the panel's explored share and StarDock sector.
void reload(State& st);

// F5: the frame around the map screen. Refuses when the game has no sector
// file; otherwise saves the panel, runs `show_map` (which returns when the
// player leaves the map) and rebuilds the screen of the current layout.
// Nothing happens past the refusal while `show_map` is empty.
void sector_map(State& st, const std::function<void(State&)>& show_map);

// The message for a feature key whose feature is not built yet.
inline constexpr std::string_view kNotAvailable = "not available yet";

}  // namespace orv::app
