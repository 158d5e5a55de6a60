// The path search over generated universes of 5000 and 9999 sectors (9999
// is the most a sector record can name in its 4-character warp fields),
// against two searches over the same graph held as lists of numbers: a
// plain breadth-first search and Boost Graph's breadth_first_search. All
// three stop at the destination and hand back the path as sector numbers;
// `find_path` reads the warps out of the 32-character records as it goes
// and also builds the path's text. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "database/database.h"
#include "database/universe.h"
#include "navigation/path_finder.h"

#include "ratio_reporter.h"

namespace {

using Adjacency = std::vector<std::vector<int>>;  // [sector] -> warps in field order
using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;

constexpr int kPairs = 256;

struct World {
  orv::database::Universe universe;
  Adjacency warps;
  std::unique_ptr<BoostGraph> graph;  // made in place: the graph is not moved or copied
  std::vector<std::pair<int, int>> pairs;  // start, destination (reachable)
  std::vector<std::pair<std::string, std::string>> pair_texts;
};

// A game-like universe: two to six warps per sector, most of them two-way,
// some one-way; a sector in fifty unexplored.
void make_world(World& w, int sectors) {
  std::mt19937 rng(static_cast<unsigned>(sectors));
  w.warps.assign(static_cast<std::size_t>(sectors) + 1, {});
  auto add = [&](int a, int b) {
    auto& wa = w.warps[static_cast<std::size_t>(a)];
    if (a == b || wa.size() >= 6) return false;
    for (int x : wa)
      if (x == b) return false;
    wa.push_back(b);
    return true;
  };
  for (int s = 1; s <= sectors; ++s) {
    const int want = 2 + static_cast<int>(rng() % 3);
    while (static_cast<int>(w.warps[static_cast<std::size_t>(s)].size()) < want) {
      const int t = 1 + static_cast<int>(rng() % static_cast<unsigned>(sectors));
      if (add(s, t) && rng() % 10 != 0) add(t, s);
    }
  }
  for (int s = 1; s <= sectors; ++s)
    if (rng() % 50 == 0) w.warps[static_cast<std::size_t>(s)].clear();

  w.universe.create_unexplored(sectors);
  for (int s = 1; s <= sectors; ++s) {
    const auto& ws = w.warps[static_cast<std::size_t>(s)];
    if (ws.empty()) continue;
    std::string text;
    for (int t : ws) text += (text.empty() ? "" : " ") + orv::database::sector_text(t);
    w.universe.set_warp_text(s, text);
  }
  std::vector<std::pair<std::size_t, std::size_t>> edges;
  for (int s = 1; s <= sectors; ++s)
    for (int t : w.warps[static_cast<std::size_t>(s)])
      edges.emplace_back(static_cast<std::size_t>(s), static_cast<std::size_t>(t));
  w.graph = std::make_unique<BoostGraph>(edges.begin(), edges.end(), static_cast<std::size_t>(sectors) + 1);

  while (static_cast<int>(w.pairs.size()) < kPairs) {
    const int a = 1 + static_cast<int>(rng() % static_cast<unsigned>(sectors));
    const int b = 1 + static_cast<int>(rng() % static_cast<unsigned>(sectors));
    const auto r = orv::navigation::find_path(w.universe, orv::database::sector_text(a),
                                              orv::database::sector_text(b), orv::navigation::kPathLimit);
    if (r.outcome != orv::navigation::PathOutcome::Found) continue;
    w.pairs.emplace_back(a, b);
    w.pair_texts.emplace_back(orv::database::sector_text(a), orv::database::sector_text(b));
  }
}

const World& world(int sectors) {
  static std::map<int, std::unique_ptr<World>> worlds;
  std::unique_ptr<World>& w = worlds[sectors];
  if (!w) {
    w = std::make_unique<World>();
    make_world(*w, sectors);
  }
  return *w;
}

std::vector<int> plain_bfs(const Adjacency& g, int start, int destination) {
  std::vector<int> from(g.size(), 0);
  std::vector<int> queue;
  queue.reserve(g.size());
  from[static_cast<std::size_t>(start)] = start;
  queue.push_back(start);
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const int s = queue[i];
    for (int t : g[static_cast<std::size_t>(s)]) {
      if (from[static_cast<std::size_t>(t)] != 0) continue;
      from[static_cast<std::size_t>(t)] = s;
      if (t == destination) {
        std::vector<int> path{t};
        while (path.back() != start) path.push_back(from[static_cast<std::size_t>(path.back())]);
        return {path.rbegin(), path.rend()};
      }
      queue.push_back(t);
    }
  }
  return {};
}

