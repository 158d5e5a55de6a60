// The terminal window: received characters interpreted as ANSI text and
// drawn, the line buffer and the 100-line history kept, completed lines
// handed to the Starlog and the recogniser.
#pragma once

#include <string_view>

namespace orv {
struct State;
}

namespace orv::terminal {

// Handles received text, one character at a time, in order.
void process_received(State& st, std::string_view text);
// Draws one character at the cursor (no interpretation) and moves on.
void put_terminal_char(State& st, char c);
// Appends a completed line to the history (dropping the oldest past 100).
void add_to_history(State& st, std::string_view line);

}  // namespace orv::terminal
