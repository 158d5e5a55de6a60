// The haggle's arithmetic: first offers from the game's price prompt and the
// counter-offers that follow, and the rule that answers only the second and
// later prompts of a command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macros/haggle.h"

namespace orv::test {
namespace {

using macros::HaggleSign;

TEST(Haggle, FirstOffersAndTheirCounterOffers) {
  struct Case {
    HaggleSign sign;
    float percent;
    const char* line;
    const char* first;
    std::vector<std::string> counters;  // each made from the one before
  } cases[] = {
      // {HAGGLE +} selling 1234: 1234 x 1.06 = 1308.04, then 1.2 % down each time
      {HaggleSign::sell, macros::kMacroSellPercent, "Your offer [1,234] ? ", "1308",
       {"1292", "1276", "1260"}},
      {HaggleSign::buy, macros::kMacroBuyPercent, "Your offer [1,234] ? ", "1178", {}},
      // 1000 - 1000 x 0.045f is 954.9999982, 955 only in single precision
      {HaggleSign::buy, macros::kMacroBuyPercent, "Your offer [1,000] ? ", "955",
       {"966", "977", "988"}},
      {HaggleSign::sell, macros::kMacroSellPercent, "Your offer [999] ? ", "1058", {"1045"}},
      // only the first comma goes: 1,234,567 reads as 1234
      {HaggleSign::sell, macros::kMacroSellPercent, "We'll buy them for [1,234,567] ? ", "1308",
       {}},
      // the automations' 5.5 %: 1054.9999997 rounds to 1055 in single precision;
      // 1000 selling counters to 987, the double of 0.012f just above 12
      {HaggleSign::sell, macros::kAutoSellPercent, "[1,000] ? ", "1055", {"1042", "1029", "1016"}},
      {HaggleSign::buy, macros::kAutoBuyPercent, "[1,000] ? ", "955", {}},
      {HaggleSign::sell, macros::kMacroSellPercent, "Your offer [1,000,000] ? ", "1060", {"1047"}},
      // no "]": what follows the "[" is read; no "[" either: the whole line
      {HaggleSign::sell, macros::kMacroSellPercent, "Your offer [1,000", "1060", {}},
      {HaggleSign::sell, macros::kMacroSellPercent, "1000 ?", "1060", {}},
      {HaggleSign::sell, macros::kMacroSellPercent, "Your offer ? ", "0", {"0"}},
      // ten million and more stays a plain whole number, not "1.308642E+07"
      {HaggleSign::sell, macros::kMacroSellPercent, "[12,345678]", "13086419", {"12929381"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.sign)) + " " + c.line);
    const std::optional<std::string> first = macros::first_offer(c.sign, c.percent, c.line);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, c.first);
    std::string offer = *first;
    std::vector<std::string> counters;
    for (std::size_t i = 0; i < c.counters.size(); ++i) {
      const std::optional<std::string> next = macros::counter_offer(c.sign, offer);
      ASSERT_TRUE(next);
      counters.push_back(offer = *next);
    }
    EXPECT_EQ(counters, c.counters);
  }
  EXPECT_FALSE(macros::first_offer(HaggleSign::sell, 0.06f, "[" + std::string(60, '9') + "]"));
  EXPECT_FALSE(macros::counter_offer(HaggleSign::buy, std::string(400, '9')));
}

// The runner's passes over one command: the first " ? " prompt is the one
// the command's own offer answered, later ones get counter-offers from %17,
// and a marked prompt (the runner appends a blank) is not answered twice.
TEST(Haggle, CounterOffersAnswerTheLaterPromptsOfACommand) {
  macros::MacroVariableArray vars;
  vars.set(17, "1308");
  bool countered = false;
  struct Pass {
    std::string line;
    bool marked;
    std::string send;
  } passes[] = {
      {"Your offer [1,234] ", false, ""},
      {"Your offer [1,234] ? ", true, ""},
      {"Your offer [1,234] ?  ", false, ""},
      {"We'll buy them for 1,250.  Your offer [1,250] ? ", true, "1292\r"},
      {"We'll buy them for 1,250.  Your offer [1,250] ?  ", false, ""},
      {"Your offer [1,260] ? ", true, "1276\r"},
  };
  for (const Pass& p : passes) {
    SCOPED_TRACE(p.line);
    const macros::CounterOfferPass pass =
        macros::counter_offer_pass(p.line, countered, HaggleSign::sell, vars);
    EXPECT_EQ(pass.mark_prompt, p.marked);
    EXPECT_EQ(pass.send, p.send);
  }
  EXPECT_EQ(vars.get(17), "1276");
  EXPECT_TRUE(countered);
}

}  // namespace
}  // namespace orv::test
