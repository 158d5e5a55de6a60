// The navigation cores over arbitrary sector tables: records made of fuzz
// bytes (warp fields negative, beyond the table, repeated, pointing back at
// their own sector, not numbers at all), then path searches, the path
// screens, the dead-end walk and the neighbourhood. Checks: no crash or
// hang, every path a real one of minimal length, hop counts within their
// rules, the fast field reading equal to `Universe::warp`, and the dead-end
// file laid out as its entries say.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/universe.h"
#include "navigation/dead_ends.h"
#include "navigation/neighbourhood.h"
#include "navigation/path_finder.h"
#include "navigation/warp_fields.h"

namespace {

using orv::database::Universe;
namespace nav = orv::navigation;

// A cursor over the fuzz input that every later choice draws from, in a fixed order, so the same
// bytes rebuild the same table and the same queries.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Past the end this yields 0 for ever, so a short input still builds a complete table and the
  // fixed reads after it need no length checks.
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  bool empty() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void check(bool ok) {
  if (!ok) std::abort();
}

// A sector number that may lie outside the table.
int any_sector(Bytes& in, int size) { return static_cast<int>(in.next() % (size + 4)) - 2; }

// Builds a table of 1 to 48 sectors, one byte choosing each record's shape. For example 0x43 is
// 67: 67 % 8 gives three warps, and bit 0x40 adds the port code "P4" from 67 % 9.
Universe make_table(Bytes& in) {
  Universe u;
  const int size = 1 + in.next() % 48;
  u.create_unexplored(size);
  for (int s = 1; s <= size; ++s) {
    const std::uint8_t c = in.next();
    if (c & 0x80) {  // raw bytes as the whole record
      std::string r;
      for (int i = 0; i < orv::database::kRecordLength; ++i) r += static_cast<char>(in.next());
      u.set_record(s, r);
    } else if (c % 8 == 0) {
      // stays unexplored
    } else if (c % 8 == 7) {
      u.set_record(s, std::string(orv::database::kRecordLength, '\0'));
    } else {
      std::string text;
      for (int k = 0; k < c % 8; ++k) {
        if (k) text += ' ';
        const int v = any_sector(in, size);
        // Alternates between the table's own number format and a left-justified one, so that
        // readers meet both.
        text += (in.next() & 1) ? orv::database::sector_text(v) : std::to_string(v) + "   ";
        // Cuts or pads to the end of field k, at 4, 9, 14 and so on; with the blank added above,
        // the next field always starts at a multiple of 5.
        text.resize(static_cast<std::size_t>(5 * k + 4), ' ');
      }
      u.set_warp_text(s, text);
      if (c & 0x40) u.set_port_code(s, "P" + std::to_string(c % 9));
    }
  }
  return u;
}

// The warps of `s` as `Universe::warp` reads them, up to the first 0.
std::vector<int> warps(const Universe& u, int s) {
  std::vector<int> out;
  for (int k = 1; k <= orv::database::kMaxWarps && u.warp(s, k) != 0; ++k) out.push_back(u.warp(s, k));
  return out;
}

// Breadth-first hop counts from `start`, as a plain reference for the real search. Index 0 is
// unused, and -1 marks a sector not reached.
std::vector<int> distances(const Universe& u, int start) {
  std::vector<int> d(static_cast<std::size_t>(u.size()) + 1, -1);
  if (!u.has(start)) return d;
  d[static_cast<std::size_t>(start)] = 0;
  std::queue<int> q;
  q.push(start);
  while (!q.empty()) {
    const int s = q.front();
    q.pop();
    for (int t : warps(u, s))
      if (u.has(t) && d[static_cast<std::size_t>(t)] < 0) {
        d[static_cast<std::size_t>(t)] = d[static_cast<std::size_t>(s)] + 1;
        q.push(t);
      }
  }
  return d;
}

// Holds one search against the reference distances, with different rules for each outcome. The
// limit is exclusive for a found path: one of exactly `limit` hops must not be reported as found.
void check_search(const Universe& u, int start, int destination, int limit) {
  const nav::PathResult r = nav::find_path(u, std::to_string(start), std::to_string(destination), limit);
  const std::vector<int> d = distances(u, start);
  switch (r.outcome) {
    case nav::PathOutcome::Found: {
      check(r.hops >= 1 && r.hops < limit);
      check(r.sectors.size() == static_cast<std::size_t>(r.hops) + 1);
      check(r.sectors.front() == start && r.sectors.back() == destination);
      // Equality with the breadth-first distance is what proves the path minimal.
      check(d[static_cast<std::size_t>(destination)] == r.hops);
      std::string text;
      for (std::size_t i = 0; i < r.sectors.size(); ++i) {
        check(u.has(r.sectors[i]));
        if (i) {
          // Rebuilds the expected text, such as "5> 12> 7", while checking that each hop is a warp
          // of the sector before it.
          text += "> ";
          bool is_warp = false;
          for (int t : warps(u, r.sectors[i - 1])) is_warp = is_warp || t == r.sectors[i];
          check(is_warp);
        }
        text += std::to_string(r.sectors[i]);
      }
      check(text == r.text);
      break;
    }
    case nav::PathOutcome::GaveUp:
      check(r.hops == limit && r.text.empty());
      break;
    case nav::PathOutcome::NoPath:
      check(r.hops == 0 && r.text.empty());
      // The order matters: a destination outside the table is accepted before it could index `d`.
      check(!u.has(destination) || destination == start || d[static_cast<std::size_t>(destination)] < 0);
      break;
    case nav::PathOutcome::Unexplored:
      check(r.hops == 0 && u.unexplored(start));
      break;
  }
  // Runs for every outcome, so the empty text of a failed search is split too.
  const nav::TwoLines lines = nav::split_path_lines(r.text);
  check(lines.first + lines.second == r.text && lines.first.size() <= 65);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const Universe u = make_table(in);
  const int n = u.size();

  // The fast field reading agrees with the table's own.
  std::array<int, orv::database::kMaxWarps> targets{};
  // Starts and ends one step outside the table, so sectors that do not exist are compared as well.
  for (int s = -1; s <= n + 1; ++s) {
    const int count = nav::detail::warp_targets(u, u.block().data(), s, targets);
    std::size_t k = 0;
    for (int t : warps(u, s))
      if (t >= 1 && t <= n) check(k < static_cast<std::size_t>(count) && targets[k++] == t);
    check(k == static_cast<std::size_t>(count));
  }

  for (int q = 0; q < 4 && !in.empty(); ++q) {
    const int start = any_sector(in, n);
    const int destination = any_sector(in, n);
    const std::uint8_t l = in.next();
    // Without the top bit the limit runs from -1 to 10, so zero and negative limits are tried too.
    check_search(u, start, destination, l & 0x80 ? nav::kPathLimit : static_cast<int>(l % 12) - 1);
  }

  std::vector<std::string> fighters;
  for (int f = in.next() % 5; f > 0; --f) fighters.push_back(orv::database::sector_text(any_sector(in, n)));
  const int from = any_sector(in, n);
  const int to = any_sector(in, n);
  const nav::PathScreen t = nav::transwarp_path(u, std::to_string(from), std::to_string(to), fighters);
  check(t.hops >= 0 && t.hops <= nav::kPathLimit);
  const nav::PathScreen s = nav::standard_path(u, std::to_string(from), std::to_string(to));
  check(s.hops >= 0 && s.hops <= nav::kPathLimit);
  // Fighters may only shorten the trip; a standard count of 0 gives no length to compare with.
  if (!fighters.empty() && !t.standard_warps.empty()) check(t.hops <= s.hops || s.hops == 0);
  const nav::ShipDistances ships = nav::ship_distances(u, std::to_string(from), fighters);
  check(ships.distances.size() == fighters.size() && ships.searches <= static_cast<int>(fighters.size()));

  const nav::DeadEndReport ends = nav::find_dead_ends(u, "01-01-2027");
  int previous = 0;
  for (const nav::DeadEnd& e : ends.entries) {
    // Strictly rising numbers also rule out a sector listed twice.
    check(e.sector > previous && u.explored(e.sector) && e.length >= 1);
    previous = e.sector;
  }
  // Three fixed lines plus one for every four entries, rounded up: 5 entries make 3 + 8 / 4 = 5
  // lines. No entries means no lines at all.
  check(ends.file_lines.size() == (ends.entries.empty() ? 0 : 3 + (ends.entries.size() + 3) / 4));

  for (int c = 0; c <= n + 1; ++c) {
    const nav::Neighbourhood nb = nav::build_neighbourhood(u, c);
    check(nb.explored == u.explored(c));
    bool gap = false;
    for (const nav::MapBox& b : nb.first_ring) {
      check(!(gap && b.drawn));  // the ring stops at its first empty slot
      gap = gap || !b.drawn;
    }
  }
  return 0;
}
