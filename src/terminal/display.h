// The terminal window: received characters interpreted as ANSI text and
// drawn, the line buffer and the 100-line history kept, completed lines
// handed to the Starlog and the recogniser.
#pragma once

#include <string_view>

namespace orv {
struct State;
}

namespace orv::terminal {

// Handles received text, one character at a time, in order. Escape
// sequences may be split over any number of calls.
void process_received(State& st, std::string_view text);
// Draws one character at the cursor (a backspace blanks the cell before it)
// and keeps it in the line buffer. Moves the remembered cursor on;
// `process_received` then puts the cursor there.
void put_terminal_char(State& st, char c);
// Appends a completed line to the history (dropping the oldest past 100).
void add_to_history(State& st, std::string_view line);
// One step of the figure that stands in for the hidden text while a
// listing is captured. The first step after the capture mode was last not
// a listing starts a fresh figure.
void listing_animation_step(State& st);

}  // namespace orv::terminal
