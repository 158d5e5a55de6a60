// The path search over generated universes (one-way warps, self-warps,
// repeated warps, unexplored sectors), against two independent references:
// a plain breadth-first search for the hop counts, and the search written
// out the way it was first done, with the frontier as lines of text passed
// from one scratch file to the next, for the exact path among equal ones.
#include <gtest/gtest.h>

#include <queue>
#include <random>

#include "navigation/path_finder.h"
#include "screen/ega.h"
#include "universe_builder.h"

namespace orv::test {
namespace {

using database::Universe;
using navigation::PathOutcome;

// Each round reads the lines of the current frontier "file" and writes the
// next; a line is the path's 4-character sector texts joined by ">".
struct FileSearchResult {
  std::string text;
  int hops = 0;
};
FileSearchResult file_rounds_search(const Universe& u, std::string start, std::string destination, int limit) {
  start = navigation::pad_sector_text(start);
  destination = navigation::pad_sector_text(destination);
  std::vector<int> seen(static_cast<std::size_t>(u.size()) + 1, 0);
  seen[static_cast<std::size_t>(screen::parse_int(start))] = 1;
  if (u.record(screen::parse_int(start)).substr(0, 4) == "   0") return {"    You have not explored " + start, 0};
  std::vector<std::string> ovtester{start};
  int hops = 0;
  for (;;) {
    ++hops;
    if (hops >= limit) return {"", limit};
    std::vector<std::string> ovtemp;
    for (const std::string& line : ovtester) {
      if (line.empty()) return {"  Not enough data found to create path!", 0};
      const int reached = screen::parse_int(line.substr(line.size() - 4));
      for (int k = 1; k <= 6; ++k) {
        const std::string field(u.warp_field(reached, k));
        const int v = screen::parse_int(field);
        if (v == 0) break;
        if (seen[static_cast<std::size_t>(v)]) continue;
        seen[static_cast<std::size_t>(v)] = 1;
        const std::string path = line + ">" + field;
        if (field == destination) {
          std::string text;
          for (std::size_t at = 0; at < path.size(); at += 5) {
            if (at) text += "> ";
            std::string_view t = std::string_view(path).substr(at, 4);
            while (t.front() == ' ') t.remove_prefix(1);
            text += t;
          }
          return {text, hops};
        }
        ovtemp.push_back(path);
      }
    }
    if (ovtemp.empty()) return {"", 0};
    std::swap(ovtester, ovtemp);
  }
}

// Hop distances from `start` along the warp fields (-1: not reachable).
std::vector<int> distances(const Universe& u, int start) {
  std::vector<int> d(static_cast<std::size_t>(u.size()) + 1, -1);
  d[static_cast<std::size_t>(start)] = 0;
  std::queue<int> q;
  q.push(start);
  while (!q.empty()) {
    const int s = q.front();
    q.pop();
    for (int k = 1; k <= 6 && u.warp(s, k) != 0; ++k) {
      const int t = u.warp(s, k);
      if (d[static_cast<std::size_t>(t)] < 0) {
        d[static_cast<std::size_t>(t)] = d[static_cast<std::size_t>(s)] + 1;
        q.push(t);
      }
    }
  }
  return d;
}

bool is_warp(const Universe& u, int from, int to) {
  for (int k = 1; k <= 6 && u.warp(from, k) != 0; ++k)
    if (u.warp(from, k) == to) return true;
  return false;
}

Universe generated(std::mt19937& rng, int size) {
  Universe u = make_universe(size, {});
  for (int s = 1; s <= size; ++s) {
    if (rng() % 7 == 0) continue;  // unexplored
    std::vector<int> w(1 + rng() % 6);
    for (int& t : w) t = 1 + static_cast<int>(rng() % static_cast<unsigned>(size));
    u.set_warp_text(s, warp_text(w));
  }
  return u;
}

TEST(FindPathProperties, ShortestAndFirstInSearchOrder) {
  std::mt19937 rng(2002);
  int found = 0, no_path = 0, gave_up = 0;
  for (int round = 0; round < 400; ++round) {
    const int size = 1 + static_cast<int>(rng() % 60);
    const Universe u = generated(rng, size);
    const int limit = round % 4 == 0 ? 1 + static_cast<int>(rng() % 6) : navigation::kPathLimit;
    for (int pair = 0; pair < 20; ++pair) {
      const int start = 1 + static_cast<int>(rng() % static_cast<unsigned>(size));
      const int destination = 1 + static_cast<int>(rng() % static_cast<unsigned>(size));
      SCOPED_TRACE(testing::Message() << "universe " << round << ": " << start << " to " << destination
                                      << ", limit " << limit);
      const navigation::PathResult r =
          navigation::find_path(u, std::to_string(start), std::to_string(destination), limit);
      const FileSearchResult f = file_rounds_search(u, std::to_string(start), std::to_string(destination), limit);
      EXPECT_EQ(r.text, f.text);
      EXPECT_EQ(r.hops, f.hops);
      if (u.unexplored(start)) {
        EXPECT_EQ(r.outcome, PathOutcome::Unexplored);
        continue;
      }
      // The deepest round that still finds new sectors, for the give-up
      // rule: round r runs only while r is below the limit.
      const std::vector<int> d = distances(u, start);
      int deepest = 0;
      for (int s = 1; s <= size; ++s) deepest = std::max(deepest, d[static_cast<std::size_t>(s)]);
      const int want = start == destination ? -1 : d[static_cast<std::size_t>(destination)];
      if (want > 0 && want < limit) {
        ASSERT_EQ(r.outcome, PathOutcome::Found);
        EXPECT_EQ(r.hops, want);
        ASSERT_EQ(r.sectors.size(), static_cast<std::size_t>(want) + 1);
        EXPECT_EQ(r.sectors.front(), start);
        EXPECT_EQ(r.sectors.back(), destination);
        for (std::size_t i = 1; i < r.sectors.size(); ++i) EXPECT_TRUE(is_warp(u, r.sectors[i - 1], r.sectors[i]));
        ++found;
      } else if (want > 0 || deepest + 1 >= limit) {
        EXPECT_EQ(r.outcome, PathOutcome::GaveUp);
        EXPECT_EQ(r.hops, limit);
        ++gave_up;
      } else {
        EXPECT_EQ(r.outcome, PathOutcome::NoPath);
        EXPECT_EQ(r.hops, 0);
        ++no_path;
      }
    }
  }
  // The generator reaches every branch.
  EXPECT_GT(found, 1000);
  EXPECT_GT(no_path, 50);
  EXPECT_GT(gave_up, 50);
}

}  // namespace
}  // namespace orv::test
