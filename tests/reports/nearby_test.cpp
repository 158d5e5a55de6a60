// The nearby-ports and unexplored-sector searches over small tables, and
// their paging on the screen.
#include "reports/nearby.h"

#include <gtest/gtest.h>

#include "report_rig.h"
#include "reports/report_screen.h"

namespace orv::test {
namespace {

using Lines = std::vector<std::string>;


TEST(NearbyPorts, Searches) {
  // 1 - 7 (class 1), 1 - 9 (no port), 9 - 11 (class 0), 11 - 7, 9 - 12
  // (class 8) - 13 (class 5), two routes to 11 of different length.
  const database::Universe u = table(100, {{1, ' ', {7, 9}},
                                           {7, '1', {1, 11}},
                                           {9, ' ', {1, 11, 12}},
                                           {11, '0', {7, 9}},
                                           {12, '8', {13, 200}},
                                           {13, '5', {12}},
                                           {50, '2', {51}}});
  struct Case {
    int start, distance;
    Lines entries;
  } cases[] = {
      {1, 1, {"   7 : BBS (1)"}},
      {1, 2, {"   7 : BBS (1)", "  11 : 0 (2)", "  12 : BBB (2)"}},
      {1, 5, {"   7 : BBS (1)", "  11 : 0 (2)", "  12 : BBB (2)", "  13 : SBS (3)"}},
      {13, 3, {"  12 : BBB (1)"}},
      {51, 5, {}},  // unexplored: no warps known
  };
  for (const Case& c : cases)
    EXPECT_EQ(reports::nearby_ports(u, c.start, c.distance), c.entries) << c.start << " " << c.distance;
}

TEST(NearbyPorts, TradePatterns) {
  const std::string_view expected[] = {"0", "BBS", "BSB", "SBB", "SSB", "SBS", "BSS", "SSS", "BBB"};
  for (char c = '0'; c <= '8'; ++c) EXPECT_EQ(reports::trade_pattern(c), expected[c - '0']);
  EXPECT_EQ(reports::trade_pattern(' '), " ");
}

TEST(NearestUnexplored, Distances) {
  // A chain 1 - 2 - 3 - 4 - 5 - 6 whose sectors after `last` are
  // unexplored: the first unexplored sector is found at its distance up to
  // 4 warps.
  for (int last = 1; last <= 5; ++last) {
    std::vector<Sector> sectors;
    for (int s = 1; s <= last; ++s) sectors.push_back({s, ' ', {s - 1 < 1 ? s + 1 : s - 1, s + 1}});
    const database::Universe u = table(100, sectors);
    const Lines found = reports::nearest_unexplored(u, 1);
    if (last <= 4)
      EXPECT_EQ(found, (Lines{"*" + database::sector_text(last + 1) + " (" + std::to_string(last) + ")"})) << last;
    else
      EXPECT_TRUE(found.empty()) << "five warps away is out of range";
  }
}

TEST(NearestUnexplored, TwentyNearestInSearchOrder) {
  // Sector 1 leads to 2-7, each of which leads to five unexplored sectors:
  // 30 in range, the first 20 in search order are reported.
  std::vector<Sector> sectors{{1, ' ', {2, 3, 4, 5, 6, 7}}};
  int next = 10;
  for (int s = 2; s <= 7; ++s) {
    std::vector<int> warps{1};
    for (int k = 0; k < 5; ++k) warps.push_back(next++);
    sectors.push_back({s, ' ', warps});
  }
  const Lines found = reports::nearest_unexplored(table(100, sectors), 1);
  ASSERT_EQ(found.size(), reports::kUnexploredResults);
  EXPECT_EQ(found.front(), "*  10 (2)");
  EXPECT_EQ(found.back(), "*  29 (2)");
}

TEST(ReportScreen, EntryCells) {
  struct Case {
    std::size_t index;
    int first_row, per_page, row, column;
  } cases[] = {{0, 20, 19, 20, 3}, {3, 20, 19, 20, 63}, {4, 20, 19, 21, 3}, {18, 20, 19, 24, 43},
               {19, 20, 19, 20, 3}, {22, 19, 23, 24, 43}, {23, 19, 23, 19, 3}};
  for (const Case& c : cases) {
    const reports::EntryCell cell = reports::entry_cell(c.index, c.first_row, c.per_page);
    EXPECT_EQ(cell.row, c.row) << c.index;
    EXPECT_EQ(cell.column, c.column) << c.index;
  }
}

// 25 ports in range: 19 shown, "<MORE>" waits for a key, then the other 6;
// 19 ports need no key. The key after the start sector and distance shows
// whether "<MORE>" took one.
TEST(NearbyPorts, MorePaging) {
  for (int ports : {19, 25}) {
    ReportRig r;
    std::vector<Sector> sectors{{1, ' ', {2, 3, 4, 5, 6, 7}}};
    int next = 10;
    int made = 0;
    for (int s = 2; s <= 7; ++s) {
      std::vector<int> warps{1};
      for (int k = 0; k < 5; ++k) {
        warps.push_back(next);
        if (made++ < ports) sectors.push_back({next, '3', {s}});
        ++next;
      }
      sectors.push_back({s, ' ', warps});
    }
    r.st().universe = table(100, sectors);
    r.rig.plat->push_text("1\r2\rk");
    reports::show_nearby_ports(r.parts());
    EXPECT_EQ(r.rig.plat->pushed_keys_left(), ports > 19 ? 0u : 1u) << ports;
  }
}

TEST(NearbyPorts, QuestionsAreAskedAgainOutOfRange) {
  ReportRig r;
  r.st().universe = table(100, {{1, ' ', {2}}, {2, '1', {1}}});
  r.rig.plat->push_text("0\r101\r1\r6\r0\r1\r");
  reports::show_nearby_ports(r.parts());
  EXPECT_EQ(r.rig.plat->pushed_keys_left(), 0u);
}

TEST(NearestUnexplored, NoScratchFileIsLeft) {
  ReportRig r;
  r.rig.dir.write("OVT.TMP", "the player's own file");
  r.st().universe = table(100, {{1, ' ', {2}}});
  r.rig.plat->push_text("1\r");
  reports::show_nearest_unexplored(r.parts());
  EXPECT_EQ(r.rig.dir.read("OVT.TMP"), "the player's own file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(r.rig.dir.path()), {}), 1);
}

}  // namespace
}  // namespace orv::test
