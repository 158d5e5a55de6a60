// The Black Box and the Starlog over a real visit to the practice game:
// the built program records a long game, the recording played back offline
// draws the terminal window the live game drew; a Starlog written while
// playing is scanned into a scan report.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/state.h"
#include "practice_game.h"
#include "reports/log_scanner.h"
#include "testlib/fake_link.h"
#include "testlib/program_run.h"
#include "testlib/snapshot_read.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

// Sound and stars off: the terminal's picture is then the received text's
// alone, the same on every run.
constexpr std::string_view kQuietSettings = " 0 0 LPT1\r\n 0 0 Class 0 Class 9\r\n 3 2400 1000\r\n\r\n";

std::string prompt(int sector) { return "Command [TL=00:00:00]:[" + std::to_string(sector) + "] (?=Help) : "; }

// A visit of a few screens: moves, the sector display, the help, the
// ship's report, ending at the computer prompt (which only shows there).
// Seed 1: sector 1 warps to 2, 3, 293 and 874.
std::string long_game() {
  return "wait-for " + prompt(1) + "\n" +
         "type 2\nkey Enter\nwait-for " + prompt(2) + "\n" +
         "type d\nwait-for " + prompt(2) + "\n" +
         "type ?\nwait-for " + prompt(2) + "\n" +
         "type i\nwait-for " + prompt(2) + "\n" +
         "type 1\nkey Enter\nwait-for " + prompt(1) + "\n" +
         "type 3\nkey Enter\nwait-for " + prompt(3) + "\n" +
         "type d\nwait-for " + prompt(3) + "\n" +
         "type c\nwait-for Computer command [TL=00:00:00]:[3] (?=Help)? \n";
}

TEST(BlackBoxRun, ALongGamePlayedBackOfflineDrawsWhatTheLiveGameDrew) {
  ScratchDir dir;
  install_icon_file(dir);
  dir.write("PRACTICE.cfg", kQuietSettings);
  orv::practice::PracticeGame game({"--seed", "1"});
  // Recording from the first pass on; stopped once the last prompt is in,
  // then the live picture is taken.
  const std::string script = "key Ctrl-B\n" + long_game() + "key Ctrl-B\nsnapshot live.png\n";
  const RunResult r = run_script(dir, script, {"--telnet", game.address(), "PRACTICE"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  game.stop();
  const std::string recording = dir.read("OVRECORD.OVT");
  ASSERT_GT(recording.size(), 3000u);
  const auto live = read_snapshot(dir.path() + "/live.png");
  ASSERT_FALSE(live.empty());

  // Offline: a program state whose link has no carrier, the recording in
  // its directory, the same settings.
  FakeLink::Wire wire;
  wire.carrier = false;
  Rig rig;
  rig.st->link.factory = [&wire](const platform::LinkSettings&) { return std::make_unique<FakeLink>(wire); };
  install_icon_file(rig.dir);
  rig.dir.write("PRACTICE.cfg", kQuietSettings);
  rig.dir.write("OVRECORD.OVT", recording);
  app::Options o;
  o.game_name = "PRACTICE";
  o.seed = 1;
  ASSERT_TRUE(app::start_up(*rig.st, o));
  rig.plat->push_key(std::string(1, platform::ctrl::kB));
  app::main_loop_pass(*rig.st);
  ASSERT_EQ(rig.st->black_box.mode, terminal::BlackBoxMode::kPlayback);
  int passes = 0;
  while (rig.st->black_box.active() && passes < 1000000) {
    app::main_loop_pass(*rig.st);
    ++passes;
  }
  EXPECT_FALSE(rig.st->black_box.active());
  EXPECT_GT(rig.st->term.history.size(), 40u);  // the window scrolled on the way
  // The terminal window, rows 1-24, as the live game left it; the NO
  // CARRIER notice of the offline run was cleared by the game's first
  // screen.
  EXPECT_TRUE(same_region(rig.st->ega.page_pixels(0), live, 0, 0, 639, 8 * kSplitRows - 1));
  EXPECT_TRUE(rig.st->term.line_buffer.find("Computer command [TL=00:00:00]:[3]") != std::string::npos)
      << rig.st->term.line_buffer;
}

TEST(StarlogRun, ALogOfTheGameIsScannedIntoAReport) {
  ScratchDir dir;
  install_icon_file(dir);
  dir.write("PRACTICE.cfg", kQuietSettings);
  orv::practice::PracticeGame game({"--seed", "1"});
  const std::string script = "key F3\ntype visit.one\nkey Enter\nwait-main\n" + long_game() + "key F3\n";
  const RunResult r = run_script(dir, script, {"--telnet", game.address(), "PRACTICE"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  game.stop();
  const std::string log = dir.read("visit.LOG");
  ASSERT_FALSE(log.empty());
  // Plain lines: no escape sequences, each ended by CR LF.
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_NE(log.find("\r\nSector  : 2 "), std::string::npos) << log;

  platform::Dos dos(dir.path());
  std::vector<int> busted(1001, 0);
  ASSERT_TRUE(reports::scan_log_file(dos, "PRACTICE", "visit.LOG", 1000, busted));
  const std::string report = dir.read("PRACTICE.DAT");
  // Sector 1's special port and planet, seen on the way, and the ship's
  // report from the I command.
  EXPECT_NE(report.find("   1 : Sol, Class 0 (Special)"), std::string::npos) << report;
  EXPECT_NE(report.find("   1 : (M) Terra"), std::string::npos) << report;
  EXPECT_NE(report.find("Ship Name      : Wayfarer"), std::string::npos) << report;
}

}  // namespace
}  // namespace orv::test
