// The paired-ports report: which pairs each type finds and in what order,
// the marking at the percentage boundaries, the layout of the lines, and
// the .BST file of each type against its hand-checked copy.
#include "reports/paired_ports.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "report_rig.h"

namespace orv::test {
namespace {

using reports::PairType;
using Lines = std::vector<std::string>;


// A port line of the game's report: the sector, then per product the
// direction, quantity and percentage in 12 columns.
std::string port_line(int sector, std::string_view pattern, int ore, int organics, int equipment) {
  std::string line = database::sector_text(sector) + " ";
  const int percent[] = {ore, organics, equipment};
  for (int k = 0; k < 3; ++k) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "%c%5d %3d%% ", pattern[static_cast<std::size_t>(k)] == 'B' ? '-' : ' ', 1000,
                  percent[k]);
    line += cell;
  }
  return line;
}

TEST(PairedPorts, PairsFoundByTypeInReportOrder) {
  // 10 (class 2) and 20 (class 5) warp both ways; 30 (class 2) warps to
  // 40 (class 5) without a warp back; 50 (class 4) pairs with 60 (class 1)
  // and comes after every pair of list B; 70 (class 3) next to 10.
  const database::Universe u = table(1000, {{10, '2', {20, 70}},
                                            {20, '5', {10, 50}},
                                            {30, '2', {40}},
                                            {40, '5', {1}},
                                            {50, '4', {60, 20}},
                                            {60, '1', {50, 10}},
                                            {70, '3', {10}}});
  struct Case {
    PairType type;
    Lines pairs;
  } cases[] = {
      {PairType::organics_equipment, {"  10 <>   60 ", "  10 <>   20 ", "  50 <>   60 ", "  50 <>   20 "}},
      {PairType::ore_equipment, {"  50 <>   60 "}},
      // 70 (class 3, list A) warps to 10 (class 2, list B).
      {PairType::ore_organics, {"  10 <>   70 ", "  10 <>   20 "}},
      // Class 2 with a class 3 neighbour (list C), never class 3 with class 2.
      {PairType::buy_equipment, {"  10 <>   70 "}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reports::find_port_pairs(u, c.type), c.pairs) << "type " << static_cast<int>(c.type);
}

TEST(PairedPorts, ListsHoldATenthOfTheUniverseAndPairsHalfOfThat) {
  // 100 sectors: class lists of 10, a pair list of 5. Twelve class 2 ports
  // all next to one class 1 port: only the first ten are listed, five paired.
  std::vector<Sector> sectors{{1, '1', {}}};
  for (int s = 2; s <= 13; ++s) {
    sectors.push_back({s, '2', {1}});
    sectors[0].warps.push_back(s);
  }
  sectors[0].warps.resize(6);
  const database::Universe u = table(100, sectors);
  const Lines pairs = reports::find_port_pairs(u, PairType::organics_equipment);
  EXPECT_EQ(pairs, (Lines{"   2 <>    1 ", "   3 <>    1 ", "   4 <>    1 ", "   5 <>    1 ", "   6 <>    1 "}));
}

TEST(PairedPorts, MarkingAtThePercentageBoundaries) {
  struct Case {
    PairType type;
    int ore, organics, equipment;
    bool marked;
  } cases[] = {
      {PairType::organics_equipment, 0, 93, 93, true},    {PairType::organics_equipment, 100, 92, 100, false},
      {PairType::organics_equipment, 100, 100, 92, false}, {PairType::organics_equipment, 0, 100, 100, true},
      {PairType::ore_equipment, 93, 0, 100, true},         {PairType::ore_equipment, 92, 100, 100, false},
      {PairType::ore_organics, 100, 93, 0, true},          {PairType::ore_organics, 93, 9, 100, false},
      {PairType::buy_equipment, 0, 0, 99, true},           {PairType::buy_equipment, 100, 100, 98, false},
  };
  for (const Case& c : cases) {
    const Lines port_file = {"header", port_line(12, "BSB", c.ore, c.organics, c.equipment),
                             port_line(34, "BSB", 0, 0, 0), ""};
    const std::vector<std::string> percentages = reports::port_percentages(port_file, 1000);
    const Lines pairs = {"  12 <>   34 ", "  34 <>   12 ", "  34 <>   56 "};
    const Lines expected = c.marked ? Lines{"*   12 <>   34 ", "  34 <>   12 *", "  34 <>   56 "}
                                    : Lines{"  12 <>   34 ", "  34 <>   12 ", "  34 <>   56 "};
    EXPECT_EQ(reports::mark_pairs(pairs, c.type, percentages), expected)
        << "type " << static_cast<int>(c.type) << " " << c.ore << "/" << c.organics << "/" << c.equipment;
  }
}

TEST(PairedPorts, PortLinesFromTheFirstSectorLineOnAndNotTheReadersLast) {
  const std::string p12 = port_line(12, "BSB", 95, 95, 95);
  const Lines file = {"   5 short line", "prompt", p12, "9999 too far", "  -3 negative",
                      port_line(40, "BSB", 99, 99, 99)};
  const std::vector<std::string> got = reports::port_percentages(file, 1000);
  EXPECT_EQ(got[5], "   5 short line") << "the first line with a sector number begins the ports";
  EXPECT_EQ(got[12], p12.substr(p12.size() - 29));
  EXPECT_EQ(got[40], "") << "the line returned with the end of the file is not used";
  EXPECT_EQ(got.size(), 1001u);
}

TEST(PairedPorts, LinesTwoToALineWithTheStarsInTheBlanks) {
  const Lines lines = reports::paired_ports_lines(
      "01-02-2028", PairType::buy_equipment, Lines{"  10 <>   20 ", "*   10 <>   20 *", "  30 <>   40 *", "*   50 <>   60 ", "  70 <>   80 "});
  EXPECT_EQ(lines, (Lines{"01-02-2028    Both Ports BUY Equipment",
                          "Paired-Ports Listing  (* = those at or near max quantity)", " ",
                          "       10 <>   20      *   10 <>   20 *", "       30 <>   40 *    *   50 <>   60 ",
                          "       70 <>   80  "}));
}

// The whole report run from the menu: the pair type typed, the .BST file
// written (checked byte for byte but for its date), the table reloaded.
TEST(PairedPorts, FileOfEachTypeAsTheHandCheckedCopy) {
  for (int type = 1; type <= 4; ++type) {
    ReportRig r;
    r.copy("pairs.sct", "GAME.SCT");
    r.copy("pairs.prt", "GAME.PRT");
    r.load();
    r.rig.plat->push_text("x9" + std::to_string(type));
    const std::int64_t before_ms = r.rig.plat->now_ms();
    reports::paired_ports(r.parts());
    const std::string expected =
        with_date(fixture_bytes("pairs_type" + std::to_string(type) + ".bst"), r.rig.plat->date_text());
    EXPECT_EQ(r.rig.dir.read("GAME.BST"), expected) << "type " << type;
    EXPECT_GE(r.rig.plat->now_ms() - before_ms, 4000) << "the notice stays up 4 seconds";
    EXPECT_TRUE(r.st().universe.database_loaded);
    EXPECT_EQ(r.st().universe.port_code(10), "P2");
  }
}

TEST(PairedPorts, NothingWrittenWithoutPairsOrPortFile) {
  ReportRig r;
  r.copy("pairs.sct", "GAME.SCT");
  r.copy("pairs.prt", "GAME.PRT");
  r.load();
  std::filesystem::remove(r.rig.dir.path() + "/GAME.PRT");
  r.rig.plat->push_text("1");
  reports::paired_ports(r.parts());
  EXPECT_FALSE(r.rig.dir.exists("GAME.BST"));
}

TEST(PairedPorts, LargeUniverseWarnsOfTheWait) {
  ReportRig r(3500);
  std::string trace = r.rig.dir.path() + "/trace.txt", error;
  ASSERT_TRUE(r.rig.plat->open_trace(trace, error));
  r.rig.plat->push_text("1");
  reports::paired_ports(r.parts());
  EXPECT_NE(r.rig.dir.read("trace.txt").find("Due to size of universe, this could take some time."), std::string::npos);
}

}  // namespace
}  // namespace orv::test
