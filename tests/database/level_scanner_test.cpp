// The level scanner's file work: turning plotted paths into warps and the
// warp file, the far sector of level 2, and the status read from the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/level_scanner.h"
#include "game_stub.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

// A warp file line: the sector, a blank and the 32-character record of its
// warps (port columns blank).
std::string warp_line(int sector, const std::vector<int>& warps) {
  std::string record;
  // With sectors four columns wide, six warps take 6 * 4 digits and 5 blanks, 29 characters.
  for (int w : warps) record += (record.empty() ? "" : " ") + database::sector_text(w);
  // Pads the record to its fixed width, so a sector with one warp gets a line as long as one with
  // six.
  record.resize(32, ' ');
  return database::sector_text(sector) + " " + record + "\r\n";
}

// Runs both modes on a fresh rig. The size of 1000 makes 1001 the first sector outside the
// universe. The default `tst` holds a heading and no path, so the warp file then shows the warps
// of `ld` alone.
struct Scanner {
  Scanner() { r.st->settings.universe_size = 1000; }
  // Mode 1 over `ld`, then mode 2 over `tst`: the warp file written.
  std::string warps(const std::string& ld, const std::string& tst = "Level 3\r\n\r\n") {
    r.dir.write("GAME.LD", ld);
    r.dir.write("GAME.TST", tst);
    database::analyze_paths(r.st->database_parts, "GAME.LD", "GAME", 1);
    // Must follow mode 1: this run adds its paths to the table mode 1 left and writes the file
    // from both.
    database::analyze_paths(r.st->database_parts, "GAME.TST", "GAME", 2);
    return r.dir.read("GAME.WRP");
  }
  Rig r;
};

// Each neighbouring pair of a path is a one-way warp from left to right: 1 > 2 > 3 gives 1 to 2
// and 2 to 3, and sector 3 gets no line of its own. The lines come out in sector order, not in the
// order the paths were found.
TEST(AnalyzePaths, Cases) {
  struct Case {
    const char* name;
    std::string ld;
    std::string wrp;
  };
  std::string seven_warps = "Level 1\r\n";
  // Eight direct paths from sector 1, to 2 through 9. The expected record holds 2 to 7: once six
  // warps are in, later ones are dropped and push none out.
  for (int k = 2; k <= 9; ++k) seven_warps += "]\r\n1 > " + std::to_string(k) + "\r\n";
  // A number outside the universe breaks the path at that point and is not bridged: 1 > 1001 > 2
  // yields no warp from 1 to 2 either. A path that ends in > goes on in the next line, unless that
  // line opens a new block with ].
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
  // Set beforehand so that the false at the end must come from the analysis and not from the
  // starting value.
  s.r.st->universe.database_loaded = true;
  s.r.dir.write("GAME.LD", "Level 1\r\n]\r\n1 > 2\r\n");
  s.r.dir.write("GAME.TST", "Level 3\r\n]\r\n5 > 3 > 1\r\n]\r\n2 > 1\r\n\r\n");
  EXPECT_TRUE(database::analyze_paths(s.r.st->database_parts, "GAME.LD", "GAME", 1));
  // The table holds the plotted warps now; sectors no path left are
  // without data.
  const database::Universe& u = s.r.st->universe;
  // `u` refers to the live universe, so the checks after mode 2 read its new state through the
  // same name.
  EXPECT_EQ(u.size(), 1000);
  EXPECT_EQ(u.warp_text(1).substr(0, 4), "   2");
  // Sector 5 appears only in GAME.TST, which has not been read yet.
  EXPECT_TRUE(u.no_data(5));
  EXPECT_FALSE(database::analyze_paths(s.r.st->database_parts, "GAME.TST", "GAME", 2));
  // 1 to 2 comes from mode 1; 5 > 3 > 1 adds 5 to 3 and 3 to 1, and 2 > 1 adds 2 to 1.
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
  // The answer is the sector after the first > within the last 26 characters of the longest line.
  // The 34-character line is cut to " 456 > 789 > 1011 > 1213 >", which gives 789. The blank
  // before a following > stays in the result, while a closing parenthesis or the line's end leaves
  // none.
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
    // Unlike `analyze_paths`, this also counts a last line that has no line end.
    EXPECT_EQ(database::far_sector(r.plat->dos(), "GAME.LD"), c.far) << c.name;
  }
}

