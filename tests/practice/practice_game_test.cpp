// ORVANT against the practice game over telnet, as a scripted run of the
// built program: log in, move, open the Computer prompt, leave the game
// and the program. The script's waits check the received lines (a wait
// that is never satisfied ends the run with status 3); the game's
// transcript shows what the program sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "practice_game.h"
#include "status/panel.h"
#include "testlib/program_run.h"
#include "testlib/snapshot_read.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {


std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PracticeGame, LogInMoveUseTheComputerAndQuit) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "PRACTICE");
  const std::string transcript = dir.path() + "/sent.bin";
  orv::practice::PracticeGame game({"--seed", "1", "--transcript", transcript});

  // Seed 1: sector 1 warps to 2, 3, 293 and 874.
  const std::string script =
      "wait-for Command [TL=00:00:00]:[1] (?=Help) :\n"
      "type 2\n"
      "key Enter\n"
      "wait-for Command [TL=00:00:00]:[2] (?=Help) :\n"
      "snapshot sector2.png\n"
      "type c\n"
      "wait-for Computer command [TL=00:00:00]:[2] (?=Help)?\n"
      "snapshot computer.png\n"
      "type q\n"
      "wait-for Command [TL=00:00:00]:[2] (?=Help) :\n"
      "type q\n"
      "wait-for Are you sure you want to quit? (Y/N)\n"
      "type y\n"
      "wait-for Goodbye, Captain.\n"
      "key Ctrl-X\n"
      "key y\n";
  const RunResult r = run_script(dir, script, {"--telnet", game.address(), "PRACTICE"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  game.stop();

  // The panel's menu window followed the game: the main menu at the
  // command prompt, the computer's menu at the computer prompt, each as the
  // panel draws it.
  const auto at_command = read_snapshot(dir.path() + "/sector2.png");
  const auto at_computer = read_snapshot(dir.path() + "/computer.png");
  ASSERT_FALSE(at_command.empty());
  ASSERT_FALSE(at_computer.empty());
  for (const auto& [location, shot] : {std::pair{1, &at_command}, std::pair{2, &at_computer}}) {
    Rig menu;
    menu.st->game.location = static_cast<orv::status::GameLocation>(location);
    status::draw_location_menu(menu.st->status_parts);
    EXPECT_TRUE(same_region(menu.st->ega.page_pixels(0), *shot, 285, 205, 636, 293)) << "location " << location;
  }

  // Start-up's carriage return, the move, the computer and the way out.
  EXPECT_EQ(without_telnet(read_file(transcript)), "\r2\rcqqy");
}

}  // namespace
}  // namespace orv::test
