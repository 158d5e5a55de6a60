// The Starlog: a plain-text log of the lines the game prints.
#pragma once

#include <string_view>

#include "terminal/terminal_state.h"

namespace orv::terminal {

// Appends one completed received line to the Starlog while it is on;
// does nothing otherwise.
void write_starlog_line(Starlog& log, std::string_view line);

}  // namespace orv::terminal
