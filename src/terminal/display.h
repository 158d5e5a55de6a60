// The terminal window: received characters interpreted as ANSI text and
// drawn, the line buffer and the 100-line history kept, completed lines
// handed to the Starlog and the recogniser.
#pragma once

#include <string_view>

#include "status/status_parts.h"
#include "terminal/terminal_state.h"

namespace orv::terminal {

// What the terminal works on: the screen (through the status parts' Ui),
// the game tracker and the panel's layout, and its own state; the Black
// Box, which records what the terminal receives and plays it back.
struct DisplayParts {
  status::StatusParts& status;
  TerminalState& term;
  Capture& capture;
  Starlog& starlog;
  BlackBox& black_box;
};

// Handles received text, one character at a time, in order. Escape
// sequences may be split over any number of calls. A piece of a played-back
// recording that is longer than 2 characters and holds a line end (line
// feed, carriage return) starts after that line feed.
void process_received(DisplayParts& st, std::string_view text);
// The same for bytes straight from the link, however many at once: every
// byte is handled as its own received character.
void process_received_bytes(DisplayParts& st, std::string_view bytes);
// Draws one character at the cursor (a backspace blanks the cell before it)
// and keeps it in the line buffer. Moves the remembered cursor on;
// `process_received` then puts the cursor there. The 81st character of a
// row goes to the next row, scrolling the window at its foot.
void put_terminal_char(DisplayParts& st, char c);
// The one-time "NO CARRIER" notice (once a run, whatever the carrier does
// later), with `reason` on the message line when there is one.
void show_no_carrier(DisplayParts& st, std::string_view reason);
// Appends a completed line to the history (dropping the oldest past 100).
void add_to_history(DisplayParts& st, std::string_view line);
// One step of the figure that stands in for the hidden text while a
// listing is captured. The first step after the capture mode was last not
// a listing starts a fresh figure.
void listing_animation_step(DisplayParts& st);

}  // namespace orv::terminal
