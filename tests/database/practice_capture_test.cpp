// Ctrl-C's download and F6's level scanner as a player runs them: the
// built program, scripted, against the practice game. What the game
// received comes from its transcript, the messages from the program's
// trace; the files are checked against the practice universe's generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/merge.h"
#include "practice_game.h"
#include "testlib/loopback_peer.h"
#include "testlib/program_run.h"
#include "testlib/test_platform.h"
#include "texts.h"
#include "universe.h"

namespace orv::test {
namespace {

const std::string kEntry = "\xB0\xB1\xB2\xB3\xB4\xB5";
constexpr const char* kAtCommand = "wait-for Command [TL=00:00:00]:[1] (?=Help) :\n";
constexpr const char* kLeave = "key Ctrl-X\nkey y\n";


std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    out.push_back(text.substr(at, end - at));
  return out;
}

// The lines of a file that carry a sector number in columns 1-4.
std::vector<std::string> sector_lines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : lines_of(text))
    if (database::sector_value(l.substr(0, 4)) > 0) out.push_back(l);
  return out;
}

bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

struct PracticeRun {
  PracticeRun() {
    install_icon_file(dir);
    install_offline_settings(dir, "PRACTICE");
  }
  RunResult run(const std::string& script, int timeout_s = 120) {
    return run_script(dir, script, {"--telnet", game.address(), "--trace", dir.path() + "/trace.txt", "PRACTICE"},
                      timeout_s);
  }
  std::string received() { return without_telnet(dir.read("sent.bin")); }
  std::string trace() { return dir.read("trace.txt"); }
  // Loads the game's files as Reload would; the explored percent.
  int load(Rig& r) {
    for (const char* f : {"PRACTICE.SCT", "PRACTICE.PRT", "PRACTICE.WRP"})
      if (dir.exists(f)) r.dir.write(f, dir.read(f));
    return database::load_database(r.st->database_parts, "PRACTICE", false);
  }
  ScratchDir dir;
  orv::practice::PracticeGame game{{"--seed", "1", "--transcript", dir.path() + "/sent.bin"}};
  const orv::practice::Universe u = orv::practice::generate_universe(1, 1000);
};

TEST(PracticeCapture, CtrlCDownloadsTheKnownSectorsAndPortsThatThenLoad) {
  PracticeRun p;
  const RunResult r = p.run(std::string(kAtCommand) + "key Ctrl-C\nwait-main\nkey Ctrl-Y\nkey D\n" + kLeave);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  p.game.stop();
  // The computer, the entry sequence, the two listings, out again.
  EXPECT_EQ(p.received(), "\rc" + kEntry + "IRQ");
  // Exactly what the game listed.
  std::vector<std::string> sectors, ports;
  for (int s : p.u.known) {
    sectors.push_back(orv::practice::sector_listing_line(p.u, s));
    const auto& port = p.u.at(s).port;
    if (port && port->port_class >= 1 && port->port_class <= 8)
      ports.push_back(orv::practice::port_report_line(*port, s));
  }
  EXPECT_EQ(sector_lines(p.dir.read("PRACTICE.SCT")), sectors);
  EXPECT_EQ(sector_lines(p.dir.read("PRACTICE.PRT")), ports);
  // The mode was left with the terminal drawing again: the game's Computer
  // prompt after "Q" was seen, and the program went on to Reload.
  Rig rig;
  const int expected = static_cast<int>(std::lround(100.0 * static_cast<double>(p.u.known.size()) / 1000.0));
  EXPECT_EQ(p.load(rig), expected);
  EXPECT_GT(expected, 0);
  EXPECT_TRUE(has_line(p.trace(), "message: Data Now Being Loaded - Please wait...")) << p.trace();
}

TEST(PracticeCapture, CtrlCAtAnotherPromptSendsNothing) {
  PracticeRun p;
  const RunResult r =
      p.run(std::string(kAtCommand) + "type t\nwait-for Corporate command\nkey Ctrl-C\nwait-main\n" + kLeave);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  p.game.stop();
  EXPECT_EQ(p.received(), "\rt");
  EXPECT_TRUE(has_line(p.trace(), "message: Need to be at the Computer or Main prompt first.")) << p.trace();
  EXPECT_FALSE(p.dir.exists("PRACTICE.SCT"));
}

