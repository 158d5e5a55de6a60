// Writing the busted-port flags into the scan report and reading them back
// with the database load: what was set comes back exactly, and the rest of
// the report is left byte for byte as it was.
#include <gtest/gtest.h>

#include <set>

#include "database/database.h"
#include "reports/scan_report.h"
#include "app/state.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using reports::save_busted_ports;

std::string read_fixture(const std::string& name) {
  ScratchDir d;
  std::filesystem::copy_file(fixture_path("database/" + name), d.path() + "/f");
  return d.read("f");
}

void set_flags(State& st, const std::set<int>& sectors) {
  st.game.busted.assign(static_cast<std::size_t>(st.settings.universe_size) + 1, 0);
  for (int s : sectors) st.game.busted[static_cast<std::size_t>(s)] = 1;
}

std::set<int> flags(const State& st) {
  std::set<int> out;
  for (std::size_t s = 0; s < st.game.busted.size(); ++s)
    if (st.game.busted[s] != 0) out.insert(static_cast<int>(s));
  return out;
}

TEST(BustedLines, ThreeToALineInTheirColumns) {
  std::vector<int> busted(1001, 0);
  for (int s : {1000, 3, 12, 40, 900, 999, 1}) busted[static_cast<std::size_t>(s)] = 1;
  const std::vector<std::string> expected = {"         1         3        12",
                                             "        40       900       999", "      1000"};
  EXPECT_EQ(reports::busted_lines(busted, 1000), expected);
  // Flags beyond the universe size are not written.
  EXPECT_EQ(reports::busted_lines(busted, 999).size(), 2u);
  EXPECT_TRUE(reports::busted_lines({}, 1000).empty());
}

const std::string kSector = "   1    2\r\n";

// Save, then load: exactly the flags that were set, for a game without a
// report, with a full report that has an old busted section, and with one
// that has none.
TEST(SaveBustedPorts, RoundTripKeepsTheOtherSections) {
  const std::string full = read_fixture("report.dat");
  const std::string bare = read_fixture("report_no_busted.dat");
  const std::string heading = "** You Have Been Busted At These Ports:\r\n";
  const std::size_t cut = full.find(heading) + heading.size();
  ASSERT_NE(full.find(heading), std::string::npos);
  ASSERT_EQ(bare.find(heading), std::string::npos);

  struct Case {
    const char* name;
    std::string report;  // empty: no report file
    std::string kept;    // what must stand before the new busted lines
  } cases[] = {
      {"no report", "", heading},
      {"report with a busted section", full, full.substr(0, cut)},
      {"report without one", bare, bare + heading},
  };
  const std::set<int> wanted = {2, 12, 455, 999, 1000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    State& st = *r.st;
    st.game_name = "GAME";
    r.dir.write("GAME.SCT", kSector);
    if (!c.report.empty()) r.dir.write("GAME.DAT", c.report);
    set_flags(st, wanted);
    save_busted_ports(st.ui, st.game_name, st.game.busted, st.settings.universe_size);
    EXPECT_EQ(r.dir.read("GAME.DAT"),
              c.kept + "\r\n         2        12       455\r\n       999      1000\r\n");
    st.game.busted.assign(1001, 1);
    database::load_database(st.database_parts, st.game_name, st.panel.split());
    EXPECT_EQ(flags(st), wanted);
    if (c.report == full) {
      EXPECT_EQ(st.universe.class0_sectors, (std::array<int, 3>{1, 455, 0}));
      EXPECT_EQ(st.macro_var[16], "  88");
      EXPECT_EQ(st.universe.port_code(455), "P0");
    }
    // Saving what was loaded changes nothing.
    const std::string once = r.dir.read("GAME.DAT");
    save_busted_ports(st.ui, st.game_name, st.game.busted, st.settings.universe_size);
    EXPECT_EQ(r.dir.read("GAME.DAT"), once);
  }
}