// A warp file decides the status by merely being there, whatever the path-scan file says. Without
// one, the last level heading in the path-scan file counts, and paths without a heading count as
// nothing done.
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
    // An empty string still creates the file, which is enough for Finished; nullptr leaves it out.
    if (c.wrp) r.dir.write("game.wrp", c.wrp);  // found whatever the case of its name
    EXPECT_EQ(database::scanner_status(r.plat->dos(), "GAME"), c.status) << c.name;
  }
}

// A game for the scanner on a stub link: the Computer prompt, the
// interrogation mode, and course plots that answer every plot with the
// direct path "from > to", echoing the typed sectors as the game does.
struct PlotGame {
  PlotGame() {
    auto link = std::make_unique<GameStub>(wire);
    rig = std::make_unique<Rig>(std::move(link));
    std::string error;
    EXPECT_TRUE(rig->plat->open_trace(rig->dir.path() + "/trace.txt", error)) << error;
    rig->st->settings.universe_size = 1000;
    // Agrees with the starting `stage`, so the program and the scripted game begin at the same
    // prompt.
    rig->st->game.location = status::GameLocation::kCommand;
    // The wire's answer list stays empty, so every text sent over a live carrier comes here.
    wire.respond = [this](std::string_view sent) { return answer(sent); };
  }
  // Steps through the stages one character at a time. As `stage`, `from` and `to` outlive the
  // call, a command may arrive split over several sends or bunched in one. Typing F, 1, return, 4,
  // return yields the path line "1 > 4" and the mode's prompt again. Characters that mean nothing
  // at the current stage are dropped.
  std::string answer(std::string_view sent) {
    static const std::string prompt = "\r\nComputer command [TL=00:00:00]:[1] (?=Help)? ";
    std::string out;
    for (const char c : sent) {
      if (stage == Stage::kCommand) {
        // The comma keeps the stage change under the same condition as the output.
        if (c == 'c') out += prompt, stage = Stage::kComputer;
      } else if (stage == Stage::kComputer) {
        // Where char is signed this byte would be negative and never equal 0xB5 without the cast.
        if (static_cast<unsigned char>(c) == 0xB5) out += "\r\n: ", stage = Stage::kMode;
      } else if (stage == Stage::kMode) {
        // Without clearing `from`, a second plot from sector 1 would start from "11".
        if (c == 'F') out += "\r\nFM > ", stage = Stage::kFrom, from.clear();
        if (c == 'Q') out += prompt, stage = Stage::kComputer;
      } else if (c == '\r') {
        if (stage == Stage::kFrom) {
          out += "\r\n  TO > ";
          stage = Stage::kTo;
          to.clear();
        } else {
          out += "\r\n";
          // Done before the silent check, so the Q sent after Escape is still taken as leaving the
          // mode and not as part of a sector.
          stage = Stage::kMode;
          // From `silent_after` plots on the game is still plotting.
          if (silent_after >= 0 && plots >= silent_after) continue;
          // Counts answered plots only. With a limit of 3 it stays at 3 while the fourth plot goes
          // unanswered, which keeps the Escape condition true.
          ++plots;
          out += from + " > " + to + "\r\n: ";
        }
      } else {
        (stage == Stage::kFrom ? from : to) += c;
        // The echo puts the sectors on the FM and TO lines, which `handle_path_line` must keep out
        // of the file.
        out += c;
      }
    }
    return out;
  }
  // After `n` plots the game answers no more; the player presses Escape
  // while it waits.
  void escape_after_plots(int n) {
    silent_after = n;
    wire.on_idle = [this, n](GameStub::Wire&) {
      // Waiting keys are read first, so Escape cannot overtake a menu choice or pile up over
      // repeated polls.
      if (plots >= n && rig->plat->pushed_keys_left() == 0) rig->plat->push_key(std::string(1, '\x1b'));
    };
  }
  std::string trace() const { return rig->dir.read("trace.txt"); }
  enum class Stage { kCommand, kComputer, kMode, kFrom, kTo } stage = Stage::kCommand;
  std::string from, to;
  int plots = 0;
  int silent_after = -1;
  // Declared before `rig` so it is destroyed after it: the link inside the rig holds a reference
  // to this wire.
  GameStub::Wire wire;
  std::unique_ptr<Rig> rig;
};

// The longest line, 1 > 2 > 3, makes 2 the far sector.
constexpr const char* kLevel1 = "Level 1\r\n]\r\n1 > 2 > 3\r\n]\r\n1 > 4\r\n";
constexpr const char* kLevel2 = "Level 1\r\n]\r\n1 > 2 > 3\r\n]\r\n1 > 4\r\nLevel 2\r\n2 > 1\r\n";

