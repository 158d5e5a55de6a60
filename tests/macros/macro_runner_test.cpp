// The macro runner against a small scripted game: waits that end on the
// last character of their text, Escape, the keys dropped and discarded,
// the haggle's offers as the game sees them, the automations' answering
// modes, the carrier notice and the recorder's hook.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_link.h"
#include "macros/macro_runner.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using macros::HaggleMode;
using macros::HaggleSign;

constexpr char kEscape[] = "\x1b";

// A program state over a scripted game, and a runner over its parts.
struct RunnerRig {
  RunnerRig() : rig(std::make_unique<GameLink>(far)) { far.keyboard = rig.plat.get(); }
  macros::RunnerParts& parts() { return rig.st->macro_parts.runner; }
  void run(std::string_view macro) { macros::run_macro(parts(), run_state, macro); }
  std::string& line() { return rig.st->term.line_buffer; }
  GameLink::Far far;
  Rig rig;
  macros::MacroRun run_state;
};

TEST(MacroRunner, WaitsEndOnTheLastCharacterOfTheirTextWithinTheCurrentLine) {
  struct Case {
    const char* printed;  // what the game prints after "d"
    std::size_t piece;    // bytes per read (0: all at once)
    bool found;
  } cases[] = {
      {"Command [TL=00:00:00]:[1] (?=Help) :", 0, true},
      {"Command [TL=00:00:00]:[1] (?=Help) :", 1, true},
      // found on its last character even when more of the line follows
      {"(?=Help) : and more", 0, true},
      {"(?=Help) :\r\nnext line", 3, true},
      // split by a line feed: never
      {"(?=Help)\n :", 0, false},
      {"(?=Help)\r\n :", 1, false},
      // matched case-sensitively
      {"(?=HELP) :", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    RunnerRig r;
    r.far.piece = c.piece;
    r.far.answer = [&c](std::string_view sent) { return sent == "d" ? std::string(c.printed) : std::string(); };
    r.run("{send d}{p) :}{send after}{}");
    EXPECT_EQ(r.far.sent, c.found ? "dafter" : "d");
    EXPECT_EQ(r.run_state.mode, HaggleMode::kOff);
  }
}

TEST(MacroRunner, EscapeEndsARunThatWouldNeverEndByItself) {
  struct Case {
    const char* macro;
    std::size_t escape_after_sends;  // 0: Escape once the game has printed all it will
    std::size_t sends;
  } cases[] = {
      {"{send a}{a prompt that never comes}{send b}{}", 0, 1},
      // {GOTO A} is the wait text here: sends x and waits for "GOTO A"
      {"{:A}{send x}{GOTO A}", 0, 1},
      // sends for ever without waiting, until the Escape typed after the 25th
      {"{:A}{send x}{}{GOTO A}", 25, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    RunnerRig r;
    r.far.escape_when_idle = c.escape_after_sends == 0;
    r.far.escape_after_sends = c.escape_after_sends;
    r.run(c.macro);
    EXPECT_TRUE(r.run_state.escaped());
    EXPECT_EQ(r.far.sends, c.sends);
    EXPECT_EQ(r.far.sent.find('b'), std::string::npos);
  }
  // Escape while a wait goes on: typed when the game has printed all it will.
  RunnerRig r;
  r.far.answer = [](std::string_view) { return std::string("Sector  : 1\r\n"); };
  r.run("{send a}{never}{send b}{}");
  EXPECT_EQ(r.far.sent, "a");
}

TEST(MacroRunner, KeysPendingOrTypedDuringARunAreNotSentAndOnlyAReadEscapeStops) {
  {
    // An Escape pending when a command starts is dropped with it.
    RunnerRig r;
    r.far.escape_when_idle = false;
    r.rig.plat->push_key(kEscape);
    r.run("{send a}{}{send b}{}");
    EXPECT_EQ(r.far.sent, "ab");
    EXPECT_FALSE(r.run_state.escaped());
  }
  {
    // Typed keys are discarded: the dropped one and those read while waiting.
    RunnerRig r;
    r.far.escape_when_idle = false;
    r.rig.plat->push_text("xyz");
    r.far.answer = [](std::string_view sent) { return sent == "a" ? std::string("p) :") : std::string(); };
    r.run("{send a}{p) :}{send b}{}");
    EXPECT_EQ(r.far.sent, "ab");
    EXPECT_EQ(r.rig.plat->pushed_keys_left(), 0u);
  }
  {
    // A run that starts with Escape as its last key (an automation going on
    // after one) still executes and sends its first command.
    RunnerRig r;
    r.run_state.last_key = kEscape;
    r.run("{send a}{}{send b}{}");
    EXPECT_EQ(r.far.sent, "a");
  }
}

// The offers of {HAGGLE} as the game receives them: the first from the
// price on the prompt line, then one counter-offer per further prompt.
TEST(MacroRunner, HaggleOffersReachTheGameAsTheTableSays) {
  struct Case {
    const char* macro;
    const char* prompt;
    int prompts_after_first;  // the game asks again this often, then agrees
    const char* sent;
  } cases[] = {
      {"{HAGGLE +}{Agreed}", "Your offer [1,234] ? ", 3, "1308\r1292\r1276\r1260\r"},
      {"{HAGGLE -}{Agreed}", "Your offer [1,234] ? ", 0, "1178\r"},
      {"{HAGGLE -}{Agreed}", "Your offer [1,000] ? ", 3, "955\r966\r977\r988\r"},
      {"{haggle +}{Agreed}", "Your offer [999] ? ", 1, "1058\r1045\r"},
      // two commas: only the first goes, 1,234,567 reads as 1234
      {"{HAGGLE +}{Agreed}", "Your offer [1,234,567] ? ", 1, "1308\r1292\r"},
      {"{HAGGLE -}{Agreed}", "Your offer [1,234,567] ? ", 2, "1178\r1192\r1206\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.macro) + " " + c.prompt);
    RunnerRig r;
    r.line() = c.prompt;
    int asked = 0;
    r.far.answer = [&](std::string_view) {
      if (asked++ < c.prompts_after_first) return std::string("\r\nWe'll buy them for 1,250.\r\n") + c.prompt;
      return std::string("\r\nAgreed! For your good trading you receive 1 experience point(s).\r\n");
    };
    r.run(c.macro);
    EXPECT_EQ(r.far.sent, c.sent);
    EXPECT_EQ(r.run_state.mode, HaggleMode::kOff);
    EXPECT_FALSE(r.run_state.escaped());
  }
}

TEST(MacroRunner, TheAutomationsModesAnswerAndStopAsSet) {
  struct Case {
    HaggleMode mode;
    const char* printed;
    const char* macro;
    const char* sent;
    const char* stop_marker;
  } cases[] = {
      // "Stop in" lines get a carriage return, once each
      {HaggleMode::kAnswerStopIn, "Stop in this sector (Y,N)? ", "{send m}{Arrived}", "m\r", ""},
      {HaggleMode::kAnswerMinedSector, "Mined Sector: Do you wish to Avoid this sector in the future? (Y/N) ",
       "{send m}{Arrived}", "mN", ""},
      // mode 35 ends the wait at ")? " and marks it
      {HaggleMode::kHaggleUntilQuestion, "Do you want to make this jump blind? (Y/N)? ", "{send j}{Arrived}{send z}{}",
       "jz", "X"},
      // mode 1: the wait text counts only on a line of at most 2 characters
      {HaggleMode::kLineStart, "Sector 1 : \r\n: ", "{send s}{: }{send t}{}", "st", ""},
      {HaggleMode::kLineStart, "Sector 1 : ", "{send s}{: }{send t}{}", "s", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    RunnerRig r;
    r.run_state.mode = c.mode;
    r.run_state.sign = HaggleSign::sell;
    const std::string first = std::string(c.macro).substr(6, 1);
    r.far.answer = [&](std::string_view sent) { return sent == first ? std::string(c.printed) : std::string(); };
    r.run(c.macro);
    EXPECT_EQ(r.far.sent, c.sent);
    EXPECT_EQ(r.run_state.stop_marker, c.stop_marker);
    EXPECT_EQ(r.run_state.mode, HaggleMode::kOff);
  }
}

TEST(MacroRunner, WaitMatchingRules) {
  struct Case {
    const char* line;
    const char* wait;
    HaggleMode mode;
    bool satisfied;
  } cases[] = {
      {"Command (?=Help) :", "p) :", HaggleMode::kOff, true},
      {"Command (?=Help) : ", "p) :", HaggleMode::kOff, false},
      {"anything", "", HaggleMode::kOff, false},
      {"p) :", "p) :", HaggleMode::kHaggle, true},
      {": ", ": ", HaggleMode::kLineStart, true},
      {"x: ", ": ", HaggleMode::kLineStart, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(macros::wait_satisfied(c.line, c.wait, c.mode), c.satisfied) << c.line << " / " << c.wait;
}

TEST(MacroRunner, ErrorsCarrierLossAndTheRecorder) {
  {
    // A failing command shows its message (with a beep) and ends the run.
    RunnerRig r;
    const std::string trace = r.rig.dir.path() + "/trace.txt";
    std::string error;
    ASSERT_TRUE(r.rig.plat->open_trace(trace, error));
    r.run("{send a}{}{bogus}{send b}{}");
    EXPECT_EQ(r.far.sent, "a");
    EXPECT_NE(r.rig.dir.read("trace.txt").find("message: Incorrect Command: {BOGUS}"), std::string::npos);
  }
  {
    // Carrier loss: the notice once, and the run goes on.
    RunnerRig r;
    r.far.carrier = false;
    r.run("{send a}{}{%1 = on}{send b}{}{%2 = still}");
    EXPECT_TRUE(r.rig.st->term.no_carrier_shown);
    EXPECT_EQ(r.rig.st->macro_var.get(1), "on");
    EXPECT_EQ(r.rig.st->macro_var.get(2), "still");
  }
  {
    // A caller that asks for it: a wait the lost game can never satisfy
    // ends the run, and the rest is not played.
    RunnerRig r;
    r.far.carrier = false;
    r.run_state.end_on_carrier_loss = true;
    r.run("{send a}{never}{%1 = on}{send b}{}");
    EXPECT_TRUE(r.run_state.carrier_lost);
    EXPECT_EQ(r.rig.st->macro_var.get(1), "");
    EXPECT_TRUE(r.rig.st->term.no_carrier_shown);
  }
  {
    // The recorder sees every received byte, in order.
    RunnerRig r;
    std::string recorded;
    r.parts().record = [&](std::string_view bytes) { recorded += bytes; };
    r.far.piece = 2;
    r.far.answer = [](std::string_view) { return std::string("\x1b[1mok\r\np) :"); };
    r.run("{send a}{p) :}");
    EXPECT_EQ(recorded, "\x1b[1mok\r\np) :");
  }
}

}  // namespace
}  // namespace orv::test
