// The path search over small sector tables: its result texts and hop
// counts, the order that decides between equal paths, the limit, fields
// that name no sector, the two-line split, and the standard and transwarp
// screens built from it.
#include "navigation/path_finder.h"

#include <gtest/gtest.h>

#include <functional>

#include "universe_builder.h"

namespace orv::test {
namespace {

using database::Universe;
using navigation::find_path;
using navigation::PathOutcome;
using navigation::PathResult;

// Start and destination are text because find_path takes sector fields, padded or not. The
// expected hops is 0 for NoPath and Unexplored, but the limit itself for GaveUp.
struct SearchCase {
  const char* name;
  std::function<Universe()> universe;
  std::string start, destination;
  int limit;
  PathOutcome outcome;
  int hops;
  std::string text;
};

// The search widens round by round and keeps sectors in the order they were found, so a tie goes
// to the earlier frontier entry, then to the earlier warp field, not to the lower number. An
// unexplored start is reported even with limit 1, while a start outside the table gives NoPath.
TEST(FindPath, EdgeCases) {
  const auto two_routes = [] {
    // 1 reaches 5 through 2 and through 3 in two warps each; the frontier
    // holds 3 before 2 because sector 1 lists 3 first.
    return make_universe(10, {{1, {3, 2}}, {2, {5, 1}}, {3, {5, 1}}, {5, {2, 3}}});
  };
  const SearchCase cases[] = {
      {"direct warp, second field", [] { return make_universe(10, {{1, {2, 3}}}); }, "1", "3", 100,
       PathOutcome::Found, 1, "1> 3"},
      {"direct warp, first field", [] { return make_universe(10, {{1, {2, 3}}}); }, "   1", "   2", 100,
       PathOutcome::Found, 1, "1> 2"},
      {"start equal to destination",
       [] { return make_universe(10, {{1, {2}}, {2, {1}}}); }, "1", "1", 100, PathOutcome::NoPath, 0, ""},
      {"unexplored start", [] { return make_universe(10, {{1, {2}}}); }, "2", "1", 100,
       PathOutcome::Unexplored, 0, "    You have not explored    2"},
      {"unexplored start, limit 1", [] { return make_universe(10, {{1, {2}}}); }, "2", "1", 1,
       PathOutcome::Unexplored, 0, "    You have not explored    2"},
      {"no path: other component", [] { return make_universe(10, {{1, {2}}, {2, {1}}, {3, {4}}}); }, "1", "4",
       100, PathOutcome::NoPath, 0, ""},
      {"one-way warp not followed backwards", [] { return make_universe(10, {{1, {2}}, {2, {3}}, {3, {4}}}); }, "3", "1",
       100, PathOutcome::NoPath, 0, ""},
      {"frontier order decides a tie", two_routes, "1", "5", 100, PathOutcome::Found, 2, "1> 3> 5"},
      {"warp-field order inside a sector",
       [] { return make_universe(10, {{1, {2}}, {2, {4, 3}}, {3, {6}}, {4, {6}}}); }, "1", "6", 100,
       PathOutcome::Found, 3, "1> 2> 4> 6"},
      {"an earlier frontier entry wins over a lower number",
       // Round 2 holds 5 (reached from 2) before 4 (reached from 3); both
       // lead to 9.
       [] { return make_universe(10, {{1, {2, 3}}, {2, {5}}, {3, {4}}, {4, {9}}, {5, {9}}}); }, "1", "9", 100,
       PathOutcome::Found, 3, "1> 2> 5> 9"},
      {"path of limit - 1 warps is found",
       [] {
         Universe u = make_universe(10, {});
         add_chain(u, {1, 2, 3, 4});
         return u;
       },
       "1", "4", 4, PathOutcome::Found, 3, "1> 2> 3> 4"},
      {"path of limit warps is given up",
       [] {
         // The chain has three warps, found with limit 4 but not with limit 3: a path must be
         // shorter than the limit. The 3 in hops is then the limit, not a path length.
         Universe u = make_universe(10, {});
         add_chain(u, {1, 2, 3, 4});
         return u;
       },
       "1", "4", 3, PathOutcome::GaveUp, 3, ""},
      {"limit 1 gives up before the first round", [] { return make_universe(10, {{1, {2}}}); }, "1", "2", 1,
       PathOutcome::GaveUp, 1, ""},
      {"a zero field ends the list",
       [] {
         // The list ends at the 0, so the 3 behind it is no warp; only 2 is reached, and 2 is
         // unexplored.
         Universe u = make_universe(10, {{3, {1}}});
         u.set_warp_text(1, "   2    0    3");
         return u;
       },
       "1", "3", 100, PathOutcome::NoPath, 0, ""},
      {"negative, too large, self and repeated fields are passed over",
       [] {
         // With ten sectors, -5, 9999 and 11 name nothing and 1 is the sector itself. Unlike a 0
         // they do not end the list, so 4 is still reached, and its repeat changes nothing.
         Universe u = make_universe(10, {{4, {1}}});
         u.set_warp_text(1, "  -5 9999    1   11    4    4");
         return u;
       },
       "1", "4", 100, PathOutcome::Found, 1, "1> 4"},
      {"start outside the table", [] { return make_universe(10, {{1, {2}}}); }, "50", "1", 100,
       PathOutcome::NoPath, 0, ""},
      {"destination outside the table", [] { return make_universe(10, {{1, {2}}, {2, {1}}}); }, "1", "9999",
       100, PathOutcome::NoPath, 0, ""},
      {"no table at all", [] { return Universe{}; }, "1", "2", 100, PathOutcome::NoPath, 0, ""},
      {"a field not right-justified still names its sector",
       [] {
         Universe u = make_universe(10, {{2, {1}}});
         u.set_warp_text(1, "2   ");
         return u;
       },
       "1", "2", 100, PathOutcome::Found, 1, "1> 2"},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Universe u = c.universe();
    const PathResult r = find_path(u, c.start, c.destination, c.limit);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.hops, c.hops);
    EXPECT_EQ(r.text, c.text);
    // The sectors include both ends, hence one more than the hops: 1> 2> 4> 6 is 3 hops and 4
    // sectors. GaveUp leaves the list empty although its hops is not 0.
    if (r.outcome == PathOutcome::Found) {
      EXPECT_EQ(r.sectors.size(), static_cast<std::size_t>(r.hops) + 1);
    } else {
      EXPECT_TRUE(r.sectors.empty());
    }
  }
}

// A chain of twelve 4-digit sectors: the path text is 70 characters.
TEST(SplitPathLines, SeventyCharacterPath) {
  // Twelve numbers take 48 characters and eleven "> " take 22. Ten numbers with their separators
  // fill 60; the next separator would be characters 65 and 66, one too many for a 65-character
  // line, so the cut falls after 1009.
  Universe u = make_universe(2000, {});
  std::vector<int> chain;
  for (int s = 1000; s < 1012; ++s) chain.push_back(s);
  add_chain(u, chain);
  const PathResult r = find_path(u, "1000", "1011", 100);
  ASSERT_EQ(r.text.size(), 70u);
  const navigation::TwoLines lines = navigation::split_path_lines(r.text);
  EXPECT_EQ(lines.first, "1000> 1001> 1002> 1003> 1004> 1005> 1006> 1007> 1008> 1009> ");
  EXPECT_EQ(lines.second, "1010> 1011");
  // The cut drops nothing: the first line keeps its trailing "> ", so the two join to the whole
  // text.
  EXPECT_EQ(lines.first + lines.second, r.text);
}

// A text of up to 65 characters stays on one line. A longer one is cut after the last "> " that
// fits, or hard at 65 when it has none, which here leaves 5 of the 70 characters.
TEST(SplitPathLines, Cuts) {
  std::string ends_at_65 = "123";  // "> " at characters 64-65
  for (int i = 0; i < 12; ++i) ends_at_65 += "> " + std::to_string(4000 + i);
  const std::string message(70, 'x');
  struct Case {
    const char* name;
    std::string text, first, second;
  } cases[] = {
      {"empty", "", "", ""},
      {"65 characters stay", std::string(65, '9'), std::string(65, '9'), ""},
      {"already cut after \"> \"", ends_at_65, ends_at_65.substr(0, 65), ends_at_65.substr(65)},
      {"no \"> \" to cut at", message, message.substr(0, 65), message.substr(65)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const navigation::TwoLines lines = navigation::split_path_lines(c.text);
    EXPECT_EQ(lines.first, c.first);
    EXPECT_EQ(lines.second, c.second);
  }
  // Guards the sample itself: 3 digits and ten groups of 6 characters put the eleventh separator
  // at index 63, so the cut falls exactly at the line's end.
  EXPECT_EQ(ends_at_65.substr(63, 2), "> ");
}

// A path starts on the first line, while a message goes on the second and leaves the first empty.
// 7 warps to 1 but nothing warps to 7, so 1 to 7 has no path; a start equal to its destination
// gets the same message.
TEST(StandardPath, ScreenLines) {
  Universe u = make_universe(2000, {{1, {2}}, {2, {1}}, {7, {1}}});
  std::vector<int> chain;
  for (int s = 1000; s < 1012; ++s) chain.push_back(s);
  add_chain(u, chain);
  struct Case {
    const char* name;
    std::string start, destination, first, second;
    int hops, shown;
  } cases[] = {
      {"found", "1", "2", "1> 2", "", 1, 1},
      {"two lines", "1000", "1011", "1000> 1001> 1002> 1003> 1004> 1005> 1006> 1007> 1008> 1009> ", "1010> 1011",
       11, 11},
      {"no path", "1", "7", "", "No path found to sector    7", 0, 0},
      {"start equal to destination", "2", "2", "", "No path found to sector    2", 0, 0},
      {"unexplored start", "5", "1", "", "    You have not explored    5", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const navigation::PathScreen s = navigation::standard_path(u, c.start, c.destination);
    EXPECT_EQ(s.first_line, c.first);
    EXPECT_EQ(s.second_line, c.second);
    EXPECT_EQ(s.hops, c.hops);
    EXPECT_EQ(s.shown_warps(), c.shown);
    EXPECT_TRUE(s.standard_warps.empty());
    EXPECT_FALSE(s.no_fighters);
  }
}

// 101 sectors make 100 warps, where the search gives up: hops is 100, yet both lines are empty and
// shown_warps() gives 0. The last check takes the other side of the limit, 99 warps.
TEST(StandardPath, HundredWarpsShowsNothingButZero) {
  Universe u = make_universe(1000, {});
  std::vector<int> chain;
  for (int s = 1; s <= 101; ++s) chain.push_back(s);
  add_chain(u, chain);
  const navigation::PathScreen s = navigation::standard_path(u, "1", "101");
  EXPECT_EQ(s.first_line, "");
  EXPECT_EQ(s.second_line, "");
  EXPECT_EQ(s.hops, 100);
  EXPECT_EQ(s.shown_warps(), 0);
  EXPECT_EQ(navigation::standard_path(u, "1", "100").hops, 99);
}

// Start 1, destination 50: the standard path is a chain of 7 warps
// 1-2-3-4-5-6-7-50. Sector 30 is 2 warps from 50 (30-31-50); 40 is 3 warps
// away (40-41-42-50); 60 has no way out; 70 is unexplored.
Universe transwarp_universe() {
  Universe u = make_universe(1000, {{30, {31}}, {31, {50, 30}}, {40, {41}}, {41, {42}}, {42, {50}}, {60, {61}}});
  add_chain(u, {1, 2, 3, 4, 5, 6, 7, 50});
  return u;
}

TEST(TranswarpPath, Routes) {
  const Universe u = transwarp_universe();
  struct Case {
    const char* name;
    std::string start, destination;
    std::vector<std::string> fighters;
    std::string first, second, standard;
    int hops;
  } cases[] = {
      {"destination among the fighters", "1", "50", {"  40", "  50"}, "1> (Transwarp) >   50", "", " 7", 1},
      {"fighter 2 warps away beats 7", "1", "50", {"  40", "  30"}, "1> (Transwarp) > 30> 31> 50", "", " 7", 3},
      {"fighters farther than the standard path", "1", "3", {"  40", "  30"}, "1> 2> 3", "", " 2", 2},
      {"a fighter without a path does not hide a better one", "1", "50", {"  60", "  70", "  30"},
       "1> (Transwarp) > 30> 31> 50", "", " 7", 3},
      {"a fighter without a path leaves the standard route", "1", "50", {"  60"}, "1> 2> 3> 4> 5> 6> 7> 50", "",
       " 7", 7},
      {"unexplored start jumps to a fighter", "90", "50", {"  30"}, "90> (Transwarp) > 30> 31> 50", "", "???", 3},
      {"unexplored start, no fighter gets there", "90", "50", {"  60"}, "",
       "   No path to destination sector.", "???", 100},
      {"no standard path", "60", "50", {"  30"}, "", "Search Aborted. No path found to destination.", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const navigation::PathScreen s = navigation::transwarp_path(u, c.start, c.destination, c.fighters);
    EXPECT_EQ(s.first_line, c.first);
    EXPECT_EQ(s.second_line, c.second);
    EXPECT_EQ(s.standard_warps, c.standard);
    EXPECT_EQ(s.hops, c.hops);
    // The flag stands for an empty fighter list, not for fighters that are of no use: it stays
    // false when 60 cannot reach 50.
    EXPECT_FALSE(s.no_fighters);
  }
}

// An empty fighter list gives the standard path plus the flag, and standard_warps stays empty
// instead of holding " 7".
TEST(TranswarpPath, NoFightersShowsTheStandardPath) {
  const Universe u = transwarp_universe();
  const navigation::PathScreen s = navigation::transwarp_path(u, "1", "50", {});
  EXPECT_TRUE(s.no_fighters);
  EXPECT_EQ(s.first_line, "1> 2> 3> 4> 5> 6> 7> 50");
  EXPECT_EQ(s.hops, 7);
  EXPECT_TRUE(s.standard_warps.empty());
}

// Reading starts at the fighters heading, so the dashes above it do not end the list, and stops at
// the next dashes, before the mines. The first four characters of a row are kept with their
// padding, the form transwarp_path is given here; the Total row, blank there, is left out.
TEST(FighterSectors, ReadFromTheScanReport) {
  const std::string dashes(78, '-');
  const std::vector<std::string> report = {
      "** Fleet Location:", "", "   No Ships Found", "", dashes, "** You Have These Deployed Fighters:", "",
      "  30       100  Personal  Defensive", "1234        50  Corp      Offensive", "                 Total    150",
      "", dashes, "** You Have These Deployed Armid Mines:"};
  EXPECT_EQ(navigation::fighter_sectors(report), (std::vector<std::string>{"  30", "1234"}));

  const std::vector<std::string> none = {"** You Have These Deployed Fighters:", "", "   No Fighters Found", "",
                                         dashes};
  EXPECT_TRUE(navigation::fighter_sectors(none).empty());
  EXPECT_TRUE(navigation::fighter_sectors({"** Fleet Location:", "", "   No Ships Found"}).empty());
  // No closing line: the list runs to the end of the report.
  EXPECT_EQ(navigation::fighter_sectors({"** You Have These Deployed Fighters:", "", "  12   1 Personal", "9"}),
            (std::vector<std::string>{"  12", "9"}));
}

// Distances are counted in warps between the typed sector 1 and each ship. A result is reused only
// while the next ship is in the same sector as the one before, so 2, 50, 2 costs three searches.
TEST(ShipDistances, OneSearchPerRunOfShipsInOneSector) {
  const Universe u = transwarp_universe();
  struct Case {
    const char* name;
    std::vector<std::string> ships;
    std::vector<int> distances;
    // Tells two zeros apart: a ship in the typed sector needs no search (1, 1, 4 costs one, for
    // 4), while 60 is searched for and has no path.
    int searches;
  } cases[] = {
      {"three ships in one sector", {"   7", "   7", "   7"}, {6, 6, 6}, 1},
      {"a ship in the typed sector", {"   1", "   1", "   4"}, {0, 0, 3}, 1},
      {"sectors change back and forth", {"   2", "  50", "   2"}, {1, 7, 1}, 3},
      {"no known path", {"  60"}, {0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const navigation::ShipDistances d = navigation::ship_distances(u, "1", c.ships);
    EXPECT_EQ(d.distances, c.distances);
    EXPECT_EQ(d.searches, c.searches);
  }
}

}  // namespace
}  // namespace orv::test
