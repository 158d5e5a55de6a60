// The universe generator: warps stay inside the universe, tunnels and
// one-way warps are really there, everything can be reached, and a seed
// always gives the same universe.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "universe.h"

namespace orv::practice {
namespace {

// Sectors reachable from sector 1, following warps forwards or backwards.
std::vector<bool> reachable(const Universe& u, bool backwards) {
  // Turning the warps round, so that into[w] lists the sectors with a warp to w, lets one search
  // from sector 1 find every sector that can reach it. Index 0 stays empty because sector numbers
  // start at 1.
  std::vector<std::vector<int>> into(static_cast<std::size_t>(u.size) + 1);
  for (int s = 1; s <= u.size; ++s) {
    for (int w : u.at(s).warps) into[static_cast<std::size_t>(w)].push_back(s);
  }
  std::vector<bool> seen(static_cast<std::size_t>(u.size) + 1, false);
  std::deque<int> queue{1};
  seen[1] = true;
  while (!queue.empty()) {
    const int s = queue.front();
    queue.pop_front();
    for (int w : backwards ? into[static_cast<std::size_t>(s)] : u.at(s).warps) {
      if (!seen[static_cast<std::size_t>(w)]) {
        // A sector is marked when it is queued, not when it is taken out, so it enters the queue
        // only once even if several sectors lead to it.
        seen[static_cast<std::size_t>(w)] = true;
        queue.push_back(w);
      }
    }
  }
  return seen;
}

struct Shape {
  std::uint64_t seed;
  int size;
};
// The sizes include both accepted limits, 1000 and 5000, and one size comes with two seeds, so the
// rules are not tested on a single layout.
const Shape kShapes[] = {{1, 1000}, {2, 1500}, {77, 2500}, {3, 5000}, {123456789, 1000}};

TEST(UniverseGenerator, WarpsStayInsideAndEverySectorReachesEveryOther) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE("seed " + std::to_string(shape.seed) + ", " + std::to_string(shape.size) + " sectors");
    const Universe u = generate_universe(shape.seed, shape.size);
    ASSERT_EQ(u.size, shape.size);
    // One more than the size, because sectors are indexed by their own number and slot 0 is a
    // filler.
    ASSERT_EQ(u.sectors.size(), static_cast<std::size_t>(shape.size) + 1);
    for (int s = 1; s <= u.size; ++s) {
      const auto& w = u.at(s).warps;
      ASSERT_GE(w.size(), 1u) << "sector " << s;
      ASSERT_LE(w.size(), 6u) << "sector " << s;
      ASSERT_TRUE(std::is_sorted(w.begin(), w.end())) << "sector " << s;
      // Comparing neighbours finds all duplicates only because the list was just shown to be
      // sorted.
      ASSERT_EQ(std::adjacent_find(w.begin(), w.end()), w.end()) << "sector " << s << " lists a warp twice";
      for (int to : w) {
        // These must be fatal checks: reachable() uses each warp as an index, so a warp outside
        // the universe has to end the test before that call.
        ASSERT_GE(to, 1);
        ASSERT_LE(to, u.size);
        ASSERT_NE(to, s);
      }
    }
    // Two searches are enough for all pairs: if a reaches 1 and 1 reaches b, then a reaches b by
    // way of 1.
    const auto forward = reachable(u, false);
    const auto backward = reachable(u, true);
    for (int s = 1; s <= u.size; ++s) {
      ASSERT_TRUE(forward[static_cast<std::size_t>(s)]) << "sector " << s << " cannot be reached from 1";
      ASSERT_TRUE(backward[static_cast<std::size_t>(s)]) << "sector " << s << " cannot reach 1";
    }
  }
}

