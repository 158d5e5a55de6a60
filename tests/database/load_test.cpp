// Loading the universe from the sector file, the port file and the scan
// report: the table of edge cases over small files, the explored percent,
// the progress bar and the abort for a sector file too big for the
// universe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "app/app.h"
#include "database/database.h"
#include "app/state.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using namespace std::string_literals;
using database::load_database;
using database::Universe;

// Opens the list that names the StarDock and the Class 0 sectors. In the cases below a line of
// three dashes is enough to close it.
constexpr const char* kFoundHeading = "** You Found These Planets And Ports:";
// Sector numbers under this heading become busted flags, but only when the heading is met outside
// an open found list.
constexpr const char* kBustedHeading = "** You Have Been Busted At These Ports:";

std::string dashes() { return std::string(78, '-'); }

// Joins lines, each ended by CR LF.
std::string lines(std::initializer_list<std::string> ls) {
  std::string out;
  // The last line gets its CR LF as well. The loader skips a line without one, so a file built
  // here is read to its end.
  for (const std::string& l : ls) out += l + "\r\n";
  return out;
}

// A port line: sector, then the three cells with their first column "-"
// (buys) or blank (sells), in the game's 12-column cells.
std::string port_line(int sector, char fuel, char org, char equ) {
  // After the sector and one blank, the fuel cell's first character falls in column 6, and the
  // other two in columns 18 and 30. These are the places that decide a port's class.
  std::string l = database::sector_text(sector) + " ";
  for (char c : {fuel, org, equ}) {
    std::string cell(1, c);
    // One character and these eleven make the 12-column cell. The amounts are the same for every
    // port, so only the first characters tell ports apart.
    cell += "  1200  85%";
    l += cell;
  }
  return l;
}

// Returns the flagged indexes, which are sector numbers. A set lets a test compare the whole list
// at once, so a flag too many fails just like a missing one.
std::set<int> flags(const State& st) {
  std::set<int> out;
  for (std::size_t s = 0; s < st.game.busted.size(); ++s)
    if (st.game.busted[s] != 0) out.insert(static_cast<int>(s));
  return out;
}

// Sectors whose record has a port code.
std::set<int> ports(const Universe& u) {
  std::set<int> out;
  // Sectors count from 1 and size() is itself a valid sector. Two blanks in the record's last two
  // columns mean no port.
  for (int s = 1; s <= u.size(); ++s)
    if (u.port_code(s) != "  ") out.insert(s);
  return out;
}

// These are the contents of the files, not their names. An empty string would still create an
// empty file, which is a different case from a file left out.
struct Files {
  std::string sct, prt, dat;  // "-" leaves the file out
};

// size becomes the configured universe size, and check runs after the load with the percent that
// load_database returned.
struct Case {
  const char* name;
  int size;
  Files files;
  std::function<void(const State&, int percent)> check;
};

