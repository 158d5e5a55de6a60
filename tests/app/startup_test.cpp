// Start-up, the main loop and the exit question, in-process where the
// program's state must be looked at and as scripted runs of the built
// program where the way it ends is the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/app.h"
#include "app/state.h"
#include "testlib/fake_link.h"
#include "testlib/loopback_peer.h"
#include "testlib/program_run.h"
#include "testlib/snapshot_read.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using app::Options;

TEST(Options, GameNameAndFlags) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string game;
  } cases[] = {
      {{"longgamename"}, true, "LONGGAME"},
      {{"Trade"}, true, "TRADE"},
      {{}, true, ""},
      {{"--headless", "--scale", "3", "g"}, true, "G"},
      {{"--scale", "0", "g"}, false, ""},
      {{"--scale"}, false, ""},
      {{"--bogus"}, false, ""},
      {{"one", "two"}, false, ""},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error;
    EXPECT_EQ(app::parse_options(c.args, o, error), c.ok) << testing::PrintToString(c.args);
    if (c.ok) {
      EXPECT_EQ(o.game_name, c.game);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

// The program state started in-process over a link the test controls.
struct Started {
  Started() {
    install_icon_file(rig.dir);
    // A settings file, so that start-up does not open the configuration menu.
    install_offline_settings(rig.dir, "TEST");
    rig.st->link.factory = [this](const platform::LinkSettings&) {
      return std::make_unique<FakeLink>(wire);
    };
  }
  bool start(const std::string& game = "TEST") {
    Options o;
    o.game_name = game;
    return app::start_up(*rig.st, o);
  }
  FakeLink::Wire wire;
  Rig rig;
};

TEST(StartUp, CarrierGetsOneCarriageReturnNoCarrierGetsNothing) {
  {
    Started s;
    ASSERT_TRUE(s.start());
    EXPECT_EQ(s.wire.sent, "\r");
    EXPECT_TRUE(s.wire.opened);
  }
  {
    Started s;
    s.wire.carrier = false;
    ASSERT_TRUE(s.start());
    EXPECT_EQ(s.wire.sent, "");
  }
}

TEST(StartUp, AnEmptyGameNameIsAskedForUntilTypedWithTheLampsAtRest) {
  Started s;
  State& st = *s.rig.st;
  int idle_steps = 0;
  st.ui.idle = [&] { ++idle_steps; };
  // The waits leave the question without a key for a moment, when a key
  // wait would run the lamps; an empty answer is asked again.
  s.rig.dir.write("keys.txt", "wait 1\nkey Enter\nwait 1\ntype test\nkey Enter\nkey x\n");
  std::string error;
  ASSERT_TRUE(s.rig.plat->load_script(s.rig.dir.path() + "/keys.txt", error)) << error;
  ASSERT_TRUE(s.start(""));
  EXPECT_EQ(st.game_name, "TEST");
  EXPECT_EQ(idle_steps, 0);
  // The lamps run again afterwards.
  ASSERT_TRUE(st.ui.idle);
  st.ui.idle();
  EXPECT_EQ(idle_steps, 1);
}

TEST(MainLoop, NoCarrierIsShownOnceHoweverOftenTheCarrierDrops) {
  Started s;
  ASSERT_TRUE(s.start());
  State& st = *s.rig.st;
  auto pass = [&] { app::main_loop_pass(st); };
  pass();
  EXPECT_FALSE(st.term.no_carrier_shown);
  s.wire.carrier = false;
  pass();
  EXPECT_TRUE(st.term.no_carrier_shown);
  const int row = st.ega.cursor_row();
  // "NO CARRIER" is XORed in colour 3 at column 1 of the row above.
  const auto shown = st.ega.save_block(0, 8 * (row - 2), 79, 8 * (row - 2) + 7);
  s.wire.carrier = true;
  pass();
  s.wire.carrier = false;
  pass();
  pass();
  EXPECT_EQ(st.ega.cursor_row(), row);
  EXPECT_EQ(st.ega.save_block(0, 8 * (row - 2), 79, 8 * (row - 2) + 7).bytes, shown.bytes);
}

TEST(MainLoop, KeysGoToTheGameOnlyWithACarrierAndReceivedTextIsShown) {
  Started s;
  ASSERT_TRUE(s.start());
  State& st = *s.rig.st;
  s.wire.sent.clear();
  s.rig.plat->push_text("ab");
  app::main_loop_pass(st);
  s.wire.carrier = false;
  app::main_loop_pass(st);
  EXPECT_EQ(s.wire.sent, "a");
  s.wire.carrier = true;
  s.wire.incoming = "Sector  : 1\r\n";
  app::main_loop_pass(st);
  EXPECT_TRUE(s.wire.incoming.empty());
  ASSERT_FALSE(st.term.history.empty());
  EXPECT_EQ(st.term.history.back().substr(0, 11), "Sector  : 1");
}

TEST(MainLoop, ExitQuestionAnsweredNoHandsTheAnswerOn) {
  Started s;
  ASSERT_TRUE(s.start());
  s.wire.sent.clear();
  s.rig.plat->push_key("\x18");
  s.rig.plat->push_key("q");
  app::main_loop_pass(*s.rig.st);
  EXPECT_EQ(s.wire.sent, "q");
  // The question is gone from the message line.
  for (int x = 164; x < 164 + 8 * 39; x += 13) EXPECT_EQ(s.rig.st->ega.pixel(x, 340), 9) << x;
}

// --- scripted runs of the built program -------------------------------

// A copy of the program with no icon file beside it (the build tree keeps
// one next to the program, where it is found after the game directory).
std::string lonely_program(const ScratchDir& where) {
  const std::string copy = where.path() + "/orvant";
  std::filesystem::copy_file(ORVANT_BIN, copy);
  return copy;
}

TEST(ScriptedRun, MissingIconFileIsRefusedBeforeAnythingIsWritten) {
  ScratchDir dir;
  ScratchDir bin;
  const RunResult r = run_script(dir, "key Ctrl-X\nkey y\n", {"game"}, 60, lonely_program(bin));
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.out.find("Sorry, It seems you are missing ORVANT's graphic file, ORVANT.GFX.\n"),
            std::string::npos)
      << r.out;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"script.txt"});
}