TEST(UniverseGenerator, TunnelsAreChainsEndingInADeadEnd) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE("seed " + std::to_string(shape.seed));
    const Universe u = generate_universe(shape.seed, shape.size);
    ASSERT_GE(u.tunnels.size(), 4u);
    for (const auto& chain : u.tunnels) {
      // Checked first because the second last element is read below.
      ASSERT_GE(chain.size(), 2u);
      const int end = chain.back();
      // The dead end has one warp, back into the tunnel, and that one warp
      // is two-way.
      ASSERT_EQ(u.at(end).warps, std::vector<int>{chain[chain.size() - 2]});
      for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        EXPECT_TRUE(u.has_warp(chain[i], chain[i + 1]));
        EXPECT_TRUE(u.has_warp(chain[i + 1], chain[i]));
        // Each sector before the dead end has two warps: the first has the entrance and its
        // successor, the others their two neighbours in the chain. A third would be a side exit.
        EXPECT_EQ(u.at(chain[i]).warps.size(), 2u) << "tunnel sector " << chain[i];
      }
      // The way in is the only warp from outside.
      std::set<int> inside(chain.begin(), chain.end());
      // Warps are counted, not sectors, so a second warp from the same outside sector into the
      // chain would also make this 2 and fail.
      int from_outside = 0;
      for (int s = 1; s <= u.size; ++s) {
        if (inside.count(s)) continue;
        for (int w : u.at(s).warps) from_outside += inside.count(w) ? 1 : 0;
      }
      EXPECT_EQ(from_outside, 1);
    }
  }
}

TEST(UniverseGenerator, OneWayWarpsAreExactlyTheUnansweredOnes) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE("seed " + std::to_string(shape.seed));
    const Universe u = generate_universe(shape.seed, shape.size);
    // Pairs are stored as from and to. The set is worked out from the warps alone, so it checks
    // the generator's own list in both directions: nothing missing and nothing listed that has a
    // warp back.
    std::set<std::pair<int, int>> unanswered;
    int total = 0;
    for (int s = 1; s <= u.size; ++s) {
      for (int w : u.at(s).warps) {
        ++total;
        if (!u.has_warp(w, s)) unanswered.insert({s, w});
      }
    }
    const std::set<std::pair<int, int>> listed(u.one_way.begin(), u.one_way.end());
    EXPECT_GE(listed.size(), 10u);
    EXPECT_EQ(unanswered, listed);
    // Mostly two-way.
    EXPECT_LT(static_cast<int>(unanswered.size()) * 20, total);
  }
}

TEST(UniverseGenerator, SameSeedSameUniverseOtherSeedAnother) {
  // Joins the fields to be compared into one string, so that a single comparison covers the whole
  // universe. Port stocks, limpets and owners are not part of it, so a difference in those alone
  // would not show.
  auto fingerprint = [](const Universe& u) {
    std::string f;
    for (int s = 1; s <= u.size; ++s) {
      const Sector& sec = u.at(s);
      for (int w : sec.warps) f += std::to_string(w) + ",";
      f += sec.port ? "P" + std::to_string(sec.port->port_class) + sec.port->name : "-";
      for (const Planet& p : sec.planets) f += p.planet_class + p.name;
      for (const Trader& t : sec.traders) f += t.name;
      f += std::to_string(sec.fighters.count) + "/" + std::to_string(sec.armid.count) + ";";
    }
    for (int s : u.known) f += std::to_string(s) + " ";
    return f;
  };
  const std::string a = fingerprint(generate_universe(42, 2000));
  EXPECT_EQ(a, fingerprint(generate_universe(42, 2000)));
  EXPECT_NE(a, fingerprint(generate_universe(43, 2000)));
  EXPECT_NE(fingerprint(generate_universe(42, 1000)), fingerprint(generate_universe(43, 1000)));
}

