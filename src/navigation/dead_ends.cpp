#include "navigation/dead_ends.h"

#include "database/database.h"

namespace orv::navigation {

namespace {

constexpr std::size_t kEntriesPerLine = 4;
constexpr std::string_view kHeading = "      # of Sectors in Tunnel - (Port Class Type) - Sector #";

// The warp text of a sector with its trailing blanks removed; empty outside
// the table and for a record holding no data yet (nothing is known there).
std::string_view trimmed_warps(const database::Universe& u, int sector) {
  if (!u.has(sector) || u.no_data(sector)) return {};
  std::string_view t = u.warp_text(sector);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// Whether the tunnel entered from the dead end `w` opens out at a junction;
// `length` counts the tunnel's sectors. The walk goes on only through
// sectors whose first two warps include the way back. Its steps are
// bounded all the same: a walk of more than twice the table's sectors can
// only be a loop in inconsistent data and counts as closed.
bool walk_to_junction(const database::Universe& u, int w, int& length) {
  const long max_steps = 2L * u.size() + 2;
  length = 1;
  int previous = w;
  int current = u.warp(w, 1);
  for (long step = 0; step <= max_steps; ++step) {
    // Three or more warps: the junction.
    if (trimmed_warps(u, current).size() > 9) return true;
    const int a = u.has(current) ? u.warp(current, 1) : 0;
    const int b = u.has(current) ? u.warp(current, 2) : 0;
    if (a != previous && b != previous) return false;  // no way back
    ++length;
    const int next = a != previous ? a : b;
    previous = current;
    current = next;
  }
  return false;
}

}  // namespace

DeadEndReport find_dead_ends(const database::Universe& u, std::string_view date) {
  DeadEndReport report;
  for (int w = 1; w <= u.size(); ++w) {
    if (!u.explored(w) || trimmed_warps(u, w).size() != 4) continue;
    int length = 0;
    if (!walk_to_junction(u, w, length)) continue;
    DeadEnd d;
    d.sector = w;
    d.length = length;
    d.port_class = u.record(w).back();
    d.entry = std::to_string(length) + "-(" + d.port_class + ") " + database::sector_text(w);
    report.entries.push_back(std::move(d));
  }
  if (!report.entries.empty()) report.file_lines = dead_end_file_lines(report.entries, date);
  return report;
}

std::vector<std::string> dead_end_file_lines(const std::vector<DeadEnd>& entries, std::string_view date) {
  std::vector<std::string> lines;
  lines.push_back("  " + std::string(date) + "   Total: " + std::to_string(entries.size()) + " ");
  lines.emplace_back(kHeading);
  lines.emplace_back(" ");
  for (std::size_t i = 0; i < entries.size(); i += kEntriesPerLine) {
    std::string line;
    for (std::size_t k = i; k < entries.size() && k < i + kEntriesPerLine; ++k) line += "    " + entries[k].entry;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace orv::navigation