// Boost's search runs to the end of the graph unless the visitor stops it;
// throwing at the destination is the library's way of stopping early.
struct Reached {};
class StopAt : public boost::default_bfs_visitor {
 public:
  StopAt(std::vector<std::size_t>& from, std::size_t destination) : from_(&from), destination_(destination) {}
  template <class Edge, class Graph>
  void tree_edge(Edge e, const Graph& g) const {
    const std::size_t t = boost::target(e, g);
    (*from_)[t] = boost::source(e, g);
    if (t == destination_) throw Reached{};
  }

 private:
  std::vector<std::size_t>* from_;
  std::size_t destination_;
};

std::vector<int> boost_bfs(const BoostGraph& g, int start, int destination) {
  std::vector<std::size_t> from(boost::num_vertices(g), 0);
  const auto s = static_cast<std::size_t>(start);
  const auto d = static_cast<std::size_t>(destination);
  try {
    boost::breadth_first_search(g, s, boost::visitor(StopAt(from, d)));
  } catch (const Reached&) {
    std::vector<int> path{destination};
    for (std::size_t v = d; v != s; v = from[v]) path.push_back(static_cast<int>(from[v]));
    return {path.rbegin(), path.rend()};
  }
  return {};
}

void BM_FindPath(benchmark::State& state) {
  const World& w = world(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& p = w.pair_texts[i++ % w.pair_texts.size()];
    benchmark::DoNotOptimize(orv::navigation::find_path(w.universe, p.first, p.second, orv::navigation::kPathLimit));
  }
}

void BM_PlainBfs(benchmark::State& state) {
  const World& w = world(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& p = w.pairs[i++ % w.pairs.size()];
    benchmark::DoNotOptimize(plain_bfs(w.warps, p.first, p.second));
  }
}

void BM_BoostBfs(benchmark::State& state) {
  const World& w = world(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& p = w.pairs[i++ % w.pairs.size()];
    benchmark::DoNotOptimize(boost_bfs(*w.graph, p.first, p.second));
  }
}

BENCHMARK(BM_FindPath)->Arg(5000)->Arg(9999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBfs)->Arg(5000)->Arg(9999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostBfs)->Arg(5000)->Arg(9999)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The same paths from all three searches, checked once before timing.
  for (int sectors : {5000, 9999}) {
    const World& w = world(sectors);
    for (std::size_t i = 0; i < w.pairs.size(); ++i) {
      const auto [a, b] = w.pairs[i];
      const auto r = orv::navigation::find_path(w.universe, w.pair_texts[i].first, w.pair_texts[i].second,
                                                orv::navigation::kPathLimit);
      if (r.sectors.size() != plain_bfs(w.warps, a, b).size() || r.sectors.size() != boost_bfs(*w.graph, a, b).size()) {
        std::fprintf(stderr, "path lengths differ for %d to %d\n", a, b);
        return 1;
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  orv::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  std::printf("\n");
  for (const char* size : {"5000", "9999"}) {
    const std::string ours = std::string("BM_FindPath/") + size;
    for (const char* other : {"BM_PlainBfs/", "BM_BoostBfs/"}) {
      const std::string theirs = other + std::string(size);
      if (t.count(ours) && t.count(theirs) && t.at(theirs) > 0)
        std::printf("%-18s / %-18s = %6.2f\n", ours.c_str(), theirs.c_str(), t.at(ours) / t.at(theirs));
    }
  }
  benchmark::Shutdown();
  return 0;
}