// Each row gives the file contents and the state expected after one load. The loop below the table
// writes the files, loads and calls the row's check.
TEST(LoadDatabase, EdgeCases) {
  const Case cases[] = {
      {"two sector lines", 1000, {lines({"   1    2    3", "   2    1"}), "-", "-"},
       [](const State& st, int percent) {
         const Universe& u = st.universe;
         EXPECT_TRUE(u.database_loaded);
         EXPECT_EQ(u.size(), 1000);
         EXPECT_EQ(u.warp(1, 1), 2);
         EXPECT_EQ(u.warp(1, 2), 3);
         EXPECT_EQ(u.warp(1, 3), 0);
         EXPECT_EQ(u.warp(2, 1), 1);
         // A record is 32 characters: six warps of five columns each, then two for the port code.
         // Sector 1 has P0 here although there is no port file.
         EXPECT_EQ(u.record(1), "   2    3                     P0");
         EXPECT_EQ(u.record(2), "   1                            ");
         EXPECT_TRUE(u.explored(1));
         EXPECT_TRUE(u.explored(2));
         // An unlisted sector holds 0 as its first warp.
         for (int s = 3; s <= 1000; ++s) ASSERT_EQ(u.record(s).substr(0, 4), "   0") << s;
         EXPECT_EQ(percent, 0);  // 0.2 %
       }},
      {"a repeated sector: the later line wins and counts once", 1000,
       {lines({"   5    6    7", "   5    8", "   6    5"}), "-", "-"},
       [](const State& st, int percent) {
         // The later line replaces the record and does not add to it: warps 6 and 7 are gone and
         // only 8 is left.
         EXPECT_EQ(st.universe.record(5), "   8                            ");
         EXPECT_EQ(percent, 0);
       }},
      {"a long warp text keeps 30 characters", 1000,
       {lines({"   9    1    2    3    4    5    6    7    8 P4"}), "-", "-"},
       [](const State& st, int) {
         // Thirty characters hold six warps, so 7 and 8 are cut off, and the P4 after them with
         // them.
         EXPECT_EQ(st.universe.warp_text(9), "   1    2    3    4    5    6 ");
         EXPECT_EQ(st.universe.port_code(9), "  ");  // never read from the sector file
       }},
      {"P6 and its removal", 1000,
       {lines({"   5    1"}), lines({port_line(5, '-', ' ', ' ')}), "-"},
       [](const State& st, int) { EXPECT_EQ(st.universe.port_code(5), "P6"); }},
      {"a later line with a letter in column 6 removes the port", 1000,
       {lines({"   5    1"}), lines({port_line(5, '-', ' ', ' '), port_line(5, 'x', ' ', ' ')}), "-"},
       [](const State& st, int) { EXPECT_EQ(st.universe.port_code(5), "  "); }},
      {"every class from the trade directions", 1000,
       {lines({"   1    2"}),
        lines({port_line(11, '-', '-', ' '), port_line(12, '-', ' ', '-'), port_line(13, ' ', '-', '-'),
               port_line(14, ' ', ' ', '-'), port_line(15, ' ', '-', ' '), port_line(16, '-', ' ', ' '),
               port_line(17, ' ', ' ', ' '), port_line(18, '-', '-', '-'), "  19 -",
               "Commerce report for: 01/01/94"}),
        "-"},
       [](const State& st, int) {
         const Universe& u = st.universe;
         // Indexed by sector minus 11. Sector 11 buys fuel and organics and sells equipment, which
         // gives P1. The line for 19 stops after its first "-", and the missing cells count as
         // blank, so it gets P6 like sector 16. The commerce heading gives no port.
         const char* expected[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P6"};
         for (int s = 11; s <= 19; ++s) EXPECT_EQ(u.port_code(s), expected[s - 11]) << s;
       }},
      {"a port on an unexplored sector", 1000,
       {lines({"   1    2"}), lines({port_line(77, ' ', '-', '-')}), "-"},
       [](const State& st, int) {
         // The port code is stored while the warps stay 0, so a port alone does not make a sector
         // explored.
         EXPECT_EQ(st.universe.record(77), "   0                          P3");
         EXPECT_TRUE(st.universe.unexplored(77));
       }},
      {"no port file and no report: only sector 1 is P0", 1000, {lines({"   2    3"}), "-", "-"},
       [](const State& st, int) { EXPECT_EQ(ports(st.universe), (std::set<int>{1})); }},
      {"Class 0 sectors and the StarDock from the found list", 1000,
       {lines({"   1    2"}), lines({port_line(300, ' ', ' ', ' ')}),
        lines({dashes(), kFoundHeading, " ",
               " 300 :Port Sol, Class 0 (Special)  :  12 - 44", " 450 :" + std::string(" Stardock, Class 9           :") + " 3 - 4",
               " 600 :Port Rylos, Class 0 (Special):  1 - 2", " 700 :Port Alpha, Class 0 (Special):  1",
               " 800 :Port Late, Class 0 (Special) :  1", "", dashes(), " 900 :Port After, Class 0 :  1"})},
       [](const State& st, int) {
         const Universe& u = st.universe;
         EXPECT_EQ(u.class0_sectors, (std::array<int, 3>{300, 600, 700}));
         // The StarDock's sector is kept as four columns of text with its leading blank. It gets
         // no port code, so 450 is not in the set of ports below.
         EXPECT_EQ(st.macro_var[16], " 450");
         // The port line for 300 replaces its P0; the fourth Class 0 line
         // and one after the found list give nothing.
         EXPECT_EQ(ports(u), (std::set<int>{1, 300, 600, 700}));
         // Three blank cells mean the port sells everything, which is P7.
         EXPECT_EQ(u.port_code(300), "P7");
         EXPECT_EQ(u.port_code(600), "P0");
       }},
      {"the busted list", 5000,
       {lines({"   1    2"}), "-",
        lines({dashes(), kBustedHeading, "", "      12      40     900", "   6000 70000 -3 0 abc 4999",
               "\t17"})},
       [](const State& st, int) {
         // 6000 and 70000 lie beyond the 5000 sectors, and -3, 0 and abc are no sectors. Each is
         // skipped without ending the line, so 4999 still counts. A tab before 17 does no harm.
         EXPECT_EQ(flags(st), (std::set<int>{12, 17, 40, 900, 4999}));
         // The vector is indexed by sector number, so 5000 sectors need 5001 entries, with index 0
         // belonging to none.
         EXPECT_EQ(st.game.busted.size(), 5001u);
       }},
      {"a found list without its closing dashes runs to the end", 1000,
       {lines({"   1    2"}), "-",
        lines({kFoundHeading, " 450 : Stardock, Class 9           : 1", kBustedHeading, "", "      12"})},
       [](const State& st, int) {
         EXPECT_EQ(st.macro_var[16], " 450");
         // With the found list still open, the busted heading is just another line in it, so 12 is
         // never flagged.
         EXPECT_TRUE(flags(st).empty());
       }},
      {"no sector file: nothing to look up, the report still read", 1000,
       {"-", lines({port_line(5, '-', '-', '-')}),
        lines({kFoundHeading, "  77 : Stardock, Class 9           : 1", "---", kBustedHeading, "", "      12"})},
       [](const State& st, int percent) {
         EXPECT_FALSE(st.universe.database_loaded);
         // The port line for sector 5 has no record to go into, and looking up a record gives an
         // empty string.
         EXPECT_EQ(st.universe.size(), 0);
         EXPECT_EQ(st.universe.record(1), "");
         EXPECT_EQ(percent, 0);
         EXPECT_EQ(st.macro_var[16], "  77");
         // The flag is set although the universe has size 0, so the range of the busted list
         // cannot come from size().
         EXPECT_EQ(flags(st), (std::set<int>{12}));
       }},
      {"an unfinished last line is not read", 1000,
       {lines({"   3    4"}) + "   4    3", lines({port_line(3, '-', '-', '-')}) + port_line(4, '-', '-', '-'), "-"},
       [](const State& st, int) {
         EXPECT_TRUE(st.universe.explored(3));
         // Sector 4 is complete in both files except for the line end, and that alone keeps out
         // its warp and its port.
         EXPECT_FALSE(st.universe.explored(4));
         EXPECT_EQ(st.universe.port_code(3), "P8");
         EXPECT_EQ(st.universe.port_code(4), "  ");
       }},
      {"binary bytes, odd line ends and prompts are passed over", 1000,
       {"Computer command [TL=00:00:00]:[1] (?=Help)? I\r\n\r\n   7\x01\xff\0   8\r\n"s +
            "  -5    1\r\n\n\r\x1a",
        std::string("\0\0\0\0\0\r\n", 7) + "   7", "-"},
       [](const State& st, int) {
         EXPECT_TRUE(st.universe.explored(7));
         // Column 5 separates the sector from its record, so the \x01 there is dropped and the
         // record starts at \xff. The explicit length keeps the NUL, which would otherwise end the
         // expected string.
         EXPECT_EQ(st.universe.record(7).substr(0, 3), std::string("\xff\0 ", 3));
         EXPECT_EQ(ports(st.universe), (std::set<int>{1}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case keeps files and state from one row out of the next.
    Rig r;
    State& st = *r.st;
    st.game_name = "GAME";
    st.settings.universe_size = c.size;
    st.macro_var[16] = "kept";
    if (c.files.sct != "-") r.dir.write("GAME.SCT", c.files.sct);
    if (c.files.prt != "-") r.dir.write("game.prt", c.files.prt);  // any case finds it
    if (c.files.dat != "-") r.dir.write("GAME.DAT", c.files.dat);
    const int percent = load_database(st.database_parts, st.game_name, st.panel.split());
    // The percent is both returned and stored in the universe, and the two must agree, also when
    // there is no sector file.
    EXPECT_EQ(st.universe.explored_percent, percent);
    c.check(st, percent);
  }
}

TEST(LoadDatabase, StardockKeptWhenTheReportNamesNone) {
  Rig r;
  r.st->game_name = "GAME";
  r.st->macro_var[16] = " 123";
  r.dir.write("GAME.SCT", lines({"   1    2"}));
  // The report has a found list but no StarDock in it, so the old macro_var[16] must survive while
  // the Class 0 sector is still taken from the same list.
  r.dir.write("GAME.DAT", lines({kFoundHeading, "  44 :Port Sol, Class 0 (Special)  : 1", "---"}));
  load_database(r.st->database_parts, r.st->game_name, r.st->panel.split());
  EXPECT_EQ(r.st->macro_var[16], " 123");
  EXPECT_EQ(r.st->universe.class0_sectors[0], 44);
}

// Explored share in whole percent; halves go to the even neighbour, and a
// listing of every sector twice is still 100 %.
TEST(LoadDatabase, ExploredPercent) {
  // Of 1000 sectors, 15 are 1.5 % and 25 are 2.5 %, and both give 2; 35 are 3.5 % and give 4. 994
  // gives 99, and 995, at 99.5 %, gives 100.
  struct Count {
    int sectors;
    int times;
    int size;
    int percent;
  } counts[] = {{5, 1, 1000, 0},  {15, 1, 1000, 2},  {25, 1, 1000, 2},   {35, 1, 1000, 4},
                {994, 1, 1000, 99}, {995, 1, 1000, 100}, {1000, 2, 1000, 100}, {7500, 1, 5000, 0}};
  for (const Count& c : counts) {
    SCOPED_TRACE(testing::Message() << c.sectors << " sectors of " << c.size);
    Rig r;
    r.st->game_name = "G";
    r.st->settings.universe_size = c.size;
    std::string sct;
    for (int t = 0; t < c.times; ++t)
      for (int s = 1; s <= c.sectors; ++s) sct += database::sector_text(s) + "    1\r\n";
    r.dir.write("G.SCT", sct);
    // Stays 0 when the load throws: 7500 sectors in a universe of 5000 stop it at sector 5001,
    // before a value is returned.
    int percent = 0;
    try {
      percent = load_database(r.st->database_parts, r.st->game_name, r.st->panel.split());
    } catch (const platform::ProgramExit&) {
    }
    EXPECT_EQ(percent, c.percent);
  }
}

// The bar advances by the length of the lines read against the file's
// length / 81, at most one column per line and never past 83 columns.
TEST(LoadProgressBar, ColumnsFollowTheBytesRead) {
  // Line ends are not counted: four lines of 9 make 36 bytes, so 3 columns at 10 bytes each. The
  // 500-byte line is worth 50 columns but moves the bar by one. In the last run 200 lines could
  // each add a column, and the bar stops at 83.
  struct Run {
    std::int64_t length;
    std::vector<std::string> lines;
    int columns;
  } runs[] = {
      {810, {"123456789", "123456789", "123456789", "123456789"}, 3},  // 10 bytes a column
      {810, {std::string(500, 'x')}, 1},
      {50, {"ab", "", "cd", ""}, 2},  // a short file: one per non-empty line
      {100, std::vector<std::string>(200, "xx"), 83},
  };
  for (const Run& run : runs) {
    Rig r;
    database::LoadProgressBar bar(&r.st->ega, r.plat.get());
    bar.start(run.length);
    for (const std::string& l : run.lines) bar.advance(l);
    EXPECT_EQ(bar.columns(), run.columns) << run.length;
    for (int x = 185; x < 185 + run.columns; ++x) ASSERT_EQ(r.st->ega.pixel(x, 217), 12) << x;
    EXPECT_NE(r.st->ega.pixel(185 + run.columns, 217), 12);
    // The full bar covers x 185 to 267, so 268 is the first pixel past it and must stay untouched
    // in every run.
    EXPECT_NE(r.st->ega.pixel(268, 217), 12);
    bar.finish();
    // finish() leaves colour 3 across the full width, however far the bar had come, and sets the
    // column count back to 0.
    for (int x = 185; x <= 267; ++x) ASSERT_EQ(r.st->ega.pixel(x, 212), 3) << x;
    EXPECT_EQ(bar.columns(), 0);
  }
}

// The bar belongs to the control panel: the full layout leaves the panel's
// place alone.
TEST(LoadDatabase, BarOnlyInTheSplitLayout) {
  for (int rows : {kSplitRows, kFullRows}) {
    Rig r;
    r.st->game_name = "G";
    r.st->panel.terminal_rows = rows;
    // Paints the bar's place and a margin around it in colour 5 beforehand, so that anything drawn
    // there shows.
    r.st->ega.fill_rect(180, 205, 270, 225, 5);
    r.dir.write("G.SCT", lines({"   1    2", "   2    1"}));
    r.dir.write("G.PRT", lines({port_line(2, '-', '-', '-')}));
    load_database(r.st->database_parts, r.st->game_name, r.st->panel.split());
    // 3 is the colour a finished bar leaves behind; 5 is the test's own paint, still there in the
    // full layout.
    EXPECT_EQ(r.st->ega.pixel(200, 215), rows == kSplitRows ? 3 : 5);
    EXPECT_EQ(r.st->ega.pixel(300, 340), 9);  // the message line is cleared
  }
}

TEST(LoadDatabase, ReloadReplacesEverything) {
  Rig r;
  State& st = *r.st;
  st.game_name = "G";
  r.dir.write("G.SCT", lines({"   3    4"}));
  r.dir.write("G.DAT", lines({kBustedHeading, "", "      12"}));
  load_database(st.database_parts, st.game_name, st.panel.split());
  // This flag comes from no file. The reload must clear it along with the 12 read from the first
  // report.
  st.game.busted[20] = 1;
  r.dir.write("G.SCT", lines({"   4    3"}));
  // Without a report the busted flags must end up empty, not keep their old values.
  std::remove((r.dir.path() + "/G.DAT").c_str());
  load_database(st.database_parts, st.game_name, st.panel.split());
  EXPECT_FALSE(st.universe.explored(3));
  EXPECT_TRUE(st.universe.explored(4));
  EXPECT_TRUE(flags(st).empty());
}

// A sector beyond the universe: with the hook set the load stops and
// reports nothing loaded; the real path ends the process.
TEST(LoadDatabase, SectorBeyondTheUniverseStopsTheLoad) {
  Rig r;
  State& st = *r.st;
  st.game_name = "G";
  st.settings.universe_size = 1000;
  // The line that is too big stands between two good ones, so sector 1 has already been read when
  // the load stops.
  r.dir.write("G.SCT", lines({"   1    2", "1200    1", "   2    1"}));
  try {
    load_database(st.database_parts, st.game_name, st.panel.split());
    ADD_FAILURE() << "the load went on";
  } catch (const platform::ProgramExit& how) {
    EXPECT_EQ(how.status, 1);
    EXPECT_FALSE(how.save_files);
    EXPECT_EQ(how.notice, database::kUniverseSizeNotice);
  }
  // Nothing of the sector read before the stop may remain: the universe is back to size 0.
  EXPECT_FALSE(st.universe.database_loaded);
  EXPECT_EQ(st.universe.size(), 0);
  // At the limit itself nothing stops.
  r.dir.write("G.SCT", lines({"1000    1"}));
  // The limit is inclusive, and the same state can be loaded again after an aborted load.
  EXPECT_NO_THROW(load_database(st.database_parts, st.game_name, st.panel.split()));
  EXPECT_TRUE(st.universe.explored(1000));
}

// A link that says so on the error stream when it is released.
class ReportingLink final : public platform::Link {
 public:
  bool open(const platform::LinkSettings&, std::string&) override { return true; }
  // A death test matches what the child process writes to standard error, so this text is how the
  // parent learns that the link was closed.
  void close() override { std::fputs("[link closed]\n", stderr); }
  int waiting() override { return 0; }
  int read() override { return 0; }
  void send(std::string_view) override {}
  int carrier_lost() override { return 0; }
};

TEST(LoadDatabaseDeathTest, SectorBeyondTheUniverseEndsTheProgram) {
  // In this style the child runs the test again from its start instead of continuing from a fork,
  // so the setup below is carried out in both processes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Rig r;
  State& st = *r.st;
  st.game_name = "G";
  st.settings.universe_size = 1000;
  r.plat->set_link(std::make_unique<ReportingLink>());
  r.dir.write("G.SCT", lines({"   1    2", "1200    1"}));
  // The text-mode notice goes to standard output; send it where the death
  // test can see it.
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        try {
          // If this returned normally, the block would end without an exit and the death test
          // would fail.
          load_database(st.database_parts, st.game_name, st.panel.split());
        } catch (const platform::ProgramExit& how) {
          // finish() gives the exit status, expected to be 1. The pattern also fixes the order:
          // the link is closed before the notice is printed.
          std::exit(app::finish(st, how));
        }
      },
      testing::ExitedWithCode(1),
      "\\[link closed\\]\n(.|\n)*Program aborted! You have specified an incorrect number\n"
      "of sectors for this universe\\. Use Configuration Menu to\n"
      "specify the correct amount\\.\n");
}

}  // namespace
}  // namespace orv::test
