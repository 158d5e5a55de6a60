// The built program end to end: the reports run from the data menu (F4)
// over a small universe, each writing its file, and a second start in the
// same directory reading the scan report back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "reports/report_screen.h"
#include "reports/report_text.h"
#include "screen/geometry.h"
#include "screen/toolkit.h"
#include "testlib/program_run.h"
#include "testlib/snapshot_read.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

// A hub (sector 1) with five two-way neighbours 2-6, each with five two-way
// neighbours of its own (20-24, 30-34, ... 60-64) whose last warp leads on
// into unexplored space (520-564); and a one-way warp from 1 to 7. Every
// explored sector but the hub has a port: the hub's neighbours buy fuel
// and equipment and sell organics (class 2), the others the reverse
// (class 5), so each neighbouring pair trades both ways. Sectors 20 and 31
// have sold much of their equipment.
std::vector<int> children(int parent) {
  std::vector<int> out;
  for (int j = 0; j < 5; ++j) out.push_back(10 * parent + j);
  return out;
}

std::string sector_line(int sector, const std::vector<int>& warps) {
  char field[16];
  std::snprintf(field, sizeof field, "%4d", sector);
  std::string line = field;
  for (int w : warps) {
    std::snprintf(field, sizeof field, "%5d", w);
    line += field;
  }
  return line + "\r\n";
}

std::string port_line(int sector, bool class2, int equipment_percent = 100) {
  // "-" before a product: the port buys it.
  const char* fuel = class2 ? " - " : "   ";
  const char* org = class2 ? "   " : " - ";
  const char* equ = class2 ? " - " : "   ";
  char line[96];
  std::snprintf(line, sizeof line, "%4d%s1000 100%%%s2000 100%%%s3000 %3d%% \r\n", sector, fuel, org, equ,
                equipment_percent);
  return line;
}

