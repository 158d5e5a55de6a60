// Dead ends: sectors with a single warp at the end of a tunnel of sectors
// that each lead only on and back, walked from the dead end to the junction
// (a sector of three or more warps) where the tunnel opens out. Pure: the
// data menu shows the messages, writes the lines and waits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/universe.h"

namespace orv::navigation {

struct DeadEnd {
  int sector = 0;
  // The dead end and every sector of its tunnel up to, not including, the
  // junction.
  int length = 0;
  char port_class = ' ';  // the last character of the record: class digit or blank
  std::string entry;      // "2-(3)   20": length, "-(", class, ") ", sector text
};

struct DeadEndReport {
  std::vector<DeadEnd> entries;  // ascending by sector
  // The lines of the dead-ends file (".END"), each to be ended by CR LF;
  // empty when there is no entry ("No Data Found!", no file written).
  std::vector<std::string> file_lines;
};

// Walks every tunnel of the table. `date` is "MM-DD-YYYY" for the file's
// first line.
//
// A tunnel closed at both ends (two single-warp sectors joined only by
// two-warp sectors, so no junction) gives no entry for either end: the walk
// reaches the far end, finds no way on and drops the candidate, as for a
// tunnel that runs into an unexplored sector. Warp fields naming no sector
// of the table lead nowhere; every walk ends.
DeadEndReport find_dead_ends(const database::Universe& u, std::string_view date);

// The file's lines for `entries` (line 1: date and total, the heading, a
// blank line, then the entries four to a line, each after four blanks).
std::vector<std::string> dead_end_file_lines(const std::vector<DeadEnd>& entries, std::string_view date);

}  // namespace orv::navigation
