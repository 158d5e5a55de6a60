// The Starlog: a plain-text log of the lines the game prints.
#pragma once

#include <string_view>

namespace orv {
struct State;
}

namespace orv::terminal {

// Appends one completed received line to the Starlog while it is on
// (capture state "ON" and the file open); does nothing otherwise.
void write_starlog_line(State& st, std::string_view line);

}  // namespace orv::terminal
