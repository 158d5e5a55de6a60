#include "navigation/path_finder.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "database/database.h"
#include "navigation/warp_fields.h"

namespace orv::navigation {

namespace {

constexpr std::string_view kTranswarp = "> (Transwarp) > ";
constexpr std::string_view kNoPathToSector = "No path found to sector ";
constexpr std::string_view kSearchAborted = "Search Aborted. No path found to destination.";
constexpr std::string_view kNoPathFromFighter = "   No path to destination sector.";
constexpr std::size_t kFirstLineMax = 65;

// The sector a text names, or 0 when it names none of the table.
int sector_in_table(const database::Universe& u, std::string_view text) {
  const std::int64_t v = database::sector_value(text);
  return v >= 1 && v <= u.size() ? static_cast<int>(v) : 0;
}

std::string_view without_leading_blanks(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return t;
}

// The path from start to `last`, read back along the sector each was first
// reached from.
void fill_path(PathResult& r, const std::vector<int>& reached_from, int start, int last) {
  for (int s = last; s != start; s = reached_from[static_cast<std::size_t>(s)]) r.sectors.push_back(s);
  r.sectors.push_back(start);
  std::reverse(r.sectors.begin(), r.sectors.end());
  for (std::size_t i = 0; i < r.sectors.size(); ++i) {
    if (i) r.text += "> ";
    r.text += std::to_string(r.sectors[i]);
  }
}

}  // namespace

std::string pad_sector_text(std::string_view text) {
  std::string out;
  if (text.size() < 4) out.assign(4 - text.size(), ' ');
  out += text;
  return out;
}

PathResult find_path(const database::Universe& u, std::string_view start_text, std::string_view destination_text,
                     int limit) {
  PathResult r;
  const std::string start_padded = pad_sector_text(start_text);
  const int start = sector_in_table(u, start_padded);
  const int destination = sector_in_table(u, pad_sector_text(destination_text));

  if (start != 0 && u.unexplored(start)) {
    r.outcome = PathOutcome::Unexplored;
    r.text = std::string(kNotExploredText) + start_padded;
    return r;
  }

  // reached_from[s]: the sector s was first reached from; 0 while s is not
  // seen (slot 0 is never a sector and stays 0). The start is its own
  // origin. The frontier rounds lie one after the other in `frontier`; each
  // sector enters it at most once, and a masked-out field is written to the
  // slot after the last entry (hence one spare).
  const std::size_t n = static_cast<std::size_t>(u.size());
  std::vector<int> reached_from(n + 1, 0);
  std::unique_ptr<int[]> frontier(new int[n + 2]);
  int* const origin = reached_from.data();
  if (start != 0) origin[start] = start;
  frontier[0] = start;
  std::size_t round_begin = 0;
  std::size_t round_end = 1;
  const char* const block = u.block().data();
  const unsigned sectors = static_cast<unsigned>(n);

  for (int hops = 1;; ++hops) {
    if (hops >= limit) {
      r.outcome = PathOutcome::GaveUp;
      r.hops = limit;
      return r;
    }
    std::size_t next_end = round_end;
    for (std::size_t i = round_begin; i < round_end; ++i) {
      const int from = frontier[i];
      if (static_cast<unsigned>(from - 1) >= sectors) continue;  // a start outside the table
      const char* const record = block + static_cast<std::size_t>(from - 1) * database::kRecordLength;
      // All six fields are read every time and the ones after the list's
      // end, outside the table or already seen are masked out rather than
      // branched around: which of them count is different for every
      // sector, so branches on it would mostly be mispredicted.
      bool listed = true;
      for (int k = 0; k < database::kMaxWarps; ++k) {
        const int to = detail::field_value(record + 5 * k);
        listed &= to != 0;
        const bool in_table = listed & (static_cast<unsigned>(to - 1) < sectors);
        const std::size_t slot = in_table ? static_cast<std::size_t>(to) : 0;
        const bool fresh = in_table & (origin[slot] == 0);
        if (fresh && to == destination) {
          origin[slot] = from;
          r.outcome = PathOutcome::Found;
          r.hops = hops;
          fill_path(r, reached_from, start, destination);
          return r;
        }
        origin[slot] = fresh ? from : origin[slot];
        frontier[next_end] = to;
        next_end += fresh;
      }
    }
    if (next_end == round_end) return r;  // nothing new: no path, hop count 0
    round_begin = round_end;
    round_end = next_end;
  }
}

TwoLines split_path_lines(std::string_view text) {
  TwoLines out;
  if (text.size() <= kFirstLineMax) {
    out.first = text;
    return out;
  }
  std::size_t cut = kFirstLineMax;
  if (text.substr(63, 2) != "> ") {
    // The last "> " that starts at or before character 63 (0-based 62).
    const std::size_t at = text.substr(0, 64).rfind("> ");
    if (at != std::string_view::npos) cut = at + 2;
  }
  out.first = text.substr(0, cut);
  out.second = text.substr(cut);
  return out;
}

PathScreen standard_path(const database::Universe& u, std::string_view start, std::string_view destination) {
  const PathResult r = find_path(u, start, destination, kPathLimit);
  PathScreen s;
  TwoLines lines = split_path_lines(r.text);
  s.first_line = std::move(lines.first);
  s.second_line = std::move(lines.second);
  s.hops = r.hops;
  if (r.hops == 0) s.second_line = std::string(kNoPathToSector) + pad_sector_text(destination);
  // Character 16 is "t" only in a message of the search, never in a path.
  if (s.first_line.size() >= 16 && s.first_line[15] == 't') {
    s.second_line = std::move(s.first_line);
    s.first_line.clear();
  }
  return s;
}

PathScreen transwarp_path(const database::Universe& u, std::string_view start, std::string_view destination,
                          const std::vector<std::string>& fighters) {
  if (fighters.empty()) {
    PathScreen s = standard_path(u, start, destination);
    s.no_fighters = true;
    return s;
  }
  PathScreen s;
  const PathResult standard = find_path(u, start, destination, kPathLimit);
  if (standard.outcome == PathOutcome::NoPath) {
    s.first_line = standard.text;
    s.second_line = kSearchAborted;
    return s;
  }
  // An unexplored start still has the fighters to jump to; its standard
  // count is unknown and counts as the limit.
  const bool unexplored = standard.outcome == PathOutcome::Unexplored;
  s.standard_warps = unexplored ? "???" : printed_number(standard.hops);
  int best = unexplored ? kPathLimit : standard.hops;
  std::string route = standard.text;
  bool routed = standard.outcome == PathOutcome::Found;

  const std::string from = std::string(without_leading_blanks(pad_sector_text(start)));
  const int target = sector_in_table(u, pad_sector_text(destination));
  const bool fighter_at_destination =
      target != 0 && std::any_of(fighters.begin(), fighters.end(), [&](const std::string& f) {
        return sector_in_table(u, pad_sector_text(f)) == target;
      });
  bool fighter_without_path = false;
  if (fighter_at_destination) {
    best = 1;
    route = from + std::string(kTranswarp) + pad_sector_text(destination);
    routed = true;
  } else {
    for (const std::string& f : fighters) {
      const PathResult p = find_path(u, f, destination, best);
      if (p.outcome == PathOutcome::NoPath || p.outcome == PathOutcome::Unexplored) {
        // Says nothing about the other fighters or the route already found.
        fighter_without_path = true;
        continue;
      }
      if (p.outcome == PathOutcome::Found && p.hops + 1 < best) {
        best = p.hops + 1;
        route = from + std::string(kTranswarp) + p.text;
        routed = true;
      }
    }
  }
  s.hops = best;
  if (!routed && fighter_without_path) {
    s.second_line = kNoPathFromFighter;
    return s;
  }
  TwoLines lines = split_path_lines(route);
  s.first_line = std::move(lines.first);
  s.second_line = std::move(lines.second);
  return s;
}

std::vector<std::string> fighter_sectors(const std::vector<std::string>& report_lines) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < report_lines.size() && !std::string_view(report_lines[i]).ends_with("ers:")) ++i;
  i += 2;  // the heading and the line after it
  for (; i < report_lines.size(); ++i) {
    const std::string_view line = report_lines[i];
    if (line.size() >= 20 && line.substr(12, 8) == "rs Found") break;
    if (line.size() >= 22 && line.substr(17, 5) == "Total") break;
    out.emplace_back(line.substr(0, 4));
  }
  return out;
}

ShipDistances ship_distances(const database::Universe& u, std::string_view typed,
                             const std::vector<std::string>& ship_sectors) {
  ShipDistances out;
  const std::string from = pad_sector_text(typed);
  const std::int64_t typed_value = database::sector_value(from);
  const std::string* previous = nullptr;
  int distance = 0;
  for (const std::string& t : ship_sectors) {
    if (database::sector_value(t) == typed_value) {
      distance = 0;
    } else if (previous == nullptr || *previous != t) {
      distance = find_path(u, from, t, kPathLimit).hops;
      ++out.searches;
    }
    out.distances.push_back(distance);
    previous = &t;
  }
  return out;
}

std::string printed_number(int n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -static_cast<long long>(n) : n); }

}  // namespace orv::navigation
