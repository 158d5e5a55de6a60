// The neighbourhood map's description: the grid, the first ring's boxes
// and link lines, the centre, and the second ring after the sectors already
// drawn beside it are left out.
#include "navigation/neighbourhood.h"

#include <gtest/gtest.h>

#include "universe_builder.h"

namespace orv::test {
namespace {

using database::Universe;
using navigation::build_neighbourhood;
using navigation::MapBox;
using navigation::Neighbourhood;

// A box as "label/kind/colour": kind s single, d double; "-" not drawn.
std::string box(const MapBox& b) {
  if (!b.drawn) return b.label.empty() ? "-" : b.label + "/-";
  return b.label + (b.double_box ? "/d/" : "/s/") + std::to_string(b.colour);
}

std::vector<std::string> first_ring(const Neighbourhood& n) {
  std::vector<std::string> out;
  for (const MapBox& b : n.first_ring) out.push_back(box(b));
  return out;
}

std::vector<std::string> second_ring_row(const Neighbourhood& n, int row) {
  std::vector<std::string> out;
  for (const MapBox& b : n.second_ring[static_cast<std::size_t>(row - 1)]) out.push_back(box(b));
  return out;
}

TEST(BuildNeighbourhood, FirstRingBoxes) {
  // 11 warps only back to the centre (a dead end); 12 has a port; 13 leads
  // on; 14 is unexplored although a port is known there.
  Universe u = make_universe(100, {{10, {11, 12, 13, 14}}, {11, {10}}, {12, {10, 20}, "P3"}, {13, {21, 10, 22}}});
  u.set_port_code(14, "P5");
  const Neighbourhood n = build_neighbourhood(u, 10);
  ASSERT_TRUE(n.explored);
  EXPECT_EQ(first_ring(n), (std::vector<std::string>{"11/d/7", "12/s/14", "13/s/7", "14/s/12", "-", "-"}));
  EXPECT_EQ(box(n.centre), "  10/s/7");
  EXPECT_EQ(n.grid[1][1], "11");
  EXPECT_EQ(n.grid[1][2], "");
  EXPECT_EQ(n.grid[2][2], "20");
  EXPECT_EQ(n.grid[3][2], "21");
  EXPECT_EQ(n.grid[3][3], "22");  // the centre is left out of its warps
  EXPECT_EQ(n.grid[3][4], "");
}

TEST(BuildNeighbourhood, ThreeWarpsFirstBackToTheCentre) {
  const Universe u = make_universe(100, {{10, {11, 12, 13}}, {11, {10}}, {12, {10, 30}}, {13, {10, 31}}});
  const Neighbourhood n = build_neighbourhood(u, 10);
  EXPECT_EQ(first_ring(n), (std::vector<std::string>{"11/d/7", "12/s/7", "13/s/7", "-", "-", "-"}));
}

TEST(BuildNeighbourhood, LinksAndRepeatsRemoved) {
  // Row 1: 2 | 3 9; row 2: 3 | 2 4; row 3: 4 | 3; row 4: 5 | 2 6.
  const Universe u =
      make_universe(100, {{1, {2, 3, 4, 5}}, {2, {1, 3, 9}}, {3, {1, 2, 4}}, {4, {1, 3}}, {5, {1, 2, 6}}});
  const Neighbourhood n = build_neighbourhood(u, 1);
  EXPECT_EQ(n.ring_links, (std::array<bool, 6>{true, true, false, false, false, false}));
  EXPECT_EQ(second_ring_row(n, 1), (std::vector<std::string>{"-", "9/s/12", "-", "-", "-"}));
  EXPECT_EQ(second_ring_row(n, 2), (std::vector<std::string>{"-", "-", "-", "-", "-"}));
  EXPECT_EQ(second_ring_row(n, 3), (std::vector<std::string>{"-", "-", "-", "-", "-"}));
  // 2 is not beside row 4, so it is drawn again there.
  EXPECT_EQ(second_ring_row(n, 4), (std::vector<std::string>{"2/s/7", "6/s/12", "-", "-", "-"}));
  // The grid keeps what was built.
  EXPECT_EQ(n.grid[2][2], "2");
}

TEST(BuildNeighbourhood, SlotSixLinksToSlotOne) {
  const Universe u = make_universe(100, {{1, {2, 3, 4, 5, 6, 7}}, {2, {1, 7, 8}}, {7, {2, 1}}});
  const Neighbourhood n = build_neighbourhood(u, 1);
  EXPECT_EQ(n.ring_links, (std::array<bool, 6>{false, false, false, false, false, true}));
  EXPECT_EQ(second_ring_row(n, 1), (std::vector<std::string>{"-", "8/s/12", "-", "-", "-"}));
  EXPECT_EQ(second_ring_row(n, 6), (std::vector<std::string>{"-", "-", "-", "-", "-"}));
}

TEST(BuildNeighbourhood, SecondRingBoxes) {
  Universe u = make_universe(100, {{1, {2}}, {8, {2}, "P1"}, {9, {2, 40}}});
  // 8 has one warp (double), 9 two (single), 50 is unexplored; "abc" has
  // no value and only its text is printed.
  u.set_warp_text(2, "   1    8    9   50  abc");
  const Neighbourhood n = build_neighbourhood(u, 1);
  EXPECT_EQ(box(n.centre), "   1/d/7");  // one warp: the centre is a dead end
  EXPECT_EQ(first_ring(n), (std::vector<std::string>{"2/s/7", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(second_ring_row(n, 1), (std::vector<std::string>{"8/d/14", "9/s/7", "50/s/12", "abc/-", "-"}));
}

TEST(BuildNeighbourhood, CentreNotExplored) {
  const Universe u = make_universe(100, {{1, {2}}});
  EXPECT_FALSE(build_neighbourhood(u, 2).explored);
  EXPECT_FALSE(build_neighbourhood(u, 0).explored);
  EXPECT_FALSE(build_neighbourhood(u, 101).explored);
  EXPECT_TRUE(build_neighbourhood(u, 1).explored);
}

TEST(BuildNeighbourhood, OddWarpTextsStayInTheGrid) {
  Universe u = make_universe(100, {});
  // Fifteen pieces in one record: six slots are shown.
  u.set_warp_text(1, "2 3 4 5 6 7 8 9 2 3 4 5 6 7 8");
  u.set_warp_text(2, "9 8 7 6 5 4 3 1 -4 0 999 77");
  u.set_warp_text(3, "   1 9999   -7    0");
  const Neighbourhood n = build_neighbourhood(u, 1);
  EXPECT_EQ(n.grid[6][1], "7");
  EXPECT_EQ(first_ring(n)[5], "7/s/12");
  EXPECT_EQ(n.grid[1][7], "4");  // six of 2's pieces, the centre left out
  // 7 is slot 6, beside row 1: left out.
  EXPECT_EQ(second_ring_row(n, 1), (std::vector<std::string>{"9/s/12", "8/s/12", "-", "6/s/12", "5/s/12"}));
  EXPECT_EQ(second_ring_row(n, 2), (std::vector<std::string>{"9999/s/12", "-7/s/12", "0/-", "-", "-"}));
}

}  // namespace
}  // namespace orv::test
