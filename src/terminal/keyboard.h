// What the player's keys do in the main loop: ordinary keys go to the game,
// control keys, function keys and Alt keys start the program's features.
#pragma once

#include "platform/platform.h"

namespace orv {
struct State;
}

namespace orv::terminal {

// A one-character key.
void handle_key(State& st, const platform::Key& key);
// A two-character key: character 0 and the scan code.
void handle_extended_key(State& st, const platform::Key& key);

}  // namespace orv::terminal