TEST(PracticeScanner, AllThreeLevelsEndFinishedWithRealWarpsThatRaiseTheExploredShare) {
  PracticeRun p;
  const RunResult r = p.run(std::string(kAtCommand) + "key Ctrl-C\nwait-main\nkey F6\nkey 6\nwait-main\n" + kLeave);
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  p.game.stop();
  const std::string trace = p.trace();
  for (const char* m : {"message: Level 1 - All Done!", "message: Level 2 - All Done!", "message: All Done!"})
    EXPECT_TRUE(has_line(trace, m)) << m << "\n" << trace;
  EXPECT_TRUE(p.dir.exists("PRACTICE.WRP"));
  EXPECT_FALSE(p.dir.exists("PRACTICE.LD"));
  EXPECT_FALSE(p.dir.exists("PRACTICE.TST"));
  // Courses were plotted, and the mode left once at the end.
  const std::string sent = p.received();
  EXPECT_GT(std::count(sent.begin(), sent.end(), 'F'), 10);
  EXPECT_EQ(sent.substr(sent.size() - 1), "Q");

  // Every warp of the warp file is a real warp of the universe; every line
  // has the sector-file layout.
  std::set<int> with_warps;
  int warps = 0;
  for (const std::string& line : lines_of(p.dir.read("PRACTICE.WRP"))) {
    ASSERT_EQ(line.size(), 37u) << line;
    EXPECT_EQ(line[4], ' ');
    EXPECT_EQ(line.substr(35), "  ");
    const int from = static_cast<int>(database::sector_value(line.substr(0, 4)));
    EXPECT_TRUE(with_warps.insert(from).second) << "twice: " << from;
    for (std::size_t at = 5; at + 4 <= 35; at += 5) {
      const std::string field = line.substr(at, 4);
      if (field == "    ") continue;
      const int to = static_cast<int>(database::sector_value(field));
      EXPECT_TRUE(p.u.has_warp(from, to)) << from << " > " << to;
      ++warps;
    }
  }
  EXPECT_GT(with_warps.size(), 500u);

  // Merged, the warp file raises the explored share.
  Rig rig;
  rig.st->game_name = "PRACTICE";
  const int before = p.load(rig);
  database::merge_file(rig.st->database_parts, "PRACTICE.WRP", "PRACTICE", {});
  const int after = database::load_database(rig.st->database_parts, "PRACTICE", false);
  EXPECT_GT(after, before) << warps << " warps";
}

// Escape during the sector listing: a game (a loopback peer) that lists
// slowly, so that the Escape comes while the listing is still arriving.
TEST(PracticeCapture, EscapeDuringTheSectorListingKeepsWhatArrivedAndSkipsThePorts) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");
  dir.write("GAME.PRT", "old port file\r\n");
  LoopbackPeer peer("Command [TL=00:00:00]:[1] (?=Help) : ");
  const std::string computer = "\r\nComputer command [TL=00:00:00]:[1] (?=Help)? ";
  RunHooks hooks;
  std::thread game;
  hooks.started = [&](int) {
    game = std::thread([&] {
      if (!peer.wait_for("\rc", 20000)) return;
      peer.send(computer);
      if (!peer.wait_for(kEntry, 20000)) return;
      peer.send("\r\n: ");
      if (!peer.wait_for(kEntry + "I", 20000)) return;
      peer.send("\r\n   1    2    3\r\n   2    1\r\n   3    1\r\n  last one so far\r\n");
      // No more until the program leaves the mode.
      if (!peer.wait_for(kEntry + "IQ", 20000)) return;
      peer.send(computer);
    });
  };
  const RunResult r = run_script(
      dir, "wait-for (?=Help) :\nkey Ctrl-C\nwait-for last one so far\nkey Esc\nwait-main\nkey Ctrl-X\nkey y\n",
      {"--telnet", peer.address(), "GAME"}, hooks);
  if (game.joinable()) game.join();
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(peer.received(), "\rc" + kEntry + "IQ");
  EXPECT_EQ(dir.read("GAME.SCT"), "\r\n   1    2    3\r\n   2    1\r\n   3    1\r\n  last one so far\r\n");
  EXPECT_EQ(dir.read("GAME.PRT"), "old port file\r\n");
}

// A game that never prints the awaited text: the run waits until Escape,
// and the program is then back in its main loop.
TEST(PracticeCapture, AGameThatNeverAnswersWaitsUntilEscape) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");
  LoopbackPeer peer("Command [TL=00:00:00]:[1] (?=Help) : ");
  const RunResult r =
      run_script(dir, "wait-for (?=Help) :\nkey Ctrl-C\nwait 300\nkey Esc\nwait-main\nkey Ctrl-X\nkey y\n",
                 {"--telnet", peer.address(), "GAME"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(peer.received(), "\rc");
  EXPECT_FALSE(dir.exists("GAME.SCT"));
}

}  // namespace
}  // namespace orv::test
