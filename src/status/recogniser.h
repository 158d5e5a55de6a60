// Watches the game's text: the menu the player is at, the current sector,
// alerts, busted ports.
#pragma once

#include <string_view>

namespace orv {
struct State;
}

namespace orv::status {

// Called with the line buffer when it holds exactly 8 characters.
void recognise_prompt(State& st, std::string_view line_start);
// Called with each completed line, after its line feed was printed.
void recognise_line(State& st, std::string_view line);

}  // namespace orv::status