void install_universe(const ScratchDir& dir) {
  std::string sct = sector_line(1, {2, 3, 4, 5, 6, 7});
  std::string prt = "Commerce report for: 09:15:22 PM Sat Jan 01, 2028\r\n\r\n-=-=-        Docked        -=-=-\r\n";
  for (int p = 2; p <= 6; ++p) {
    std::vector<int> warps{1};
    for (int c : children(p)) warps.push_back(c);
    sct += sector_line(p, warps);
    prt += port_line(p, true);
  }
  sct += sector_line(7, {2});
  prt += port_line(7, true);
  for (int p = 2; p <= 6; ++p)
    for (int c : children(p)) {
      sct += sector_line(c, {p, 500 + c});
      // Two ports whose safes hold enough to rob: one a first choice.
      prt += port_line(c, false, c == 20 ? 40 : c == 31 ? 70 : 100);
    }
  dir.write("GAME.SCT", sct);
  dir.write("GAME.PRT", prt);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// The report window's text cells drawn the way the program draws them: the
// window, then `text` at (row, column) in text colour `colour`.
std::vector<std::uint8_t> window_with_text(int row, int column, std::string_view text, int colour) {
  Rig want;
  reports::draw_report_window(want.st->ui);
  screen::Ega& e = want.st->ega;
  if (!text.empty()) {
    e.locate(row, column);
    e.set_text_colour(colour);
    e.print_text(text, false);
  }
  return e.page_pixels(0);
}

// The pixels of `length` text cells from (row, column), 8 by 8 each.
bool same_cells(const std::vector<std::uint8_t>& shot, const std::vector<std::uint8_t>& want, int row, int column,
                int length) {
  const int x = (column - 1) * 8, y = (row - 1) * 8;
  return same_region(shot, want, x, y, x + 8 * length - 1, y + 7);
}

bool has_line(const std::vector<std::string>& lines, std::string_view line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

constexpr int kMoreRow = 24, kMoreColumn = 67, kMoreColour = 11, kEntryColour = 134;

}  // namespace

TEST(DataMenuRun, ReportsWriteTheirFilesAndARestartReadsTheScanReport) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");
  install_universe(dir);
  // The scan and the trader log read the same log: a session's blocks and
  // the traders seen.
  dir.write("GAME.LOG", fixture_bytes("complete.log") + fixture_bytes("traders.log"));
  const std::string trace = dir.path() + "/trace.txt";
  const RunResult first = run_script(dir,
                                     "key F4\n"
                                     "type S\n"
                                     "type N\ntype 1\nkey Enter\ntype 2\nkey Enter\n"
                                     "snapshot nearby1.png\nkey Space\nsnapshot nearby2.png\n"
                                     "type U\ntype 1\nkey Enter\n"
                                     "snapshot unexplored1.png\nkey Space\n"
                                     "type P\ntype 1\n"
                                     "type F\n"
                                     "type W\n"
                                     "key Esc\nwait-main\n",
                                     {"--trace", trace, "game"});
  ASSERT_EQ(first.exit_status, 0) << first.err;

  // Each report asked its questions and gave its notices, in order.
  const std::string traced = dir.read("trace.txt");
  std::size_t at = 0;
  for (std::string_view message :
       {"Please wait while the .LOG file is being scanned...", "Enter a starting sector:", "Enter distance (max 5) :",
        "All Done!", "Enter a sector:", "All Done!", "Pair type to examine:", "Use F1 to view .BST file.",
        "Use F1 to view .TRD file.", "Please wait while the warps are gathered...", "All Done!"}) {
    at = traced.find("message: " + std::string(message) + "\n", at);
    ASSERT_NE(at, std::string::npos) << message << "\n" << traced;
    ++at;
  }
  EXPECT_EQ(traced.find("not available yet"), std::string::npos);
  EXPECT_EQ(traced.find("Unable to"), std::string::npos);

  // Thirty-one ports within two warps of the hub: nineteen, "<MORE>", then
  // a fresh page from the twentieth (sector 43) on with no "<MORE>".
  const std::vector<std::uint8_t> more = window_with_text(kMoreRow, kMoreColumn, "<MORE>", kMoreColour);
  const std::vector<std::uint8_t> nearby1 = read_snapshot(dir.path() + "/nearby1.png");
  const std::vector<std::uint8_t> nearby2 = read_snapshot(dir.path() + "/nearby2.png");
  ASSERT_FALSE(nearby1.empty());
  ASSERT_FALSE(nearby2.empty());
  EXPECT_TRUE(same_cells(nearby1, more, kMoreRow, kMoreColumn, 6));
  const std::vector<std::uint8_t> second_page = window_with_text(20, 3, "  43 : SBS (2)", kEntryColour);
  EXPECT_TRUE(same_cells(nearby2, second_page, 20, 3, 14));
  EXPECT_TRUE(same_cells(nearby2, second_page, kMoreRow, kMoreColumn, 6));
  // Twenty-five unexplored sectors three warps out, the first twenty
  // listed: nineteen on the first page, then "<MORE>".
  const std::vector<std::uint8_t> unexplored1 = read_snapshot(dir.path() + "/unexplored1.png");
  ASSERT_FALSE(unexplored1.empty());
  EXPECT_TRUE(same_cells(unexplored1, more, kMoreRow, kMoreColumn, 6));
  EXPECT_TRUE(same_cells(unexplored1, window_with_text(20, 3, "* 520 (3)", kEntryColour), 20, 3, 9));

  // The files the reports wrote.
  const std::vector<std::string> dat = lines_of(dir.read("GAME.DAT"));
  ASSERT_GE(dat.size(), 3u);
  EXPECT_EQ(dat[0], "                 Current Stats for Wednesday");
  EXPECT_TRUE(has_line(dat, "  88 : Stardock, Class 9           : 12 - 301                          "));
  const std::vector<std::string> busted_tail = {"** You Have Been Busted At These Ports:", "", "       455"};
  ASSERT_GE(dat.size(), busted_tail.size());
  EXPECT_EQ(std::vector<std::string>(dat.end() - 3, dat.end()), busted_tail);
  EXPECT_EQ(lines_of(dir.read("GAME.AST")).at(0), "Sec  Port #Plnts  Ship    Fghtrs  AMine  LMine");
  const std::vector<std::string> paired = lines_of(dir.read("GAME.BST"));
  ASSERT_GE(paired.size(), 4u);
  EXPECT_TRUE(paired[0].ends_with("        Organics-Equipment")) << paired[0];
  EXPECT_EQ(paired[1], "Paired-Ports Listing  (* = those at or near max quantity)");
  // Sector 20 has sold much of its equipment: not at its max.
  EXPECT_EQ(paired[3], "    *    2 <>   20      *    2 <>   21 *");
  const std::vector<std::string> traders = lines_of(dir.read("GAME.TRD"));
  ASSERT_GE(traders.size(), 2u);
  EXPECT_EQ(traders[0], "Trader Log for past 24 hours. Ending Stardate: 03/14/38  11:40:00 PM");
  EXPECT_EQ(traders[1], " 104 Mara Voss docked 1 day(s) ago.");
  EXPECT_EQ(dir.read("GAME.one"), "   1  ->    7        7  ->    2     ");

  // A second start in the same directory: the ports to rob replace the
  // .BST file, and what the scan report holds comes back.
  const RunResult second = run_script(dir,
                                      "snapshot start.png\n"
                                      "key F4\ntype R\nkey Esc\nwait-main\n",
                                      {"--trace", trace, "game"});
  ASSERT_EQ(second.exit_status, 0) << second.err;
  // The panel's StarDock field shows the sector the report names.
  const std::vector<std::uint8_t> start = read_snapshot(dir.path() + "/start.png");
  ASSERT_FALSE(start.empty());
  Rig want;
  const screen::PanelField& sd = screen::kStarDockField;
  want.st->ega.fill_rect(sd.window.x1, sd.window.y1, sd.window.x2, sd.window.y2, screen::kFieldColour);
  want.st->ega.draw_text(screen::kReplace, "  88", sd.text_x, sd.text_y, 14, screen::kFieldColour, 8);
  EXPECT_TRUE(same_region(start, want.st->ega.page_pixels(0), sd.window.x1, sd.window.y1, sd.window.x2, sd.window.y2));
  const std::vector<std::string> robbing = lines_of(dir.read("GAME.BST"));
  ASSERT_EQ(robbing.size(), 4u);
  EXPECT_EQ(robbing[1], "Best Ports For Robbing Credits    (* denotes a first choice)");
  EXPECT_EQ(robbing[3], "         20*      31     ");
  // The busted ports read back at the start are still there in the report
  // the second run saved as it ended.
  const std::vector<std::string> dat_after = lines_of(dir.read("GAME.DAT"));
  ASSERT_GE(dat_after.size(), busted_tail.size());
  EXPECT_EQ(std::vector<std::string>(dat_after.end() - 3, dat_after.end()), busted_tail);
  EXPECT_TRUE(has_line(dat_after, "  88 : Stardock, Class 9           : 12 - 301                          "));
}

