// Scripted runs of the built program for what only a whole run shows: the
// game names it refuses, the trace it keeps, what a wait-for sees, the
// files it leaves, how signals end it and what it leaves on the terminal
// it was started from.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "screen/toolkit.h"
#include "testlib/loopback_peer.h"
#include "testlib/program_run.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

std::vector<std::string> files_in(const ScratchDir& dir) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A run against a telnet peer played by the test, in a directory with the
// icon file and offline settings for GAME.
struct Session {
  explicit Session(std::string greeting = "Welcome\r\nCommand [TL=00:00:00]:[1] (?=Help) : ")
      : peer(std::move(greeting)) {
    install_icon_file(dir);
    install_offline_settings(dir, "GAME");
  }
  RunResult run(const std::string& script, std::vector<std::string> args = {},
                const RunHooks& hooks = {}) {
    args.insert(args.begin(), {"--telnet", peer.address()});
    args.push_back("game");
    RunResult r = run_script(dir, script, args, hooks);
    peer.wait_closed(10000);
    return r;
  }
  std::string trace_path() const { return dir.path() + "/trace.txt"; }
  ScratchDir dir;
  LoopbackPeer peer;
};

// --- the game name ---------------------------------------------------------------

TEST(GameName, NamesThatCannotNameFilesAreRefusedInOneLine) {
  for (const std::string name : {"*", "a/b", "..", "a\x01" "b", "tab\tname", "caf\xC3\xA9", "x?"}) {
    SCOPED_TRACE(testing::PrintToString(name));
    ScratchDir dir;
    install_icon_file(dir);
    const RunResult r = run_script(dir, "key Ctrl-X\nkey y\n", {name});
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(lines_of(r.err).front(), "orvant: the game name may hold only letters, digits, - and _");
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"ORVANT.GFX", "script.txt"}));
  }
}

TEST(GameName, LettersDigitsDashAndUnderscoreNameTheFilesCutToEight) {
  for (const auto& [name, file] : {std::pair{"longgamename", "LONGGAME.cfg"}, std::pair{"a-b_9", "A-B_9.cfg"}}) {
    ScratchDir dir;
    install_icon_file(dir);
    install_offline_settings(dir, std::string(file).substr(0, std::string(file).size() - 4));
    const RunResult r = run_script(dir, "key Ctrl-X\nkey y\n", {name});
    EXPECT_EQ(r.exit_status, 0) << name << r.err;
    EXPECT_TRUE(dir.exists(file)) << name;
  }
}

// --- the trace -----------------------------------------------------------------

// The trace has the tunes, the messages and what was sent, in order, with
// bytes outside printable ASCII written as \xNN.
TEST(Trace, KeepsTheOrderOfTunesMessagesAndSentText) {
  Session s;
  const char* keys[] = {"F5"};  // no sector file: the map says so
  std::string script = "wait-for (?=Help)\ntype a\n";
  for (const char* k : keys) script += std::string("key ") + k + "\n";
  script += "key Tab\ntype \\\n";
  const RunResult r = s.run(script, {"--trace", s.trace_path()});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::vector<std::string> want = {"tune: mb l32 o0 ccccccccc", "sent: \\x0D", "sent: a"};
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    want.push_back("tune: " + std::string(screen::kAttentionTune));
    want.push_back("message: Unable to map. No sector data found.");
  }
  want.push_back("sent: \\x09");
  want.push_back("sent: \\x5C");
  EXPECT_EQ(lines_of(s.dir.read("trace.txt")), want);
  EXPECT_EQ(s.peer.received(), "\ra\t\\");
}

// --- what a wait-for sees ---------------------------------------------------------

// Three hundred lines arrive in one write; a wait-for finds any of them,
// the first, one in the middle and the last, however the program took them in.
TEST(WaitFor, SeesEveryLineOfABurst) {
  for (const int wanted : {1, 150, 300}) {
    SCOPED_TRACE(wanted);
    Session s;
    std::thread burst([&] {
      if (!s.peer.wait_for("go", 20000)) return;
      std::string lines;
      for (int i = 1; i <= 300; ++i) lines += "burst line " + std::to_string(i) + " of 300\r\n";
      s.peer.send(lines);
    });
    const RunResult r = s.run("wait-for (?=Help)\ntype go\nwait-for burst line " + std::to_string(wanted) +
                              " of 300\ntype !\n");
    burst.join();
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(s.peer.received(), "\rgo!");
  }
}

