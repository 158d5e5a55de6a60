// Text building blocks of the practice game: colour markup, number layout
// and the fixed-column answers of the computer's interrogation mode.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "universe.h"

namespace orv::practice {

// Expands colour markup into ANSI sequences: "`" followed by one of
// k r g y b m c w gives that colour (normal), K R G Y B M C W the bright
// one, 0 resets and "``" is a literal "`".
std::string paint(std::string_view markup);

// The text without ANSI escape sequences (ESC up to and including the
// first letter).
std::string strip_ansi(std::string_view text);

std::string commas(long long value);                  // 1234567 -> "1,234,567"
std::string rjust(std::string_view text, std::size_t width);
std::string ljust(std::string_view text, std::size_t width);
std::string rjust(long long value, std::size_t width);

// Interrogation "I": the sector right-aligned in 4, a blank, then each warp
// right-aligned in 4, separated by one blank.
std::string sector_listing_line(const Universe& u, int sector);

// Interrogation "R": the sector right-aligned in 4, a blank and one cell of
// 12 columns per product: "-" when the port buys it (blank when it sells
// it), the quantity in 5, a blank, the percentage in 3, "%" and a blank.
std::string port_report_line(const Port& port, int sector);

// A plotted course as the game prints it: the sectors joined by " > ",
// those the player's computer does not know in parentheses; a course that
// does not fit in `width` columns goes on in further lines, each broken
// line ending in " >".
std::vector<std::string> path_lines(const std::vector<int>& path,
                                    const std::function<bool(int)>& known,
                                    std::size_t width = 79);

}  // namespace orv::practice
