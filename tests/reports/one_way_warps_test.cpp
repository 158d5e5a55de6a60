// One-way warps over small tables, the .one file's lines and its last line
// without a line end, and the paging on the screen.
#include "reports/one_way_warps.h"

#include <gtest/gtest.h>

#include "report_rig.h"

namespace orv::test {
namespace {

using Lines = std::vector<std::string>;

database::Universe table(int size, const std::vector<std::pair<int, std::vector<int>>>& sectors) {
  database::Universe u;
  u.create_unexplored(size);
  for (const auto& [s, warps] : sectors) {
    std::string text;
    for (int w : warps) text += (text.empty() ? "" : " ") + database::sector_text(w);
    u.set_warp_text(s, text);
  }
  return u;
}

TEST(OneWayWarps, Cases) {
  struct Case {
    std::vector<std::pair<int, std::vector<int>>> sectors;
    Lines entries;
  } cases[] = {
      // 12 and 34 both ways; 34 -> 56 one way.
      {{{12, {34}}, {34, {12, 56}}, {56, {78}}, {78, {56}}}, {"  34  ->   56"}},
      // A warp to an unexplored sector tells nothing.
      {{{12, {34}}}, {}},
      // 17 in the neighbour's record is not 7.
      {{{7, {20}}, {20, {17}}, {17, {20}}}, {"   7  ->   20"}},
  };
  for (const Case& c : cases) EXPECT_EQ(reports::one_way_warps(table(1000, c.sectors)), c.entries);
}

TEST(OneWayWarps, ListHoldsAFifthOfTheUniverse) {
  // 100 sectors: 20 entries at most. Sector 1 warps one way to 2-7, 8 to 9-14 ...
  std::vector<std::pair<int, std::vector<int>>> sectors;
  for (int s = 1; s <= 100; ++s) sectors.push_back({s, {s % 100 + 1}});
  const Lines entries = reports::one_way_warps(table(100, sectors));
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries.back(), "  20  ->   21");
}

TEST(OneWayWarps, FileLines) {
  const Lines five = {"a", "b", "c", "d", "e"};
  EXPECT_EQ(reports::one_way_file_text(five), "a     b     c     d     \r\ne     ");
  EXPECT_EQ(reports::one_way_file_text(Lines(five.begin(), five.begin() + 4)), "a     b     c     d     \r\n");
  EXPECT_EQ(reports::one_way_file_text(Lines{}), "");
}

TEST(OneWayWarps, FileAsTheHandCheckedCopy) {
  ReportRig r(1000);
  r.st().settings.universe_size = 1000;
  r.copy("oneway.sct", "GAME.SCT");
  r.copy("oneway.prt", "GAME.PRT");
  r.load();
  reports::show_one_way_warps(r.parts());
  EXPECT_EQ(r.rig.dir.read("GAME.one"), fixture_bytes("oneway.one"));
}

// 30 entries: 23 on the first page, "<MORE>" takes a key, then 7 with no
// wait after them; 23 entries take no key.
TEST(OneWayWarps, MorePaging) {
  for (int count : {23, 30}) {
    ReportRig r;
    std::vector<std::pair<int, std::vector<int>>> sectors;
    for (int s = 1; s <= count; ++s) sectors.push_back({2 * s, {2 * s + 1}});
    for (int s = 1; s <= count; ++s) sectors.push_back({2 * s + 1, {2 * s + 1}});
    r.st().universe = table(1000, sectors);
    ASSERT_EQ(reports::one_way_warps(r.st().universe).size(), static_cast<std::size_t>(count));
    r.rig.plat->push_text("k");
    reports::show_one_way_warps(r.parts());
    EXPECT_EQ(r.rig.plat->pushed_keys_left(), count > 23 ? 0u : 1u) << count;
  }
}

}  // namespace
}  // namespace orv::test
