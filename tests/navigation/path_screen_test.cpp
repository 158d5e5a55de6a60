// The path finder's screens: the asked sector numbers, the two result lines
// with their warp count where the screen puts them, the transwarp route
// through the scan report's fighters, and the fleet distances.
#include "navigation/path_screen.h"

#include <gtest/gtest.h>

#include "navigation/path_finder.h"
#include "screen/toolkit.h"
#include "screen_rig.h"

namespace orv::test {
namespace {

// The picture the path screen should leave in its panel: both lines at
// rows 22 and 23 from column 7 in exclusive-or colour 6, "Number of
// warps:" at row 23, column 60, the count after it.
std::vector<std::uint8_t> expected_panel(std::string_view first, std::string_view second, std::string_view count) {
  // A second, separate program state draws the expected picture, so nothing drawn on the screen
  // under test can leak into it.
  Rig r;
  screen::Ui& ui = r.st->ui;
  screen::Ega& e = r.st->ega;
  screen::draw_panel(ui, 0, 150, 639, 50, 15, 8, 7, 0);
  screen::draw_panel(ui, 3, 153, 633, 44, 8, 15, 9, 0);
  auto print = [&](int row, int column, std::string_view text, int colour) {
    e.locate(row, column);
    e.set_text_colour(colour);
    e.print_text(text, false);
  };
  // An empty line is left undrawn, so a one-line result also requires the other row to be bare
  // panel.
  if (!first.empty()) print(22, 7, first, 134);
  if (!second.empty()) print(23, 7, second, 134);
  print(23, 60, "Number of warps:", 135);
  // The 16 characters of the label fill columns 60 to 75, so the count starts at 76; callers pass
  // it with its leading blank, as in " 20".
  print(23, 76, count, 137);
  return e.page_pixels(0);
}

// Pixels lie row by row, 640 to a row: (10, 150) is at index 96010. The first mismatch ends this
// helper only; the calling test carries on.
void expect_panel(screen::Ega& e, const std::vector<std::uint8_t>& want) {
  const std::vector<std::uint8_t> got = e.page_pixels(0);
  for (int y = 150; y <= 200; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(got[static_cast<std::size_t>(y * 640 + x)], want[static_cast<std::size_t>(y * 640 + x)])
          << "at " << x << "," << y;
}

// A chain 1 > 1000 > 999 > ... long enough for two lines.
database::Universe long_chain() {
  database::Universe u = make_universe(1000, {});
  std::vector<int> chain{1};
  // Sectors 1000 down to 981 are twenty, and with sector 1 in front they make twenty warps.
  for (int s = 1000; s > 980; --s) chain.push_back(s);
  add_chain(u, chain);
  return u;
}

TEST(PathScreen, TypedSectorsThatAreNoSectorsAreAskedAgain) {
  // Each entry must be refused and the 7 after it taken; 1001 is one past the limit of 1000 passed
  // in.
  for (const std::string typed : {"", "0", "-5", "1001", "abc", "12a", " "}) {
    NavRig r;
    r.keys(typed + "\r7\r");
    EXPECT_EQ(navigation::ask_sector_number(r.st().ui, "Enter the starting sector: ", 174, 50, 390, 1000), "   7")
        << typed;
    // Two prompts mean the refused entry led to exactly one repeat.
    EXPECT_EQ(r.count_message("Enter the starting sector: "), 2) << typed;
  }
  NavRig r;
  r.keys("0012\r");
  EXPECT_EQ(navigation::ask_sector_number(r.st().ui, "?", 0, 50, 390, 1000), "  12") << "leading zeros";
}

TEST(PathScreen, ALongPathIsShownOnTwoLinesWithItsWarpCount) {
  NavRig r;
  r.st().universe = long_chain();
  // The first key picks the kind of path: x the standard one, T or t the transwarp route. Each
  // sector number then ends with Enter.
  r.keys("x1\r981\r");
  navigation::show_path_between(r.parts());
  const navigation::PathScreen want = navigation::standard_path(r.st().universe, "1", "981");
  ASSERT_EQ(want.hops, 20);
  ASSERT_FALSE(want.second_line.empty());
  // The break falls after a separator, so the second line opens with a sector number.
  EXPECT_EQ(want.first_line.substr(want.first_line.size() - 2), "> ");
  expect_panel(r.ega(), expected_panel(want.first_line, want.second_line, " 20"));
  EXPECT_TRUE(r.has_message("Please wait while path is calculated..."));
}

TEST(PathScreen, NoPathAndUnexploredStartGoOnTheSecondLine) {
  NavRig r;
  // Sector 5 is explored but no sector warps into it, so the search from 1 runs out after 2.
  r.st().universe = make_universe(1000, {{1, {2}}, {2, {1}}, {5, {6}}});
  r.keys("x1\r5\r");
  navigation::show_path_between(r.parts());
  expect_panel(r.ega(), expected_panel("", "No path found to sector    5", " 0"));
  // The same state is used again, so the second result must also clear the first one's message
  // from the panel.
  r.keys("x9\r1\r");
  navigation::show_path_between(r.parts());
  expect_panel(r.ega(), expected_panel("", "    You have not explored    9", " 0"));
}

constexpr std::string_view kFighterReport =
    "** Your Deployed Fighters:\r\n"
    " Sector    Fighters\r\n"
    "  14          50\r\n"
    "                 Total   50\r\n";

TEST(PathScreen, TranswarpGoesThroughTheNearestFighter) {
  NavRig r;
  // Standard 1 to 8: seven warps; a fighter at 14 lies two from 8.
  r.st().universe = make_universe(1000, {});
  add_chain(r.st().universe, {1, 2, 3, 4, 5, 6, 7, 8});
  // These records are set directly because add_chain would overwrite sector 8's warps.
  r.st().universe.set_warp_text(14, warp_text({15}));
  r.st().universe.set_warp_text(15, warp_text({8}));
  r.rig.dir.write("GAME.DAT", kFighterReport);
  r.keys("T1\r8\r");
  navigation::show_path_between(r.parts());
  // The jump to 14 counts as one warp, and 14 to 15 and 15 to 8 make three.
  expect_panel(r.ega(), expected_panel("1> (Transwarp) > 14> 15> 8", "", " 3"));
  EXPECT_TRUE(r.has_message("Number of standard warps: "));
  EXPECT_TRUE(r.has_message("Calculating Transwarp Route, please wait.."));
}

TEST(PathScreen, TranswarpWithoutAScanReportShowsTheStandardPathAndSaysSo) {
  NavRig r;
  // No GAME.DAT is written here, so there are no fighters to route through.
  r.st().universe = make_universe(1000, {{1, {2}}, {2, {1}}});
  r.keys("t1\r2\r");
  navigation::show_path_between(r.parts());
  expect_panel(r.ega(), expected_panel("1> 2", "", " 1"));
  EXPECT_TRUE(r.has_message("No Deployed Fighters Found"));
}

TEST(ShipDistances, ShipsInTheSameSectorShareOneSearch) {
  NavRig r;
  r.st().universe = make_universe(1000, {});
  add_chain(r.st().universe, {1, 2, 3});
  screen::NameList& names = r.st().ui.names;
  names.reset(3);
  // All three entries name sector 3, two warps from the typed sector 1.
  for (int k = 1; k <= 3; ++k) names.set(k, "  1     3  Merchant Cruiser");
  r.keys("1\r");
  navigation::show_ship_distances(r.parts(), 3);
  Rig want;
  for (int k = 0; k < 3; ++k) {
    // Each entry's box is 16 by 8 pixels; the third covers rows 62 to 69, where the comparison
    // below stops.
    want.st->ega.fill_rect(518, 46 + 8 * k, 518 + 15, 53 + 8 * k, 7);
    want.st->ega.draw_text(screen::kReplace, " 2", 518, 46 + 8 * k, 1, 7, 8);
  }
  for (int y = 46; y < 70; ++y)
    for (int x = 518; x < 534; ++x) ASSERT_EQ(r.ega().pixel(x, y), want.st->ega.pixel(x, y)) << x << "," << y;
  EXPECT_TRUE(r.has_message("Please wait while tracking device locks on ships..."));
}

}  // namespace
}  // namespace orv::test
