// The built program end to end: F4 opens the data menu, H asks for a path
// and shows it on its two lines with the warp count.
#include <gtest/gtest.h>

#include "screen/toolkit.h"
#include "testlib/program_run.h"
#include "testlib/snapshot_read.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

TEST(DataMenuRun, F4ThenHShowsAPathOnTwoLines) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");
  // 1 > 1000 > 999 > ... > 981: twenty warps, longer than one line.
  std::string sct = "   1 1000\r\n";
  for (int s = 1000; s >= 981; --s) {
    char line[32];
    std::snprintf(line, sizeof line, "%4d %4d %4d\r\n", s, s == 981 ? s + 1 : s - 1, s == 1000 ? 1 : s + 1);
    sct += line;
  }
  dir.write("GAME.SCT", sct);
  const RunResult r = run_script(dir,
                                 "key F4\ntype H\ntype x\ntype 1\nkey Enter\ntype 981\nkey Enter\n"
                                 "snapshot path.png\nkey Esc\nwait-main\nkey Ctrl-X\ntype y\n",
                                 {"--trace", dir.path() + "/trace.txt", "game"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::vector<std::uint8_t> shot = read_snapshot(dir.path() + "/path.png");
  ASSERT_FALSE(shot.empty());
  // The same lines drawn the way the screen draws them.
  Rig want;
  screen::Ui& ui = want.st->ui;
  screen::Ega& e = want.st->ega;
  screen::draw_panel(ui, 0, 150, 639, 50, 15, 8, 7, 0);
  screen::draw_panel(ui, 3, 153, 633, 44, 8, 15, 9, 0);
  std::string path = "1> 1000";
  for (int s = 999; s >= 981; --s) path += "> " + std::to_string(s);
  const std::size_t cut = path.rfind("> ", 63) + 2;
  auto print = [&](int row, int column, std::string_view text, int colour) {
    e.locate(row, column);
    e.set_text_colour(colour);
    e.print_text(text, false);
  };
  print(22, 7, path.substr(0, cut), 134);
  print(23, 7, path.substr(cut), 134);
  print(23, 60, "Number of warps:", 135);
  print(23, 76, " 20", 137);
  EXPECT_TRUE(same_region(shot, e.page_pixels(0), 0, 150, 639, 200));
  EXPECT_NE(dir.read("trace.txt").find("message: Enter the ending sector: "), std::string::npos);
}

}  // namespace
}  // namespace orv::test