TEST(SaveBustedPorts, NoFlagsWritesNothing) {
  Rig r;
  r.st->game_name = "GAME";
  set_flags(*r.st, {});
  save_busted_ports(r.st->ui, r.st->game_name, r.st->game.busted, r.st->settings.universe_size);
  EXPECT_FALSE(r.dir.exists("GAME.DAT"));
  r.dir.write("GAME.DAT", "keep me");
  save_busted_ports(r.st->ui, r.st->game_name, r.st->game.busted, r.st->settings.universe_size);
  EXPECT_EQ(r.dir.read("GAME.DAT"), "keep me");
}

// A last report line without a line end is kept (and given one); a line
// feed alone still ends a line; the report's name in any case is the one
// rewritten; nothing is left beside it.
TEST(SaveBustedPorts, OddReportEndings) {
  Rig r;
  State& st = *r.st;
  st.game_name = "GAME";
  r.dir.write("game.dat", "first\r\nsecond\nlast");
  set_flags(st, {7});
  save_busted_ports(st.ui, st.game_name, st.game.busted, st.settings.universe_size);
  EXPECT_EQ(r.dir.read("game.dat"),
            "first\r\nsecond\r\nlast\r\n** You Have Been Busted At These Ports:\r\n\r\n         7\r\n");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(r.dir.path())) ++files;
  EXPECT_EQ(files, 1u);
}

// A report whose found list never closes would hide a busted section
// added after it; the save closes the list so the flags come back. A line
// inside the found list that merely ends like the busted heading is no
// heading.
TEST(SaveBustedPorts, FoundListLeftOpen) {
  for (const std::string report :
       {"** You Found These Planets And Ports:\r\n 450 : Stardock, Class 9           : 1\r\n",
        "** You Found These Planets And Ports:\r\n  12 : Port Far, Class 0 Free Ports:\r\n"
        "---\r\nrest\r\n"}) {
    Rig r;
    State& st = *r.st;
    st.game_name = "GAME";
    r.dir.write("GAME.SCT", kSector);
    r.dir.write("GAME.DAT", report);
    set_flags(st, {7, 8});
    save_busted_ports(st.ui, st.game_name, st.game.busted, st.settings.universe_size);
    EXPECT_EQ(r.dir.read("GAME.DAT").substr(0, report.size()), report);
    database::load_database(st.database_parts, st.game_name, st.panel.split());
    EXPECT_EQ(flags(st), (std::set<int>{7, 8}));
  }
}

// A universe size set too small for the moment (1000 where the game has
// 5000 sectors) must not lose the busted ports above it: a save keeps
// them, and they come back once the size is set right again.
TEST(SaveBustedPorts, PortsAboveTheUniverseSizeSurviveASmallerSize) {
  Rig r;
  State& st = *r.st;
  st.game_name = "GAME";
  const std::string heading = "** You Have Been Busted At These Ports:\r\n";
  r.dir.write("GAME.DAT", "** Other Notes\r\n" + heading + "\r\n        12      2500      4999\r\n");
  st.settings.universe_size = 1000;
  set_flags(st, {});
  database::read_scan_report_marks(st.database_parts, st.game_name);
  EXPECT_EQ(flags(st), (std::set<int>{12}));
  st.game.busted[7] = 1;  // busted in this run
  save_busted_ports(st.ui, st.game_name, st.game.busted, st.settings.universe_size);
  EXPECT_EQ(r.dir.read("GAME.DAT"),
            "** Other Notes\r\n" + heading + "\r\n         7        12      2500\r\n      4999\r\n");
  // Saved again at the small size, nothing changes.
  save_busted_ports(st.ui, st.game_name, st.game.busted, st.settings.universe_size);
  EXPECT_EQ(r.dir.read("GAME.DAT"),
            "** Other Notes\r\n" + heading + "\r\n         7        12      2500\r\n      4999\r\n");
  st.settings.universe_size = 5000;
  set_flags(st, {});
  database::read_scan_report_marks(st.database_parts, st.game_name);
  EXPECT_EQ(flags(st), (std::set<int>{7, 12, 2500, 4999}));
}

}  // namespace
}  // namespace orv::test
