// The automatic haggle at the game's ports: a first offer a fixed
// percentage better than the price the game proposes, then counter-offers
// that move the previous offer 1.2 % towards the game on every further
// price prompt. Pure arithmetic over text; the runner does the sending.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "macros/macro_variables.h"

namespace orv::macros {

// "+" when the player sells (offers ask more than the game and come down),
// "-" when the player buys (offers bid less and go up).
enum class HaggleSign : char { sell = '+', buy = '-' };

// Why the precisions are mixed: the offers must come out as the program's
// offers always have, to the credit.
//
// First offers: the percentages are single-precision constants, and the
// offer is rounded to single precision before its fraction is cut. Buying
// 1000 credits' worth at 4.5 %, 1000 - 1000 x 0.045f is 954.9999982, which
// single precision rounds to 955; cut in double it would be 954. Selling
// at 5.5 % likewise gives 1055, not 1054.
inline constexpr float kMacroSellPercent = 0.06f;   // {HAGGLE +}
inline constexpr float kMacroBuyPercent = 0.045f;   // {HAGGLE -}
inline constexpr float kAutoSellPercent = 0.055f;   // built-in automations selling
inline constexpr float kAutoBuyPercent = 0.045f;    // built-in automations buying

// Counter-offers: the step is the single-precision constant 0.012f
// (0.012000000104308128) carried into double arithmetic, and the offer stays
// double with 16 digits. Selling, an offer of 1000 goes to 987.99999989...,
// cut to 987; single precision would round that back to 988, and so would
// the exact 0.012.
inline constexpr double kCounterStep = static_cast<double>(0.012f);

// The whole-number offer (the text for %17) made from the game's price on
// `line`: the text after the first "[" (the whole line without one), cut
// before the first "]" (kept whole without one), its first comma removed
// (only the first: "1,234,567" reads as 1234), read as a number and moved
// `percent` in the player's favour. The offer is rounded to single
// precision and written with 7 significant digits before its fraction is
// cut. nullopt when the offer is too large for single precision.
std::optional<std::string> first_offer(HaggleSign sign, float percent, std::string_view line);

// The next counter-offer after `previous` (the text of %17): 1.2 % towards
// the game in double precision, written with 16 significant digits and cut
// to a whole number. nullopt when the result is too large for a double.
std::optional<std::string> counter_offer(HaggleSign sign, std::string_view previous);

// One pass of the counter-offer rule while the runner haggles.
struct CounterOfferPass {
  // The line ends with the game's " ? " prompt: the runner appends one blank
  // to the current line so the same prompt is not answered again.
  bool mark_prompt = false;
  std::string send;  // the counter-offer and a carriage return, or empty
};

// Applies the rule to the current line. `countered` is the runner's
// counter-offer flag (cleared at the start of every command): the first
// prompt of a command is the one its own first offer answered, so it is
// only marked; every later prompt sends a counter-offer made from %17 and
// stores it back there.
CounterOfferPass counter_offer_pass(std::string_view current_line, bool& countered, HaggleSign sign,
                                    MacroVariables& vars);

}  // namespace orv::macros
