// Merging sector, warp and port files into the game's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "database/database.h"
#include "database/merge.h"
#include "reports/scan_report.h"
#include "app/state.h"
#include "testlib/ordinary_user.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using database::merge_file;

std::string lines(std::initializer_list<std::string> ls) {
  std::string out;
  for (const std::string& l : ls) out += l + "\r\n";
  return out;
}

std::string fixture(const std::string& name) {
  ScratchDir d;
  std::filesystem::copy_file(fixture_path("database/" + name), d.path() + "/f");
  return d.read("f");
}

std::set<std::string> files_in(const ScratchDir& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    out.insert(e.path().filename().string());
  return out;
}

struct Game {
  Game() {
    r.st->game_name = "GAME";
    r.st->settings.universe_size = 1000;
  }
  void merge(const std::string& name) { merge_file(r.st->database_parts, name, "GAME", [this](std::string_view base) {
      reports::save_busted_ports(r.st->ui, base, r.st->game.busted, r.st->settings.universe_size);
    });
  }
  // What the data menu does after a merge.
  void reload() {
    reports::save_busted_ports(r.st->ui, r.st->game_name, r.st->game.busted, r.st->settings.universe_size);
    database::load_database(r.st->database_parts, r.st->game_name, r.st->panel.split());
  }
  std::string sct() const { return r.dir.read("GAME.SCT"); }
  Rig r;
};

