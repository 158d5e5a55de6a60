// Alt-key macros in scripted runs of the built program against the
// practice game: a trade with {HAGGLE} to the game's last trade text,
// Escape during an endless wait, an Escape pending at a command's start,
// keys typed during a run, and Alt keys after the carrier is gone. The
// trace's "sent:" lines show what went to the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice_game.h"
#include "testlib/program_run.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

constexpr char kPrompt[] = "(?=Help) :";

std::vector<std::string> sent_lines(const std::string& trace) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t nl = trace.find('\n'); nl != std::string::npos; from = nl + 1, nl = trace.find('\n', from)) {
    const std::string line = trace.substr(from, nl - from);
    if (line.starts_with("sent: ")) out.push_back(line.substr(6));
  }
  return out;
}

struct Session {
  Session() {
    install_icon_file(dir);
    install_offline_settings(dir, "PRACTICE");
  }
  // Runs `script` (the session's own ending appended) and returns the
  // texts sent to the game, in order.
  // Unless `game_args` change the game, the script starts at its first
  // command prompt.
  std::vector<std::string> run(const std::string& script, const std::vector<std::string>& game_args = {}) {
    std::vector<std::string> args = {"--seed", "1"};
    args.insert(args.end(), game_args.begin(), game_args.end());
    orv::practice::PracticeGame game(args);
    const RunResult r = run_script(dir, (game_args.empty() ? std::string("wait-for ") + kPrompt + "\n" : "") + script + "key Ctrl-X\nkey y\n",
                                   {"--telnet", game.address(), "--trace", "trace.txt", "PRACTICE"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    return sent_lines(dir.read("trace.txt"));
  }
  ScratchDir dir;
};

TEST(MacroSession, AnAltKeyMacroTradesAtAPortWithHaggleToTheLastTradeText) {
  Session s;
  // Seed 1: sector 3 next to sector 1 holds Hataqua, Class 6 (BSS), which
  // buys the 10 holds of Fuel Ore a new ship carries.
  s.dir.write("TRADE.MAC",
              "{send 3;}{(?=Help) :}\r\n"
              "{send pt}{]? }\r\n"
              "{send ;}{] ? }\r\n"
              "{HAGGLE +}{]? }\r\n"
              "{send 0;}{]? }\r\n"
              "{send 0;}{empty cargo holds.}\r\n");
  const std::vector<std::string> sent = s.run(
      // The run returns to the main loop only once its last wait, for the
      // line after the trade, is over.
      "key Alt-1\n"
      "wait-main\n");
  ASSERT_GE(sent.size(), 7u);
  // Start-up's carriage return, the move, the port, the holds to sell.
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 4),
            (std::vector<std::string>{"\\x0D", "3\\x0D", "pt", "\\x0D"}));
  // The port names 300 credits: first offer 318, then 1.2 % down each time.
  EXPECT_EQ(sent[4], "318\\x0D");
  const std::vector<std::string> counters = {"314\\x0D", "310\\x0D", "306\\x0D", "302\\x0D", "298\\x0D"};
  std::size_t i = 5;
  for (; i < sent.size() && sent[i] != "0\\x0D"; ++i) EXPECT_EQ(sent[i], counters.at(i - 5));
  // The two products the port sells, none bought: the macro's last commands.
  EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(i), sent.end()),
            (std::vector<std::string>{"0\\x0D", "0\\x0D"}));
}

TEST(MacroSession, EscapeEndsAnEndlessWaitAndAPendingEscapeIsDropped) {
  Session s;
  s.dir.write("OVMACROS.FIL",
              "'never satisfied\r\n{send D}{a prompt that never comes}{send Q}{}\r\n"
              "{send D}{(?=Help) :}{send D}{(?=Help) :}\r\n"
              "{send D}{(?=Help) :}\r\n");
  const std::vector<std::string> sent = s.run(
      // Alt-B waits for ever; Escape ends it once the sector is shown.
      "key Alt-B\n"
      "wait-for Warps to Sector(s)\n"
      "key Esc\n"
      "wait-main\n"
      // Alt-H with an Escape typed at once: dropped at the first command.
      "key Alt-H\n"
      "key Esc\n"
      "wait-main\n"
      // Alt-I with keys typed during the run: none is sent.
      "key Alt-I\n"
      "type zz\n"
      "wait-main\n"
      "type D\n"
      "wait-for Warps to Sector(s)\n");
  EXPECT_EQ(sent, (std::vector<std::string>{"\\x0D", "D", "D", "D", "D", "D"}));
}

TEST(MacroSession, WithoutACarrierAltKeysDoNothing) {
  Session s;
  s.dir.write("OVMACROS.FIL", "{send D}{}\r\n");
  // The game hangs up after its first screen.
  const std::vector<std::string> sent = s.run(
      "wait 1500\n"
      "key Alt-B\n"
      "wait-main\n",
      {"--drop-after", "300"});
  EXPECT_EQ(sent, (std::vector<std::string>{"\\x0D"}));
}

}  // namespace
}  // namespace orv::test
