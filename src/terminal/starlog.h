// The Starlog (F3): a plain-text log of the lines the game prints, in a
// file the user names; the log scanner and the trader log read such logs.
#pragma once

#include <string>
#include <string_view>

#include "screen/ui.h"
#include "terminal/terminal_state.h"

namespace orv::terminal {

inline constexpr std::string_view kStarlogQuestion =
    "Enter the filename (an ext of .LOG will be added) for your Starlog: ";
inline constexpr std::string_view kStarlogNotPlain =
    "A Starlog name may not start with a dot or hold / or \\.";
// Follows the date on the log's first line.
inline constexpr std::string_view kStarlogDateStars = "      *****************************";

// The file a typed Starlog name gives: leading blanks removed, at most 8
// characters kept, cut before its first ".", then ".LOG" ("game.txt" gives
// "game.LOG"). Empty when that cannot be a plain file of the game
// directory: nothing left before the dot (it would be the hidden ".LOG")
// or a path separator in it.
std::string starlog_file_name(std::string_view typed);

// F3. A Starlog that is on is closed. Otherwise the name is asked for on
// the message line; a name gives a fresh log (an old file of that name is
// replaced) starting with the date line, MM-DD-YYYY and a row of stars.
// An empty name leaves the Starlog off; a name that cannot be a plain file
// is refused with a message. Button 3 shows pressed in the split layout
// while the log is on. The cursor is put back where it was.
void toggle_starlog(screen::Ui& ui, Starlog& log);

// Appends one completed received line to the Starlog while it is on;
// does nothing otherwise.
void write_starlog_line(Starlog& log, std::string_view line);

}  // namespace orv::terminal
