/*
 * Turns price text into whole-number offers and decides, once per look at the current line,
 * whether a counter-offer goes out. The two offer functions only compute; the pass is what changes
 * the variable and the flag. It reads no price itself but works from variable 17, so the first
 * offer has to be stored there before a pass runs with the flag set.
 */
#include "macros/haggle.h"

#include <cmath>
#include <limits>

#include "macros/number_text.h"

namespace orv::macros {

namespace {

constexpr int kOfferVariable = 17;
constexpr std::string_view kPricePrompt = " ? ";

}  // namespace

std::optional<std::string> first_offer(HaggleSign sign, float percent, std::string_view line) {
  std::string price(line.substr(line.find('[') == std::string_view::npos ? 0 : line.find('[') + 1));
  price = price.substr(0, price.find(']'));
  if (const std::size_t comma = price.find(','); comma != std::string::npos) price.erase(comma, 1);
  const double p = read_number(price);
  const double change = p * static_cast<double>(percent);
  const double exact = sign == HaggleSign::sell ? p + change : p - change;
  // Tested while still a double, because converting a value beyond float's range is undefined.
  if (std::fabs(exact) > std::numeric_limits<float>::max()) return std::nullopt;
  return whole_part(number_text(static_cast<float>(exact), kSingleDigits));
}

std::optional<std::string> counter_offer(HaggleSign sign, std::string_view previous) {
  double v = read_number(previous);
  // Buying, 1000 becomes about 1012.0000001 and is cut to 1012.
  v = sign == HaggleSign::buy ? v + v * kCounterStep : v - v * kCounterStep;
  if (!std::isfinite(v)) return std::nullopt;
  return whole_part(number_text(v, kDoubleDigits));
}

CounterOfferPass counter_offer_pass(std::string_view current_line, bool& countered, HaggleSign sign,
                                    MacroVariables& vars) {
  CounterOfferPass pass;
  if (!current_line.ends_with(kPricePrompt)) return pass;
  if (countered) {
    // An offer too large to compute leaves %17 as it was and sends
    // nothing; the prompt is left to the player.
    if (auto next = counter_offer(sign, vars.get(kOfferVariable))) {
      // Copies the offer before the next line moves it away.
      pass.send = *next + '\r';
      vars.set(kOfferVariable, std::move(*next));
    }
  }
  pass.mark_prompt = true;
  countered = true;
  return pass;
}

}  // namespace orv::macros