TEST(ScriptedRun, DamagedIconFileIsRefusedWithAClearMessage) {
  const std::string damaged[] = {
      std::string("\xFD\0\0\0\0\x10\0", 7) + "short",  // cut short
      std::string("PNG not an icon file"),              // wrong kind
      std::string("\xFD\0\0\0\0\x08\0\xFF\xFF\xFF\xFF\0\0\0\0", 15),  // absurd size
  };
  for (const std::string& bytes : damaged) {
    ScratchDir dir;
    ScratchDir bin;
    dir.write("ORVANT.GFX", bytes);
    const RunResult r = run_script(dir, "key Ctrl-X\nkey y\n", {"game"}, 60, lonely_program(bin));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.out.find("Sorry, ORVANT's graphic file, ORVANT.GFX, "), std::string::npos) << r.out;
  }
}

TEST(ScriptedRun, ExitQuestionYesEndsWithStatusZero) {
  for (const char* answer : {"y", "Y"}) {
    ScratchDir dir;
    install_icon_file(dir);
    install_offline_settings(dir, "GAME");
    const RunResult r = run_script(dir, std::string("key Ctrl-X\nkey ") + answer + "\n", {"game"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
  }
}

TEST(ScriptedRunDeathTest, WaitForGivesUpWithStatusThree) {
  Rig rig;
  rig.dir.write("s.txt", "wait-for never arrives\nkey a\n");
  std::string error;
  ASSERT_TRUE(rig.plat->load_script(rig.dir.path() + "/s.txt", error)) << error;
  // The real limit is 30 seconds; the rule is the same for any limit.
  rig.plat->set_wait_for_limit_ms(30);
  EXPECT_EXIT(
      {
        try {
          for (;;) {
            rig.plat->read_key();
            rig.plat->wait_for_input(5);
          }
        } catch (const platform::ProgramExit& how) {
          std::exit(how.status);
        }
        for (;;) {
          rig.plat->read_key();
          rig.plat->wait_for_input(5);
        }
      },
      testing::ExitedWithCode(3), "never arrives");
}

TEST(ScriptedRun, AScriptEndingAtTheGameNameQuestionWritesNoFiles) {
  for (const char* script : {"", "type abc\n"}) {
    ScratchDir dir;
    install_icon_file(dir);
    const RunResult r = run_script(dir, script, {});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"ORVANT.GFX", "script.txt"})) << '"' << script << '"';
  }
}

