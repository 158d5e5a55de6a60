// Numbers as the macro language writes and reads them: the text form kept
// in the macro variables and sent as price offers.
#pragma once

#include <string>
#include <string_view>

namespace orv::macros {

// Significant digits of the text form: a double-precision result keeps 16,
// a single-precision one 7.
inline constexpr int kDoubleDigits = 16;
inline constexpr int kSingleDigits = 7;

// Reads a number from the front of `text`: leading blanks skipped, then an
// optional sign, digits and one decimal point, stopping at the first other
// character. No digits read as 0. A text too large for a double reads as the
// largest finite double (of its sign), one too small as 0; the result is
// always finite.
double read_number(std::string_view text);

// The text form of a finite `value`: no leading blank, "-" for negatives,
// no decimal point for whole numbers, no zero before the point of a
// fraction (".5"), rounded to `digits` significant digits. It never uses an
// exponent, since read_number reads none: magnitudes of 10^digits and
// above (always whole at that precision) are written out in full, and
// small fractions with their leading zeros (".000123").
std::string number_text(double value, int digits);

// `text` cut before its decimal point; "0" when nothing but a sign is left,
// so that an offer is always a number.
std::string whole_part(std::string_view text);

}  // namespace orv::macros