// The trader file's upkeep and the busted ports' removal through the menu:
// the flags read from the report at the start are cleared with the report's
// section, so neither the exit nor a later start brings them back.
TEST(DataMenuRun, ReminderAndDeletingTheBustedPortsLastPastARestart) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");
  install_universe(dir);
  dir.write("GAME.DAT", fixture_bytes("complete.dat"));
  const std::string trace = dir.path() + "/trace.txt";
  const RunResult first = run_script(dir,
                                     "key F4\n"
                                     "type O\n"
                                     "type A\ntype Watch sector 55\nkey Enter\n"
                                     "type D\n"
                                     "key Esc\nwait-main\n",
                                     {"--trace", trace, "game"});
  ASSERT_EQ(first.exit_status, 0) << first.err;
  const std::string traced = dir.read("trace.txt");
  std::size_t at = 0;
  for (std::string_view message : {"GAME.TRD - Not found in current directory.", "Enter Reminder: ", "All Done!"}) {
    at = traced.find("message: " + std::string(message) + "\n", at);
    ASSERT_NE(at, std::string::npos) << message << "\n" << traced;
    ++at;
  }
  EXPECT_EQ(lines_of(dir.read("GAME.TRD")), std::vector<std::string>{"Watch sector 55"});
  // The report up to its busted section, byte for byte.
  const std::string report = fixture_bytes("complete.dat");
  const std::string kept = report.substr(0, report.find("** You Have Been Busted At These Ports:"));
  EXPECT_EQ(dir.read("GAME.DAT"), kept);

  // A second start that loads the universe (for the nearby ports) and ends.
  const RunResult second = run_script(dir,
                                      "key F4\ntype N\ntype 1\nkey Enter\ntype 1\nkey Enter\n"
                                      "key Esc\nwait-main\n",
                                      {"--trace", trace, "game"});
  ASSERT_EQ(second.exit_status, 0) << second.err;
  EXPECT_EQ(dir.read("GAME.DAT"), kept);
}

}  // namespace orv::test