// Warp merges: each case starts from a game sector file (or none), merges
// one file, and checks the sector file written.
TEST(MergeWarps, Cases) {
  struct Case {
    const char* name;
    std::string game;  // empty: the game has no sector file
    std::string file;
    std::string expected;
  } cases[] = {
      {"into a game without a sector file", "",
       // A warp file: the sector, a blank and the 32-character record.
       lines({"   3    4    9                       ", "   9    3                            ",
              "1500    1                            "}),
       lines({"   3    4    9", "   9    3"})},
      {"12 40 merged with 40 77", lines({"   5   12   40"}), lines({"   5   40   77"}),
       lines({"   5   12   40   77"})},
      {"123 is not part of 1234", lines({"   5 1234"}), lines({"   5  123"}), lines({"   5 1234  123"})},
      {"a listed sector without warps gets them from the first column", lines({"   5", "   6 "}),
       lines({"   5   12   40", "   6    7"}), lines({"   5   12   40", "   6    7"})},
      {"a new sector brings its port code along", lines({"   5   12"}),
       lines({"   8    5                          P3", "   5   12                          P3"}),
       lines({"   5   12", "   8    5                          P3"})},
      {"no sector number and no sector line", lines({"   5   12"}),
       lines({"Computer command", "", "   0    7", "  -5    7", "abcd   99", "   5"}),
       lines({"   5   12"})},
      {"more than six warps run into the port code", lines({"   5    1    2    3    4    5    6"}),
       lines({"   5    7"}), lines({"   5    1    2    3    4    5    6"})},
      {"an unfinished last line is not read", lines({"   5   12"}), lines({"   5   13"}) + "   6    1",
       lines({"   5   12   13"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    if (!c.game.empty()) g.r.dir.write("GAME.SCT", c.game);
    g.r.dir.write("OTHER.WRP", c.file);
    g.merge("other.wrp");
    EXPECT_EQ(g.sct(), c.expected);
    EXPECT_EQ(files_in(g.r.dir), (std::set<std::string>{"GAME.SCT", "OTHER.WRP"}));
  }
}

// The same file merged twice (with the data menu's reload in between, as in
// the program) leaves the sector file as the first merge wrote it, for a
// game listing with trailing blanks and for a warp file.
TEST(MergeWarps, SameFileTwiceChangesNothing) {
  for (const std::string& file :
       {lines({"   1    2    3", "   2    1  ", "   3    1    2    4", "   4    3"}),
        lines({"   1    2    3" + std::string(23, ' '), "   2    1" + std::string(28, ' ')})}) {
    Game g;
    g.r.dir.write("GAME.SCT", lines({"   1    2", "   7    8"}));
    g.r.dir.write("X.SCT", file);
    g.merge("X.SCT");
    g.reload();
    const std::string once = g.sct();
    const std::string table = g.r.st->universe.block();
    g.merge("X.SCT");
    EXPECT_EQ(g.sct(), once);
    g.reload();
    EXPECT_EQ(g.r.st->universe.block(), table);
  }
}

// A merge into a game that has not been loaded saves the busted flags and
// loads first; the sector file written holds both files' sectors.
TEST(MergeWarps, LoadsTheGameFirst) {
  Game g;
  State& st = *g.r.st;
  g.r.dir.write("GAME.SCT", lines({"   1    2"}));
  st.game.busted.assign(1001, 0);
  st.game.busted[33] = 1;
  g.r.dir.write("X.WRP", lines({"   2    1"}));
  g.merge("X.WRP");
  // Sector 1 was untouched: its record goes out with the "P0" it loaded with.
  EXPECT_EQ(g.sct(), lines({"   1    2                          P0", "   2    1"}));
  EXPECT_NE(g.r.dir.read("GAME.DAT").find("        33"), std::string::npos);
  EXPECT_EQ(st.game.busted[33], 1);
  EXPECT_TRUE(st.universe.database_loaded);
}

TEST(MergePorts, OrderedMergeKeepsTheGamesLines) {
  Game g;
  g.r.dir.write("GAME.PRT", fixture("game.prt"));
  g.r.dir.write("OTHER.PRT", fixture("other.prt"));
  g.merge("Other.Prt");
  EXPECT_EQ(g.r.dir.read("GAME.PRT"), fixture("merged.prt"));
  EXPECT_EQ(files_in(g.r.dir), (std::set<std::string>{"GAME.PRT", "OTHER.PRT"}));
}

TEST(MergePorts, Cases) {
  const std::string p2 = "   2 -  2020 100%   1340  92%-  2660 100%";
  const std::string p15 = "  15    1100  70%-   800  60%    900  55%";
  const std::string q15 = "  15 -  9999  99%-  9999  99%-  9999  99%";
  const std::string p30 = "  30    1100  70%-   800  60%    900  55%";
  struct Case {
    const char* name;
    std::string game;  // "-": no port file
    std::string file;
    std::string expected;  // the game's port file afterwards
    bool corrupted;
  } cases[] = {
      {"both hold 15", lines({p2, p15}), lines({q15, p30}), lines({p2, p15, p30}), false},
      {"the other file's sectors first", lines({p30}) , lines({p2, p15}), lines({p2, p15, p30}), false},
      {"no port file: a copy, the last line given its line end", "-", lines({"hdr", p2}) + p15,
       lines({"hdr", p2, p15}), false},
      {"a game file with nothing after its port line", p2, lines({p15}), p2, true},
      {"a file to merge without port lines", lines({p2}), lines({"Commerce report", ""}), lines({p2}),
       true},
      {"a file to merge ending in its port line", lines({p2}), "hdr\r\n" + p15, lines({p2}), true},
      {"an empty file to merge", lines({p2}), "", lines({p2}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    if (c.game != "-") g.r.dir.write("GAME.PRT", c.game);
    g.r.dir.write("X.PRT", c.file);
    g.merge("X.PRT");
    EXPECT_EQ(g.r.dir.read("GAME.PRT"), c.expected);
    // The message comes with its attention tune.
    EXPECT_EQ(!g.r.plat->played().empty(), c.corrupted);
    EXPECT_EQ(files_in(g.r.dir), (std::set<std::string>{"GAME.PRT", "X.PRT"}));
  }
}

// Only the three extensions do anything; a name without one is told so.
TEST(MergeFile, Extensions) {
  struct Case {
    const char* file;
    bool message;
  } cases[] = {{"NOTES.TXT", false}, {"NOTES", true}, {"NOTES.SC", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Game g;
    g.r.dir.write("GAME.SCT", lines({"   1    2"}));
    g.r.dir.write("GAME.PRT", lines({"   2 -"}));
    g.r.dir.write(c.file, lines({"   1    5", "   2 -  2020"}));
    g.merge(c.file);
    EXPECT_EQ(g.sct(), lines({"   1    2"}));
    EXPECT_EQ(g.r.dir.read("GAME.PRT"), lines({"   2 -"}));
    EXPECT_EQ(!g.r.plat->played().empty(), c.message);
    EXPECT_FALSE(g.r.st->universe.database_loaded);
  }
}

// The extension is the file name's, not the path's: a dot in a folder's
// name or a leading "./" does not hide it. Names reach only the game
// directory, so the file merged is the one of that name there.
TEST(MergeFile, TheExtensionIsTheFileNamesWhateverThePath) {
  for (const char* typed : {"./Y.SCT", "v1.2/Y.SCT", "v1.2\\Y.SCT", "../x.y/y.sct"}) {
    SCOPED_TRACE(typed);
    Game g;
    g.r.dir.write("GAME.SCT", lines({"   1    2"}));
    g.r.dir.write("Y.SCT", lines({"   1    5"}));
    g.merge(typed);
    EXPECT_EQ(g.sct(), lines({"   1    2    5"}));
    EXPECT_TRUE(g.r.plat->played().empty()) << "no message";
  }
}

// The game's sector file is rewritten in place of the old one only when the
// new one was written whole. Run with an ordinary user's permissions, so
// that the directory binds root too.
TEST(MergeFile, UnwritableDirectoryLeavesTheOldFiles) {
  Game g;
  g.r.dir.write("GAME.SCT", lines({"   1    2"}));
  g.r.dir.write("GAME.PRT", lines({"   2 -", "   3 -"}));
  g.r.dir.write("X.SCT", lines({"   1    7"}));
  g.r.dir.write("X.PRT", lines({"   1 -", "   4 -"}));
  namespace fs = std::filesystem;
  const UserRun run = run_as_ordinary_user(g.r.dir.path(), [&] {
    fs::permissions(g.r.dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    g.merge("X.SCT");
    g.merge("X.PRT");
  });
  fs::permissions(g.r.dir.path(), fs::perms::owner_all);
  if (run.outcome == UserRun::Outcome::kUnavailable) GTEST_SKIP() << run.detail;
  ASSERT_EQ(run.outcome, UserRun::Outcome::kRan) << run.detail;
  EXPECT_EQ(g.sct(), lines({"   1    2"}));
  EXPECT_EQ(g.r.dir.read("GAME.PRT"), lines({"   2 -", "   3 -"}));
  EXPECT_EQ(files_in(g.r.dir), (std::set<std::string>{"GAME.SCT", "GAME.PRT", "X.SCT", "X.PRT"}));
}

}  // namespace
}  // namespace orv::test
