// The map screen: golden pictures of its edge cases (checked by eye once,
// kept under tests/fixtures/navigation/; ORVANT_WRITE_FIXTURES=1 writes them
// again), the panel side that alternates across openings, the typed number
// and the port display's texts.
#include "navigation/map_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testlib/snapshot_read.h"
#include "screen_rig.h"

namespace orv::test {
namespace {

// The map's page after the keys (ending with "L") have run on the screen.
std::vector<std::uint8_t> map_page(NavRig& r, std::string_view keys) {
  r.keys(keys);
  const int shown = r.ega().visible_page();
  navigation::map_screen(r.parts());
  EXPECT_EQ(r.ega().visible_page(), shown) << "the caller's page is shown again";
  EXPECT_EQ(r.ega().text_rows(), 43);
  return r.ega().page_pixels(1 - shown);
}

void expect_golden(NavRig& r, const std::vector<std::uint8_t>& page, const std::string& name) {
  const std::string path = fixture_path("navigation/" + name);
  if (const char* w = std::getenv("ORVANT_WRITE_FIXTURES"); w && *w == '1') {
    platform::Observer o;
    o.visible_frame = [&page] { return std::span<const std::uint8_t>(page); };
    r.rig.plat->set_observer(std::move(o));
    std::string error;
    ASSERT_TRUE(r.rig.plat->write_snapshot(path, error)) << error;
  }
  const std::vector<std::uint8_t> want = read_snapshot(path);
  ASSERT_EQ(want.size(), page.size()) << "missing " << path;
  EXPECT_TRUE(same_region(page, want, 0, 0, 639, 349)) << name;
}

// Centre 10 with three warps: 11 leads only back (a dead end), 12 has a
// port and warps to 13 (their link line), 13 leads on to 21 with a port and
// to the unexplored 20.
database::Universe three_warps() {
  return make_universe(1000, {{10, {11, 12, 13}},
                              {11, {10}},
                              {12, {10, 13, 20}, "P3"},
                              {13, {12, 10, 21, 22}},
                              {21, {13, 30}, "P1"},
                              {22, {13}}});
}

TEST(MapScreen, ThreeWarpsWithADeadEndAPortAnUnknownAndALinkLine) {
  NavRig r;
  r.st().universe = three_warps();
  const auto page = map_page(r, "10\rL");
  expect_golden(r, page, "map_three_warps.png");
  // The boxes' colours where the table puts them: slot 1 double (dead end),
  // slot 2 yellow (port), second-ring 20 light red (unknown).
  EXPECT_EQ(page[static_cast<std::size_t>(139 * 640 + 84)], 7) << "slot 1's inner outline";
  EXPECT_EQ(page[static_cast<std::size_t>(97 * 640 + 120)], 14) << "slot 2 yellow";
  EXPECT_EQ(page[static_cast<std::size_t>(139 * 640 + 166)], 11) << "link line of slot 2";
}

TEST(MapScreen, MapsAlternateLeftRightLeftAcrossAnUnexploredNotice) {
  NavRig r;
  r.st().universe = three_warps();
  const auto page = map_page(r, "10\r50\r12\r13\rL");
  expect_golden(r, page, "map_alternating.png");
  EXPECT_TRUE(r.st().map.right_panel) << "the fourth map goes right";
  // The side carries over to the next opening of the screen.
  NavRig again;
  again.st().universe = three_warps();
  again.st().map.right_panel = true;
  const auto right = map_page(again, "10\rL");
  NavRig left;
  left.st().universe = three_warps();
  const auto left_page = map_page(left, "10\rL");
  EXPECT_FALSE(same_region(right, left_page, 0, 0, 276, 349));
  EXPECT_TRUE(same_region(right, left_page, 359 + 10, 10, 359 + 270, 340) == false);
  EXPECT_TRUE(left.st().map.right_panel);
  EXPECT_FALSE(again.st().map.right_panel);
}

TEST(MapScreen, UnexploredNoticeComesWithTheTune) {
  NavRig r;
  r.st().universe = three_warps();
  map_page(r, "50\rL");
  EXPECT_FALSE(r.rig.plat->played().empty());
  EXPECT_FALSE(r.st().map.right_panel) << "the notice keeps the side";
}

TEST(MapScreen, AFifthDigitDrawsTheMapOfTheFirstFour) {
  NavRig a, b;
  a.st().universe = three_warps();
  b.st().universe = three_warps();
  EXPECT_TRUE(same_region(map_page(a, "00105L"), map_page(b, "10\rL"), 0, 0, 639, 349));
  // Numbers above the universe size are the universe size; 0 is 1.
  NavRig c, d;
  c.st().universe = make_universe(1000, {{1, {2}}, {2, {1}}, {1000, {1}}});
  d.st().universe = c.st().universe;
  EXPECT_TRUE(same_region(map_page(c, "0\r9999\rL"), map_page(d, "1\r1000\rL"), 0, 0, 639, 349));
}

TEST(MapScreen, PortDisplayForSector15) {
  NavRig r;
  r.st().universe = three_warps();
  r.st().universe.set_port_code(15, "P5");
  r.rig.dir.write("GAME.PRT", "   2 -  2020 100%   1340  92%-  2660 100%\r\n"
                              "  15    1100  70%-   800  60%    900  55%\r\n");
  const auto page = map_page(r, "P15\rL");
  expect_golden(r, page, "map_port_15.png");
}

TEST(MapScreen, PortProductsAndTradeDirections) {
  const auto p = navigation::port_products("  15    1100  70%-   800  60%    900  55%");
  EXPECT_EQ(p, (std::array<std::string, 3>{" 1K   70", "     60", "     55"}));
  const std::string_view buys[] = {"BBS", "BSB", "SBB", "SSB", "SBS", "BSS", "SSS", "BBB", "BBB"};
  for (char d = '1'; d <= '9'; ++d)
    for (int product = 0; product < 3; ++product)
      EXPECT_EQ(navigation::port_buys(d, product), buys[d - '1'][static_cast<std::size_t>(product)] == 'B')
          << d << product;
  EXPECT_FALSE(navigation::port_buys('0', 0));
}

}  // namespace
}  // namespace orv::test