TEST(ScriptedRun, BadScriptAndBadOptionsAreRefused) {
  ScratchDir dir;
  install_icon_file(dir);
  EXPECT_EQ(run_script(dir, "key NoSuchKey\n", {"game"}).exit_status, 2);
  EXPECT_EQ(run_script(dir, "", {"--scale", "x", "game"}).exit_status, 2);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// Scripted runs against a telnet peer played by the test.
struct Session {
  Session() {
    install_icon_file(dir);
    install_offline_settings(dir, "GAME");
  }
  RunResult run(const std::string& script, std::vector<std::string> args = {"game"}) {
    args.insert(args.begin(), {"--telnet", peer.address()});
    RunResult r = run_script(dir, script, args);
    // Everything the program sent is in once the peer has seen it close.
    peer.wait_closed(10000);
    return r;
  }
  ScratchDir dir;
  LoopbackPeer peer{"Welcome to the test BBS\r\nCommand [TL=00:00:00]:[1] (?=Help) : "};
};

TEST(TelnetSession, StartingWithACarrierSendsOneCarriageReturn) {
  Session s;
  const RunResult r = s.run("wait-for (?=Help)\n");
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(s.peer.received(), "\r");
}

TEST(TelnetSession, ExitQuestionAnswers) {
  const struct {
    const char* answer;
    std::string sent;  // what the peer gets after start-up's carriage return
  } cases[] = {
      {"key y", ""},       // exits at once: the text typed after it is never sent
      {"key Y", ""},
      {"key q", "qafter"},  // the answer is handled as an ordinary key
      {"key F1", ""},       // closes the question and opens the library, which takes the rest
  };
  for (const auto& c : cases) {
    Session s;
    const RunResult r =
        s.run(std::string("wait-for (?=Help)\nkey Ctrl-X\n") + c.answer + "\ntype after\n");
    EXPECT_EQ(r.exit_status, 0) << c.answer << r.err;
    EXPECT_EQ(s.peer.received(), "\r" + c.sent) << c.answer;
  }
}

TEST(TelnetSession, ThePeersCloseShowsNoCarrierAndKeysAreNoLongerSent) {
  Session s;
  // No stars, so that the notice's pixels can be compared exactly.
  s.dir.write("GAME.cfg", " 1 0 LPT1\r\n 0 0 Class 0 Class 9\r\n 3 2400 1000\r\n\r\n");
  std::thread closer([&] {
    if (s.peer.wait_for("hello", 20000)) s.peer.hang_up();
  });
  // The wait lets the close arrive before the next keys are typed.
  const RunResult r = s.run("wait-for (?=Help)\ntype hello\nwait 500\ntype more\nsnapshot after.png\n");
  closer.join();
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(s.peer.received(), "\rhello");
  // "NO CARRIER" stands once, at column 1 of a terminal row, in colour 3.
  const auto shot = read_snapshot(s.dir.path() + "/after.png");
  ASSERT_FALSE(shot.empty());
  screen::Ega notice;
  notice.set_text_colour(131);
  notice.locate(1, 1);
  notice.print_text("NO CARRIER", false);
  const std::vector<std::uint8_t> want = notice.page_pixels(0);
  int found = 0;
  for (int row = 1; row <= 24; ++row) {
    bool same = true;
    for (int y = 0; y < 8 && same; ++y)
      for (int x = 0; x < 80 && same; ++x)
        same = shot[static_cast<std::size_t>((8 * (row - 1) + y) * 640 + x)] ==
               want[static_cast<std::size_t>(y * 640 + x)];
    found += same;
  }
  EXPECT_EQ(found, 1);
}

TEST(TelnetSession, LongGameNamesAreCutToEightCapitals) {
  Session s;
  install_offline_settings(s.dir, "LONGGAME");
  const RunResult r = s.run("wait-for (?=Help)\nkey Ctrl-X\nkey y\n", {"longgamename"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  // The settings written at exit carry the game's name.
  EXPECT_TRUE(s.dir.exists("LONGGAME.cfg"));
  EXPECT_FALSE(s.dir.exists("longgamename.cfg"));
}

TEST(TelnetSession, AnUnreachableHostIsReportedAndTheProgramGoesOnOffline) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");
  // A port nobody listens on: take one from a closed peer.
  int port = 0;
  {
    LoopbackPeer gone;
    port = gone.port();
  }
  const RunResult r = run_script(dir, "type abc\nkey Ctrl-X\nkey y\n",
                                 {"--telnet", "127.0.0.1:" + std::to_string(port), "game"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
}

}  // namespace
}  // namespace orv::test
