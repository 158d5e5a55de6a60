// The level scanner's file work: turning plotted paths into warps and the
// warp file, the far sector of level 2, and the status read from the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/level_scanner.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

// A warp file line: the sector, a blank and the 32-character record of its
// warps (port columns blank).
std::string warp_line(int sector, const std::vector<int>& warps) {
  std::string record;
  for (int w : warps) record += (record.empty() ? "" : " ") + database::sector_text(w);
  record.resize(32, ' ');
  return database::sector_text(sector) + " " + record + "\r\n";
}

struct Scanner {
  Scanner() { r.st->settings.universe_size = 1000; }
  // Mode 1 over `ld`, then mode 2 over `tst`: the warp file written.
  std::string warps(const std::string& ld, const std::string& tst = "Level 3\r\n\r\n") {
    r.dir.write("GAME.LD", ld);
    r.dir.write("GAME.TST", tst);
    database::analyze_paths(r.st->database_parts, "GAME.LD", "GAME", 1);
    database::analyze_paths(r.st->database_parts, "GAME.TST", "GAME", 2);
    return r.dir.read("GAME.WRP");
  }
  Rig r;
};

TEST(AnalyzePaths, Cases) {
  struct Case {
    const char* name;
    std::string ld;
    std::string wrp;
  };
  std::string seven_warps = "Level 1\r\n";
  for (int k = 2; k <= 9; ++k) seven_warps += "]\r\n1 > " + std::to_string(k) + "\r\n";
  const Case cases[] = {
      {"two blocks", "Level 1\r\n]\r\n1 > 2 > 3\r\n]\r\n1 > 4\r\n", warp_line(1, {2, 4}) + warp_line(2, {3})},
      {"a wrapped block", "Level 1\r\n]\r\n1 > 2 >\r\n(3) > 4\r\n", warp_line(1, {2}) + warp_line(2, {3}) + warp_line(3, {4})},
      {"a block wrapped twice", "]\r\n1 > 2 >\r\n3 >\r\n4\r\n",
       warp_line(1, {2}) + warp_line(2, {3}) + warp_line(3, {4})},
      {"a ]* block is skipped", "]\r\n1 > 2\r\n]* 5 > 6\r\n5 > 6\r\n]\r\n7 > 8\r\n", warp_line(1, {2}) + warp_line(7, {8})},
      {"numbers outside the universe", "]\r\n1 > 1001 > 2\r\n]\r\n0 > 5\r\n]\r\n3 > 99999999999999999999 > 4\r\n", ""},
      {"six warps at most", seven_warps, warp_line(1, {2, 3, 4, 5, 6, 7})},
      {"a warp seen again", "]\r\n1 > 2\r\n]\r\n1 > 2 > 3\r\n]\r\n1 > 4 > 3\r\n",
       warp_line(1, {2, 4}) + warp_line(2, {3}) + warp_line(4, {3})},
      {"level headings", "Level 1\r\n]\r\n1 > 2\r\nLevel 2\r\n]\r\n9 > (8) > 7\r\n",
       warp_line(1, {2}) + warp_line(8, {7}) + warp_line(9, {8})},
      {"lines before the first path line", "<Computer> 5 > 6\r\n3 4\r\n]\r\n1 > 2\r\n", warp_line(1, {2})},
      {"the text after the last line end is not read", "]\r\n1 > 2\r\n]\r\n3 > 4", warp_line(1, {2})},
      {"a remark with numbers adds no warp", "]\r\n1 > 2\r\nError 5 6 - sector 7 out of range\r\n",
       warp_line(1, {2})},
      {"broken lines", "]\r\n1 >\r\n]\r\n> > >\r\n]\r\n(1 > 2)\r\n]\r\n3 >> 4\r\n]\r\n>5 > 6\r\n", ""},
      {"no path line", "Level 1\r\n]\r\n]\r\n", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    Scanner s;
    EXPECT_EQ(s.warps(c.ld), c.wrp) << c.name;
  }
}

TEST(AnalyzePaths, LevelThreeAddsToTheTableThenDropsIt) {
  Scanner s;
  s.r.st->universe.database_loaded = true;
  s.r.dir.write("GAME.LD", "Level 1\r\n]\r\n1 > 2\r\n");
  s.r.dir.write("GAME.TST", "Level 3\r\n]\r\n5 > 3 > 1\r\n]\r\n2 > 1\r\n\r\n");
  EXPECT_TRUE(database::analyze_paths(s.r.st->database_parts, "GAME.LD", "GAME", 1));
  // The table holds the plotted warps now; sectors no path left are
  // without data.
  const database::Universe& u = s.r.st->universe;
  EXPECT_EQ(u.size(), 1000);
  EXPECT_EQ(u.warp_text(1).substr(0, 4), "   2");
  EXPECT_TRUE(u.no_data(5));
  EXPECT_FALSE(database::analyze_paths(s.r.st->database_parts, "GAME.TST", "GAME", 2));
  EXPECT_EQ(s.r.dir.read("GAME.WRP"),
            warp_line(1, {2}) + warp_line(2, {1}) + warp_line(3, {1}) + warp_line(5, {3}));
  EXPECT_EQ(u.size(), 0);
  EXPECT_FALSE(u.database_loaded);
}

TEST(FarSector, Cases) {
  struct Case {
    const char* name;
    const char* ld;  // nullptr: no file
    const char* far;
  };
  const Case cases[] = {
      {"no file", nullptr, ""},
      {"no path line", "Level 1\r\n]\r\n]\r\n", ""},
      {"only headings and prompts", "Level 1\r\n<Computer> prompt\r\n", ""},
      {"the second sector of the longest line", "Level 1\r\n]\r\n1 > 2 > 3\r\n]\r\n1 > 4\r\n", "2 "},
      {"out of the last 26 characters", "]\r\n1 > 2\r\n]\r\n1 > 23 > 456 > 789 > 1011 > 1213 >\r\n", "789 "},
      {"in parentheses", "]\r\n1 > (345) > 6\r\n", "345"},
      {"the first of equally long lines", "]\r\n1 > 5 > 7\r\n]\r\n1 > 6 > 8\r\n", "5 "},
      {"a direct warp", "]\r\n1 > 2\r\n", "2"},
      {"lines before the first path line do not count",
       "A remark longer than any path line of this file\r\n]\r\n1 > 2 > 3\r\n", "2 "},
      {"the last line without its end", "]\r\n1 > 2\r\n]\r\n1 > 3 > 4 > 5", "3 "},
  };
  for (const Case& c : cases) {
    Rig r;
    if (c.ld) r.dir.write("GAME.LD", c.ld);
    EXPECT_EQ(database::far_sector(r.plat->dos(), "GAME.LD"), c.far) << c.name;
  }
}

TEST(ScannerStatus, Cases) {
  struct Case {
    const char* name;
    const char* ld;   // nullptr: no file
    const char* wrp;  // nullptr: no file
    const char* status;
  };
  const Case cases[] = {
      {"no files", nullptr, nullptr, "Not Done"},
      {"level 1", "Level 1\r\n]\r\n1 > 2\r\n", nullptr, "Level 1"},
      {"level 2", "Level 1\r\n]\r\n1 > 2\r\nLevel 2\r\n]\r\n2 > 1\r\n", nullptr, "Level 2"},
      {"the last line without its end", "Level 1\r\n]\r\n1 > 2\r\nLevel 2", nullptr, "Level 2"},
      {"a path-scan file without a heading", "]\r\n1 > 2\r\n", nullptr, "Not Done"},
      {"an empty path-scan file", "", nullptr, "Not Done"},
      {"the warp file", "Level 1\r\n", "", "Finished"},
      {"the warp file alone", nullptr, "   1    2\r\n", "Finished"},
  };
  for (const Case& c : cases) {
    Rig r;
    if (c.ld) r.dir.write("GAME.LD", c.ld);
    if (c.wrp) r.dir.write("game.wrp", c.wrp);  // found whatever the case of its name
    EXPECT_EQ(database::scanner_status(r.plat->dos(), "GAME"), c.status) << c.name;
  }
}

}  // namespace
}  // namespace orv::test
