// The neighbourhood of one sector as the map screen draws it: the sector in
// the middle, its warps in a first ring of up to six slots, and the warps of
// those further out in a second ring. Pure: the map drawing places the boxes,
// lines and numbers by slot and place.
#pragma once

#include <array>
#include <string>

#include "database/universe.h"

namespace orv::navigation {

inline constexpr int kRingSlots = 6;         // first-ring slots, one per warp of the centre
inline constexpr int kGridColumns = 7;       // column 1 the neighbour, 2-7 its other warps
inline constexpr int kSecondRingPlaces = 5;  // grid columns 2-6 are drawn

// Box colours: 7 plain, 14 a sector with a port, 12 unknown (unexplored).
inline constexpr int kPlainBox = 7;
inline constexpr int kPortBox = 14;
inline constexpr int kUnknownBox = 12;

struct MapBox {
  std::string label;        // the number as drawn, no leading blanks; empty: nothing
  bool drawn = false;       // the box and its line are drawn
  bool double_box = false;  // a dead end (a sector with one warp)
  int colour = kPlainBox;
};

struct Neighbourhood {
  // The centre is unexplored (or not in the table): the map shows the
  // "SECTOR NOT EXPLORED" notice instead and nothing else here is set.
  bool explored = false;
  // grid[i][1]: the i-th warp of the centre (rows 1-6); grid[i][2..7]: the
  // warps of that neighbour other than the centre, in its record's order.
  // Number texts without leading blanks, empty where nothing is known. As
  // built, before the repeats of the second ring are removed.
  std::array<std::array<std::string, kGridColumns + 1>, kRingSlots + 1> grid;
  MapBox centre;  // label: the 4-character sector text
  // Slot u at [u - 1]; drawn up to the first empty row.
  std::array<MapBox, kRingSlots> first_ring;
  // The link line of slot u (at [u - 1]): slot u's sector is among the warps
  // of slot u + 1 (slot 6: of slot 1).
  std::array<bool, kRingSlots> ring_links{};
  // Row B at [B - 1], place k at [k - 1] (grid column k + 1): the warps of
  // neighbour B with those already drawn in the first ring beside it
  // (rows B - 1 and B + 1, row 6 before 1) left out as gaps.
  std::array<std::array<MapBox, kSecondRingPlaces>, kRingSlots> second_ring;
};

// The neighbourhood of `sector`. Warp texts are split at runs of blanks;
// pieces beyond six in a record are not shown (there are only six slots and
// six columns), and a piece naming no sector of the table counts as unknown.
Neighbourhood build_neighbourhood(const database::Universe& u, int sector);

}  // namespace orv::navigation
