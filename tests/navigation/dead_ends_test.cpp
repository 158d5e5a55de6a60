// The dead-end walk over small sector tables and the dead-ends file it
// gives, line for line.
#include "navigation/dead_ends.h"

#include <gtest/gtest.h>

#include <functional>

#include "universe_builder.h"

namespace orv::test {
namespace {

using database::Universe;

// Appears in the heading line alone: two blanks and these ten characters put " Total:" at index
// 14.
constexpr const char* kDate = "12-23-2026";

std::vector<std::string> entries(const navigation::DeadEndReport& r) {
  std::vector<std::string> out;
  for (const navigation::DeadEnd& d : r.entries) out.push_back(d.entry);
  return out;
}

// A row builds its table in a function so that it can patch warp texts or port codes after
// make_universe. An entry reads length, port class or blank in brackets, then the sector
// right-aligned in five places.
struct Case {
  const char* name;
  std::function<Universe()> universe;
  std::vector<std::string> entries;
};

// A walk starts at a single-warp sector and counts steps up to a junction: from 20, sector 30 is
// step one with one way on, and 40 is step two with three warps, so the length is 2. A two-warp
// sector that does not list the way back, an unexplored sector or another single-warp end spoils
// the walk.
TEST(FindDeadEnds, Tunnels) {
  const Case cases[] = {
      {"20-30-40", [] { return make_universe(100, {{20, {30}}, {30, {20, 40}}, {40, {30, 50, 60}}}); },
       {"2-( )   20"}},
      {"20-30-40 with a port at 20",
       [] { return make_universe(100, {{20, {30}, "P3"}, {30, {20, 40}}, {40, {30, 50, 60}}}); }, {"2-(3)   20"}},
      {"the way back listed second",
       [] { return make_universe(100, {{20, {30}}, {30, {40, 20}}, {40, {30, 50, 60}}}); }, {"2-( )   20"}},
      {"next to a junction", [] { return make_universe(100, {{20, {40}}, {40, {20, 50, 60}}}); }, {"1-( )   20"}},
      {"a longer tunnel",
       [] { return make_universe(100, {{5, {6}}, {6, {5, 7}}, {7, {8, 6}}, {8, {7, 9}}, {9, {8, 1, 2}}}); },
       {"4-( )    5"}},
      {"one-way first step", [] { return make_universe(100, {{20, {30}}, {30, {40, 50}}}); }, {}},
      {"one-way step inside the tunnel",
       [] { return make_universe(100, {{20, {30}}, {30, {20, 40}}, {40, {50, 60}}}); }, {}},
      {"tunnel into an unexplored sector", [] { return make_universe(100, {{20, {30}}, {30, {20, 40}}}); }, {}},
      {"tunnel closed at both ends",
       [] { return make_universe(100, {{20, {30}}, {30, {20, 40}}, {40, {50, 30}}, {50, {40}}}); }, {}},
      {"two single-warp sectors warping to each other", [] { return make_universe(100, {{20, {30}}, {30, {20}}}); },
       {}},
      {"a single warp to itself", [] { return make_universe(100, {{20, {20}}}); }, {}},
      {"a repeated way back turns the walk round",
       [] { return make_universe(100, {{20, {30}}, {30, {20, 40}}, {40, {30, 30}}}); }, {}},
      {"warps naming no sector",
       [] {
         // In a table of 100 neither -1 nor 9999 is a sector, so 40 has no way back to 30, and the
         // single warp of 60 leads nowhere.
         Universe u = make_universe(100, {{20, {30}}, {30, {20, 40}}});
         u.set_warp_text(40, "  -1 9999");
         u.set_warp_text(60, "9999");
         return u;
       },
       {}},
      {"only explored sectors are candidates (an unexplored one with a port)",
       [] {
         // Junction 40 lists 20, but 20 has a port code and no warps of its own, so no walk starts
         // there.
         Universe u = make_universe(100, {{40, {20, 50, 60}}});
         u.set_port_code(20, "P2");
         return u;
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const navigation::DeadEndReport r = navigation::find_dead_ends(c.universe(), kDate);
    EXPECT_EQ(entries(r), c.entries);
    // Without entries there are no heading lines either.
    EXPECT_EQ(r.file_lines.empty(), c.entries.empty());
  }
}

// Entries come in sector order, four to a line, so 999 opens a second line. 402 passes 401 and 400
// before junction 100, giving 3. 999 counts although 100 does not warp back to it: with its four
// warps, 100 ends the walk as a junction all the same.
TEST(FindDeadEnds, FiveDeadEndsFileLines) {
  const Universe u = make_universe(1000, {{7, {100}},
                                          {100, {7, 200, 300, 400}},
                                          {200, {100}, "P8"},
                                          {300, {100}},
                                          {400, {401, 100}},
                                          {401, {400, 402}},
                                          {402, {401}, "P0"},
                                          {999, {100}}});
  const navigation::DeadEndReport r = navigation::find_dead_ends(u, kDate);
  const std::vector<std::string> want = {
      "  12-23-2026   Total: 5 ",
      "      # of Sectors in Tunnel - (Port Class Type) - Sector #",
      " ",
      "    1-( )    7    1-(8)  200    1-( )  300    3-(0)  402",
      "    1-( )  999",
  };
  EXPECT_EQ(r.file_lines, want);
  EXPECT_EQ(r.file_lines[0].find(" Total:"), 14u);  // column 15
  ASSERT_EQ(r.entries.size(), 5u);
  EXPECT_EQ(r.entries[3].sector, 402);
  EXPECT_EQ(r.entries[3].length, 3);
  // Class '0' is a port's class, distinct from the blank of a sector without a port.
  EXPECT_EQ(r.entries[3].port_class, '0');
}

// Three heading lines and one full line make four: a count that fills its last line adds no empty
// one.
TEST(FindDeadEnds, FourEntriesFillOneLine) {
  const Universe u = make_universe(100, {{1, {5}}, {2, {5}}, {3, {5}}, {4, {5}}, {5, {1, 2, 3, 4}}});
  const navigation::DeadEndReport r = navigation::find_dead_ends(u, "01-02-2027");
  ASSERT_EQ(r.file_lines.size(), 4u);
  EXPECT_EQ(r.file_lines[0], "  01-02-2027   Total: 4 ");
  EXPECT_EQ(r.file_lines[3], "    1-( )    1    1-( )    2    1-( )    3    1-( )    4");
}

}  // namespace
}  // namespace orv::test
