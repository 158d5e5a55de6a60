// One step of the macro language: what it sends, waits for, changes and
// says, and where the macro goes on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "macros/fake_host.h"
#include "macros/macro_language.h"

namespace orv::test {
namespace {

using macros::HaggleSign;
using macros::MacroVariableArray;
using Vars = std::vector<std::pair<int, std::string>>;

const std::string k400Nines(400, '9');

TEST(MacroStep, EveryCommandAndEveryError) {
  struct Case {
    std::string macro;
    std::string from;  // the step starts at the first occurrence of this ("" the start)
    Vars before;       // variables set on top of the start values
    std::string line;  // the current received line
    std::vector<std::string> answers;  // what the player types when asked
    std::string send;
    std::string wait;
    Vars after;        // variables that differ from `before` afterwards
    std::string message;
    std::string rest;  // the macro text left to run
    int beeps = 0;
    std::optional<HaggleSign> haggle = std::nullopt;
    std::set<int> busted = {};
  } cases[] = {
      // {SEND}: literal parts, the final ";" as Enter, the echo wait
      {"{send hello;}{Name?}", "", {}, "", {}, "hello\r", "Name?", {}, "", ""},
      {"{send 1;}", "", {}, "", {}, "1\r", "1;", {}, "", ""},
      {"{SEND ;}", "", {}, "", {}, "\r", ";", {}, "", ""},
      {"{SEND x}{}", "", {}, "", {}, "x", "", {}, "", ""},
      {"{Send a;b}{x}", "", {}, "", {}, "a;b", "x", {}, "", ""},
      {"{send d}{p) :}{send q}{r}", "", {}, "", {}, "d", "p) :", {}, "", "{send q}{r}"},
      {"{send a} x {b}{c}", "", {}, "", {}, "a", "b", {}, "", "{c}"},
      {"{SENDX y}{z}", "", {}, "", {}, "", "", {}, "Incorrect Command: {SENDX}", ""},
      // {SEND} of variables: %18 without its blanks, asking for empty ones
      {"{send %18;}{ok}", "", {{18, "  57"}}, "", {}, "57\r", "ok", {}, "", ""},
      {"{send %5}{x}", "", {{5, "abc"}}, "", {}, "abc", "x", {}, "", ""},
      {"{send %5;}{x}", "", {}, "", {"42"}, "42\r", "x", {{5, "42;"}}, "", "", 1},
      {"{send %5}{x}", "", {{5, "42;"}}, "", {}, "42\r", "x", {}, "", ""},
      {"{send %5;}{x}", "", {{5, "42;"}}, "", {}, "42\r", "x", {}, "", ""},
      {"{send a}{%0}", "", {}, "", {}, "a", "p) :", {}, "", ""},
      {"{send a}{%5;}", "", {{5, "x"}}, "", {}, "a", "x\r", {}, "", ""},
      {"{send a}{%6}", "", {}, "", {"Go"}, "a", "Go;", {{6, "Go;"}}, "", "", 1},
      {"{send %24}{x}", "", {}, "", {}, "", "", {}, "No Such Variable: %24", ""},
      {"{send %;}{x}", "", {}, "", {}, "", "", {}, "No Such Variable: %", ""},
      {"{send a}{%99}", "", {}, "", {}, "", "", {}, "No Such Variable: %99", ""},
      // {HAGGLE}: the first offer from the price in brackets, stored in %17
      {"{HAGGLE +}{ will}", "", {}, "Your offer [1,234] ? ", {}, "1308\r", " will", {{17, "1308"}},
       "", "", 0, HaggleSign::sell},
      {"{haggle -}{ will}{send x}", "", {}, "Your offer [1,234] ? ", {}, "1178\r", " will",
       {{17, "1178"}}, "", "{send x}", 0, HaggleSign::buy},
      {"{HAGGLE +}{%0}", "", {}, "Your offer [1,234,567] ? ", {}, "1308\r", "p) :", {{17, "1308"}},
       "", "", 0, HaggleSign::sell},
      {"{HAGGLE +}{%5}", "", {}, "[100]", {}, "106\r", "", {{17, "106"}}, "", "", 0,
       HaggleSign::sell},
      {"{HAGGLE +}", "", {}, "Your offer [1,000", {}, "1060\r", "", {{17, "1060"}}, "", "", 0,
       HaggleSign::sell},
      {"{HAGGLE x}{y}", "", {}, "[100]", {}, "", "", {}, "Incorrect Command: {HAGGLE x}", ""},
      {"{HAGGLE}{y}", "", {}, "[100]", {}, "", "", {}, "Incorrect Command: {HAGGLE}", ""},
      {"{HAGGLE +}{y}", "", {}, "[" + k400Nines + "]", {}, "", "", {},
       "Number Too Large: {HAGGLE +}", ""},
      // {GOTO} and labels: a plain search for ":" and the name, upper case
      {"{GOTO end}{send x}{y}{:END}{send z}{w}", "", {}, "", {}, "", "", {}, "", "{send z}{w}"},
      {"{GOTO end}{send x}{y}", "", {}, "", {}, "", "", {}, "Label Not Found!", ""},
      // a label that only begins with the name counts; the macro goes on
      // after the character that follows the name, here inside the label
      {"{GOTO loop}{:LOOP2}{send a}{b}", "", {}, "", {}, "", "", {}, "", "}{send a}{b}"},
      {"}{send a}{b}", "", {}, "", {}, "", "", {}, "Incorrect Command: }", ""},
      {"{:TOP}{send ;}{p) :}{GOTO top}", "{GOTO", {}, "", {}, "", "", {}, "",
       "{send ;}{p) :}{GOTO top}"},
      {"{:TOP}{send a}{b}", "", {}, "", {}, "", "", {}, "", "{send a}{b}"},
      {"{GOTO}{:x}", "", {}, "", {}, "", "", {}, "Wrong syntax for a label.", ""},
      {"{:X} {GOTO X}", "{GOTO", {}, "", {}, "", "", {}, "Endless Loop: {GOTO X}", ""},
      // {SET}: one variable, or a reset of %0 - %13 wherever it stands
      {"{SET %4}{BEEP}", "", {{4, "x"}}, "", {}, "", "", {{4, ""}}, "", "{BEEP}"},
      {"{SET}", "", {{0, "x"}, {5, "y"}, {9, ""}, {13, "z"}, {14, "keep"}, {18, "  57"}}, "", {},
       "", "", {{0, "p) :"}, {5, ""}, {9, "p)?"}, {13, ""}}, "", ""},
      {"{SET}{send a}{b}", "", {{5, "y"}}, "", {}, "", "", {{5, ""}}, "", "{send a}{b}"},
      {"{SET x}", "", {}, "", {}, "", "", {}, "Incorrect Command: {SET x}", ""},
      {"{SET %30}", "", {}, "", {}, "", "", {}, "No Such Variable: %30", ""},
      // {CHKBUST}, {BEEP}
      {"{CHKBUST}{send a}{b}", "", {{18, "  57"}}, "", {}, "", "", {}, "", "", 0, std::nullopt,
       {57}},
      {"{CHKBUST}{send a}{b}", "", {{18, "  57"}}, "", {}, "", "", {}, "", "{send a}{b}", 0,
       std::nullopt, {58}},
      {"{BEEP}", "", {}, "", {}, "", "", {}, "", "", 1},
      // {%n op value}
      {"{%3 = abc }", "", {}, "", {}, "", "", {{3, "abc "}}, "", ""},
      {"{%3 =  a  b}", "", {}, "", {}, "", "", {{3, "a  b"}}, "", ""},
      {"{%3=abc}", "", {}, "", {}, "", "", {}, "Incorrect Command: {%3=ABC}", ""},
      {"{%5 + 3}", "", {{5, "12"}}, "", {}, "", "", {{5, "15"}}, "", ""},
      {"{%5 * 0.5}", "", {{5, "12"}}, "", {}, "", "", {{5, "6"}}, "", ""},
      {"{%5 / 5}", "", {{5, "12"}}, "", {}, "", "", {{5, "2"}}, "", ""},
      {"{%5 - 20}", "", {{5, "12"}}, "", {}, "", "", {{5, "-8"}}, "", ""},
      {"{%5 + 0.1}", "", {{5, "12"}}, "", {}, "", "", {{5, "12.10000000149012"}}, "", ""},
      {"{%5 - 12.5}", "", {{5, "12"}}, "", {}, "", "", {{5, "-.5"}}, "", ""},
      {"{%5 + 1}", "", {{5, "abc"}}, "", {}, "", "", {{5, "1"}}, "", ""},
      {"{%18 + 1}", "", {{18, "  57"}}, "", {}, "", "", {{18, "58"}}, "", ""},
      {"{%5 / 2}", "", {{5, "-7"}}, "", {}, "", "", {{5, "-3"}}, "", ""},
      {"{%5 / 2.5}", "", {{5, "7.5"}}, "", {}, "", "", {{5, "2"}}, "", ""},
      {"{%5 / 0.4}", "", {{5, "7"}}, "", {}, "", "", {}, "Division By Zero: {%5 / 0.4}", ""},
      {"{%5 * 10}", "", {{5, k400Nines}}, "", {}, "", "", {}, "Number Too Large: {%5 * 10}", ""},
      {"{%5 + " + k400Nines + "}", "", {}, "", {}, "", "", {},
       "Number Too Large: {%5 + " + k400Nines + "}", ""},
      {"{%5 x 3}", "", {}, "", {}, "", "", {}, "Incorrect Command: {%5 ? 3}", ""},
      {"{%5}{BEEP}", "", {}, "", {}, "", "", {}, "Incorrect Command: {%5 ? }", ""},
      {"{%24 = a}", "", {}, "", {}, "", "", {}, "No Such Variable: %24", ""},
      // the shape of a command
      {"{send hello", "", {}, "", {}, "", "", {}, "Macro Coded Incorrectly", ""},
      {"{send a}{b", "", {}, "", {}, "", "", {}, "Macro Coded Incorrectly", ""},
      {"hello}", "", {}, "", {}, "", "", {}, "Incorrect Command: HELLO}", ""},
      {"{FOO bar}{BEEP}", "", {}, "", {}, "", "", {}, "Incorrect Command: {FOO}", ""},
      {"   ", "", {}, "", {}, "", "", {}, "", ""},
      {"  {BEEP} {send a}{b}", "", {}, "", {}, "", "", {}, "", " {send a}{b}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro + " from \"" + c.from + "\"");
    MacroVariableArray vars;
    for (const auto& [n, v] : c.before) vars.set(n, v);
    MacroVariableArray expected = vars;
    for (const auto& [n, v] : c.after) expected.set(n, v);
    FakeHost host;
    host.answers.assign(c.answers.begin(), c.answers.end());
    host.busted = c.busted;
    const std::size_t from = c.from.empty() ? 0 : c.macro.find(c.from);
    ASSERT_NE(from, std::string::npos);

    const macros::MacroStep step = macros::macro_step(c.macro, from, vars, c.line, host);
    EXPECT_EQ(step.send, c.send);
    EXPECT_EQ(step.wait, c.wait);
    EXPECT_EQ(step.message, c.message);
    EXPECT_EQ(step.haggle, c.haggle);
    EXPECT_EQ(step.next <= c.macro.size() ? c.macro.substr(step.next) : "<beyond the end>", c.rest);
    EXPECT_EQ(vars.values(), expected.values());
    EXPECT_EQ(host.beeps, c.beeps);
    EXPECT_EQ(host.asked.size(), c.answers.size());
  }
}

// A macro played the way a runner plays it: each step's send and wait in
// order, the label loop followed, the variables kept between steps, until
// {CHKBUST} finds the busted port and ends the run.
TEST(MacroStep, ARunnerLoopPlaysAMacroToItsEnd) {
  const std::string macro =
      "{%18 = 55}{:AGAIN}{CHKBUST}{send %18;}{Sector?}{%18 + 1}{GOTO again}{send never}";
  MacroVariableArray vars;
  FakeHost host;
  host.busted = {57};
  std::vector<std::pair<std::string, std::string>> exchanges;
  std::size_t at = 0;
  int steps = 0;
  while (steps < 100) {
    const macros::MacroStep step = macros::macro_step(macro, at, vars, "", host);
    ++steps;
    ASSERT_EQ(step.message, "");
    if (!step.send.empty()) exchanges.emplace_back(step.send, step.wait);
    if (macros::macro_finished(macro, step)) break;
    ASSERT_NE(step.next, at);
    at = step.next;
  }
  const std::vector<std::pair<std::string, std::string>> played = {{"55\r", "Sector?"},
                                                                   {"56\r", "Sector?"}};
  EXPECT_EQ(exchanges, played);
  EXPECT_EQ(vars.get(18), "57");
  EXPECT_EQ(steps, 11);
}

}  // namespace
}  // namespace orv::test
