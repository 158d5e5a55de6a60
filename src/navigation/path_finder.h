// Shortest known paths over the sector table: the breadth-first search
// `find_path`, the lines of the "Display Path Between Sectors" screen for a
// standard and a transwarp route, the two-line split of a long path and the
// "Nearby Ships" distances. Everything here is pure: the screens call these
// and only draw what they return.
//
// The search goes round by round, as if each round's frontier were read
// from one scratch file and the next written to another: the frontier in
// the order its sectors were reached, and inside a sector its warp fields in
// record order. Of several shortest paths the first one met that way wins.
// The frontier is kept in memory; no file is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/universe.h"

namespace orv::navigation {

// The hop limit of the searches the user starts: a path needing 100 warps
// or more is given up.
inline constexpr int kPathLimit = 100;

// The result text for a start whose record is unexplored; the start's
// 4-character sector text follows.
inline constexpr std::string_view kNotExploredText = "    You have not explored ";

enum class PathOutcome {
  Found,       // `hops` warps; `text` and `sectors` hold the path
  NoPath,      // the known warps lead nowhere near it; hops 0
  GaveUp,      // the path would need `limit` warps or more; hops == limit
  Unexplored,  // the start's record is unexplored; hops 0, `text` the message
};

struct PathResult {
  PathOutcome outcome = PathOutcome::NoPath;
  // The hop count as the screens use it: the warps of the path found, 0
  // for no path or an unexplored start, the limit itself when given up.
  int hops = 0;
  // Found: the sector numbers joined by "> " ("1> 23> 456"). Unexplored:
  // kNotExploredText and the start's text. Otherwise empty.
  std::string text;
  std::vector<int> sectors;  // Found: start to destination, hops + 1 of them
};

// Pads a sector text to 4 characters with leading blanks ("7" -> "   7");
// a longer text is kept as it is.
std::string pad_sector_text(std::string_view text);

// The shortest known path from `start` to `destination` (sector texts,
// padded to 4 characters here), giving up at `limit` warps. Warp fields
// that name no sector of the table (negative, 0 after the list, above the
// table) are passed over, as are self-warps and repeats; a start outside
// the table has no warps. Start equal to destination is no path: the
// destination is never reached as a new sector.
PathResult find_path(const database::Universe& u, std::string_view start, std::string_view destination,
                     int limit);

// A path text for the two result lines: up to 65 characters stay on the
// first line; a longer text is cut after a "> " (the last one starting at
// or before character 63, unless characters 64-65 already are "> "), so
// that the first line ends with "> " and the second starts with a number.
// A text with no "> " there is cut after character 65.
struct TwoLines {
  std::string first;
  std::string second;
};
TwoLines split_path_lines(std::string_view text);

// What the path screen shows below its message line.
struct PathScreen {
  std::string first_line;   // text row 22, column 7
  std::string second_line;  // text row 23, column 7
  int hops = 0;             // the count after "Number of warps:" (see shown_warps)
  // Transwarp only: the count drawn after "Number of standard warps: " (a
  // number as printed, " 7", or "???" for an unexplored start); empty when
  // that line is not drawn.
  std::string standard_warps;
  // Transwarp asked for, but no fighter sectors: the standard lines are
  // shown, then "No Deployed Fighters Found" with a beep.
  bool no_fighters = false;

  // A search that gave up at the limit shows 0.
  int shown_warps() const { return hops == kPathLimit ? 0 : hops; }
};

// The standard path screen: `find_path` with the limit 100, the result split
// for two lines; no path adds "No path found to sector " and the
// destination's text; a message of `find_path` moves to the second line.
PathScreen standard_path(const database::Universe& u, std::string_view start, std::string_view destination);

// The transwarp path screen: the standard path, then for each fighter sector
// (in list order) the path from it, searched only up to the best count so
// far; a fighter in the destination sector is a route of 1. A route through
// a fighter reads the start's number, "> (Transwarp) > " and the fighter's
// path. A fighter from which no path leads (or that is not explored) is
// passed over; when no route at all was found and such a fighter was met,
// the second line is "   No path to destination sector.". An empty list
// gives the standard screen with `no_fighters` set.
PathScreen transwarp_path(const database::Universe& u, std::string_view start, std::string_view destination,
                          const std::vector<std::string>& fighters);

// The fighter sectors of the scan report, given as its lines (without line
// ends): after the line that ends with "ers:" and the one line after it, the
// first 4 characters of each line up to a line whose columns 13-20 read
// "rs Found" or whose columns 18-22 read "Total" (or the end). Every listed
// sector is kept, however many there are.
std::vector<std::string> fighter_sectors(const std::vector<std::string>& report_lines);

// The "Nearby Ships" distances from the typed sector to each ship's sector
// text (columns 6-9 of its fleet line), in fleet order: 0 for a ship in the
// typed sector; otherwise the hop count of `find_path` with the limit 100
// (0: no known path, 100: 100 warps or more). A ship in the same sector
// text as the ship before it reuses that distance without a search.
struct ShipDistances {
  std::vector<int> distances;
  int searches = 0;  // how many paths were searched
};
ShipDistances ship_distances(const database::Universe& u, std::string_view typed,
                             const std::vector<std::string>& ship_sectors);

// A number as the screens print numbers: a blank for the sign, then the
// digits (" 7", "-7").
std::string printed_number(int n);

}  // namespace orv::navigation