// --- the files a run leaves ---------------------------------------------------------

// Busted ports above the universe size set (1000) stay in the scan report
// through a start and an exit.
TEST(Files, BustedPortsAboveTheUniverseSizeSurviveARun) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");
  const std::string report = "** You Have Been Busted At These Ports:\r\n\r\n        12      2500      4999\r\n";
  dir.write("GAME.DAT", report);
  const RunResult r = run_script(dir, "key Ctrl-X\nkey y\n", {"game"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(dir.read("GAME.DAT"), report);
}

// A settings file that is there but cannot be read (a directory of its
// name; a file of mode 000 for anyone but root): the run says why, uses
// the defaults and leaves it as it is at exit.
TEST(Files, ASettingsFileThatCannotBeReadSurvivesTheRun) {
  for (const bool as_directory : {true, false}) {
    if (!as_directory && ::geteuid() == 0) continue;
    SCOPED_TRACE(as_directory ? "a directory" : "mode 000");
    Session s;
    const std::string path = s.dir.path() + "/GAME.cfg";
    const std::string held = s.dir.read("GAME.cfg");
    if (as_directory) {
      std::filesystem::remove(path);
      std::filesystem::create_directory(path);
    } else {
      ::chmod(path.c_str(), 0);
    }
    const RunResult r = s.run("wait-for (?=Help)\nkey Ctrl-X\nkey y\n", {"--trace", s.trace_path()});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    const std::vector<std::string> trace = lines_of(s.dir.read("trace.txt"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(),
                         "message: Cannot read GAME.cfg: defaults used, the file is left alone"),
              1);
    if (as_directory) {
      EXPECT_TRUE(std::filesystem::is_directory(path));
    } else {
      ::chmod(path.c_str(), 0600);
      EXPECT_EQ(s.dir.read("GAME.cfg"), held);
    }
  }
}

// --- how a run ends -------------------------------------------------------------------

// SIGTERM and SIGHUP while the program waits end it the orderly way: the
// busted ports and the settings are saved (both rewritten in the program's
// own layout) and the status is 0.
TEST(Signals, TermAndHangUpEndTheRunTheOrderlyWay) {
  for (const int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGHUP");
    Session s;
    s.dir.write("GAME.DAT", "** You Have Been Busted At These Ports:\r\n12\r\n");
    std::thread signaller;
    RunHooks hooks;
    hooks.started = [&](int pid) {
      signaller = std::thread([&s, pid, sig] {
        // The program is in its long wait once "ready" has been typed.
        if (s.peer.wait_for("ready", 20000)) ::kill(pid, sig);
      });
    };
    const RunResult r = s.run("wait-for (?=Help)\ntype ready\nwait 50000\ntype late\n", {}, hooks);
    signaller.join();
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(s.peer.received(), "\rready") << "the keys after the wait are never typed";
    EXPECT_EQ(s.dir.read("GAME.DAT"), "** You Have Been Busted At These Ports:\r\n\r\n        12\r\n");
    const std::string settings = s.dir.read("GAME.cfg");
    EXPECT_EQ(settings.substr(0, settings.find("\r\n")), " 1 " + std::string(11, ' ') + " 1 " + std::string(11, ' ') + "LPT1");
  }
}

// The terminal the program was started from is left as it was: nothing
// that clears or moves on it is written, at an orderly end or a refusal.
TEST(Terminal, NoScreenCodesAreWrittenToTheStartingTerminal) {
  RunHooks on_terminal;
  on_terminal.stdout_terminal = true;
  {
    ScratchDir dir;
    install_icon_file(dir);
    install_offline_settings(dir, "GAME");
    const RunResult r = run_script(dir, "key Ctrl-X\nkey y\n", {"game"}, on_terminal);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << testing::PrintToString(r.out);
  }
  {
    // No icon file: the refusal's line, and nothing more.
    ScratchDir dir;
    ScratchDir bin;
    const std::string program = bin.path() + "/orvant";
    std::filesystem::copy_file(ORVANT_BIN, program);
    const RunResult r = run_script(dir, "", {"game"}, on_terminal, 60, program);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.out.find("Sorry, It seems you are missing"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << testing::PrintToString(r.out);
  }
}

}  // namespace
}  // namespace orv::test