// The refusals and the Escapes of each level: what is shown, whether the
// game was sent anything, and which files are left.
TEST(ScanLevels, RefusalsAndEscapes) {
  struct Case {
    const char* name;
    const char* ld;   // the path-scan file before, nullptr: none
    bool wrp;         // a warp file before
    // The menu choice, then, where level 1 is already done, the y or n to doing it again.
    const char* keys;
    int escape_after;  // plots before Escape, -1 never
    const char* shown;
    const char* not_shown;
    bool sends;
    bool ld_after;  // the path-scan file is there after (unchanged when it was before)
  };
  // Escape in level 1 leaves no path-scan file, even where an older one was being replaced. Escape
  // in level 2 or 3 leaves the earlier file as it was.
  const Case cases[] = {
      {"2 from Not Done", nullptr, false, "2", -1, "Unable to locate .LD file. Do Level 1 first.", nullptr, false, false},
      {"5 from Not Done skips level 3 too", nullptr, false, "5", -1, "Unable to locate .LD file. Do Level 1 first.",
       "Level 3 Scanner, now engaged!", false, false},
      {"3 after level 1", kLevel1, false, "3", -1, "You need to do Level 2 first. Now Aborting Level 3!", nullptr,
       false, true},
      {"2 after level 2", kLevel2, false, "2", -1, "You have already done this level. Now Aborting Level 2!",
       nullptr, false, true},
      {"N keeps level 1", kLevel1, false, "1n", -1, "Level 1 - All Done!", "Level 1 Scanner, now engaged!", false,
       true},
      {"finished", kLevel2, true, "6", -1, "Delete the GAME.WRP file if you wish to start over.", nullptr, false,
       true},
      {"a key that is no choice", kLevel1, false, "7", -1, nullptr, "Level 1 - All Done!", false, true},
      {"Escape in level 1", nullptr, false, "1", 3, "LD Mapping Aborted!", "Level 1 - All Done!", true, false},
      {"Escape in level 1 again, after Y", kLevel1, false, "1y", 3, "LD Mapping Aborted!", nullptr, true, false},
      {"Escape in level 1 stops level 2", nullptr, false, "4", 3, "LD Mapping Aborted!",
       "Level 2 Scanner, now engaged!", true, false},
      {"Escape in level 2", kLevel1, false, "2", 3, "LD Mapping Aborted!", "Level 2 - All Done!", true, true},
      {"Escape in level 3", kLevel2, false, "3", 3, "LD Mapping Aborted!", "All Done!", true, true},
  };
  for (const Case& c : cases) {
    PlotGame g;
    if (c.ld) g.rig->dir.write("GAME.LD", c.ld);
    if (c.wrp) g.rig->dir.write("GAME.WRP", "   1    2\r\n");
    // Queued before the run, since `scan_levels` returns only when the whole dialogue is over.
    g.rig->plat->push_text(c.keys);
    if (c.escape_after >= 0) g.escape_after_plots(c.escape_after);
    database::scan_levels(g.rig->st->capture_parts, "GAME");
    const std::string trace = g.trace();
    if (c.shown) {
      // The line end is part of the search, so a longer message with the same beginning does not
      // match.
      EXPECT_NE(trace.find(std::string("message: ") + c.shown + "\n"), std::string::npos) << c.name << trace;
    }
    if (c.not_shown) {
      EXPECT_EQ(trace.find(std::string("message: ") + c.not_shown + "\n"), std::string::npos) << c.name << trace;
    }
    EXPECT_EQ(!g.wire.sent.empty(), c.sends) << c.name << " sent " << g.wire.sent;
    // A run that entered the mode leaves it.
    if (c.sends) {
      EXPECT_EQ(g.wire.sent.back(), 'Q') << c.name;
    }
    EXPECT_EQ(g.rig->dir.exists("GAME.LD"), c.ld_after) << c.name;
    if (c.ld && c.ld_after) {
      // Paths received before Escape in level 2 must not stay behind the level 1 data.
      EXPECT_EQ(g.rig->dir.read("GAME.LD"), c.ld) << c.name;
    }
    EXPECT_FALSE(g.rig->dir.exists("GAME.TST")) << c.name;
    EXPECT_EQ(g.rig->dir.exists("GAME.WRP"), c.wrp) << c.name;
    // A mode or file left set would carry the capture on into whatever the game sends next.
    EXPECT_EQ(g.rig->st->capture.mode, terminal::CaptureMode::kNormal) << c.name;
    EXPECT_FALSE(g.rig->st->capture.file) << c.name;
  }
}

}  // namespace
}  // namespace orv::test