TEST(UniverseGenerator, HoldsEveryKindOfThingThePlayerMeets) {
  const Universe u = generate_universe(5, 1000);
  ASSERT_TRUE(u.at(1).port);
  EXPECT_EQ(u.at(1).port->port_class, 0);
  EXPECT_TRUE(u.at(1).planets.at(0).terra);
  // Starting with sector 1 makes the later count of 3 prove that the other two class 0 ports lie
  // in different sectors and neither is in sector 1.
  std::set<int> class0{1};
  for (int c : u.class0) {
    ASSERT_TRUE(u.at(c).port);
    EXPECT_EQ(u.at(c).port->port_class, 0);
    class0.insert(c);
  }
  EXPECT_EQ(class0.size(), 3u);
  ASSERT_TRUE(u.at(u.stardock).port);
  EXPECT_EQ(u.at(u.stardock).port->port_class, 9);

  std::set<int> classes;
  std::set<char> planet_classes;
  int zero = 0, nine = 0, traders = 0, aliens = 0, ships = 0, fleet = 0;
  // The "my" counters take everything that is not owned by the enemy, corporation fighters
  // included. A sector with a count of 0 adds nothing, whichever counter its owner selects.
  int my_fighters = 0, enemy_fighters = 0, my_mines = 0, enemy_mines = 0;
  for (int s = 1; s <= u.size; ++s) {
    const Sector& sec = u.at(s);
    if (sec.port) {
      classes.insert(sec.port->port_class);
      zero += sec.port->port_class == 0;
      nine += sec.port->port_class == 9;
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(sec.port->percent(k), 0);
        EXPECT_LE(sec.port->percent(k), 100);
      }
    }
    for (const Planet& p : sec.planets) planet_classes.insert(p.planet_class);
    // The conditional yields the counter itself, not a copy, so the increment lands on the one
    // selected.
    for (const Trader& t : sec.traders) (t.alien ? aliens : traders)++;
    for (const ParkedShip& p : sec.ships) (p.player ? fleet : ships)++;
    (sec.fighters.owner == Owner::kEnemy ? enemy_fighters : my_fighters) += sec.fighters.count > 0;
    (sec.armid.owner == Owner::kEnemy ? enemy_mines : my_mines) += sec.armid.count > 0;
  }
  // Classes 1 to 8 are drawn at random, so this holds for the chosen seed; a change to the order
  // of draws in the generator can call for another seed.
  EXPECT_EQ(classes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(zero, 3);
  EXPECT_EQ(nine, 1);
  EXPECT_GE(planet_classes.size(), 5u);
  EXPECT_GT(traders, 0);
  EXPECT_GT(aliens, 0);
  EXPECT_GT(ships, 0);
  // Exactly two, since the generator parks the player's ships in a separate step and not by
  // chance.
  EXPECT_EQ(fleet, 2);
  EXPECT_GT(my_fighters, 0);
  EXPECT_GT(enemy_fighters, 0);
  EXPECT_GT(my_mines, 0);
  EXPECT_GT(enemy_mines, 0);
}

TEST(UniverseGenerator, RefusesSizesOutsideOneToFiveThousand) {
  // 999 and 5001 are the nearest sizes on the wrong side of the limits.
  EXPECT_THROW(generate_universe(1, 999), std::invalid_argument);
  EXPECT_THROW(generate_universe(1, 5001), std::invalid_argument);
  EXPECT_THROW(generate_universe(1, 0), std::invalid_argument);
}

TEST(UniverseGenerator, CoursesFollowWarps) {
  const Universe u = generate_universe(9, 3000);
  for (int to : {2, 500, 1234, 2999, 3000}) {
    const auto path = u.course(1, to);
    // Fatal, because front() and back() need a path with at least one sector.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), 1);
    EXPECT_EQ(path.back(), to);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) EXPECT_TRUE(u.has_warp(path[i], path[i + 1]));
  }
  // A course to the starting sector is that sector alone, while an unknown destination gives an
  // empty course; callers can tell the two apart.
  EXPECT_EQ(u.course(7, 7), std::vector<int>{7});
  EXPECT_TRUE(u.course(1, 3001).empty());
}

}  // namespace
}  // namespace orv::practice
