#include "navigation/neighbourhood.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace orv::navigation {

namespace {

// The blank-separated pieces of a warp text.
std::vector<std::string_view> pieces(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t from = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > from) out.push_back(text.substr(from, i - from));
  }
  return out;
}

// The sector a piece names, or 0 when it names none of the table.
int sector_of(const database::Universe& u, std::string_view piece) {
  const std::int64_t v = database::sector_value(piece);
  return v >= 1 && v <= u.size() ? static_cast<int>(v) : 0;
}

// The warp text of a sector; empty when nothing is known of it.
std::string_view warps_of(const database::Universe& u, int sector) {
  if (sector == 0 || u.no_data(sector)) return {};
  return u.warp_text(sector);
}

int box_colour(const database::Universe& u, int sector) {
  const std::string_view code = u.port_code(sector);
  return !code.empty() && code[0] == 'P' ? kPortBox : kPlainBox;
}

// A second-ring box: unknown when nothing is known (or the sector is
// unexplored), double for a sector with one warp, single for more.
void style_outer_box(const database::Universe& u, MapBox& box) {
  const int s = sector_of(u, box.label);
  std::string_view t = warps_of(u, s);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (t.empty() || t.front() == '0') {
    box.colour = kUnknownBox;
    return;
  }
  box.colour = box_colour(u, s);
  box.double_box = pieces(t).size() == 1;
}

bool among_warps(const std::array<std::string, kGridColumns + 1>& row, const std::string& sector) {
  for (int c = 2; c <= kGridColumns; ++c)
    if (row[static_cast<std::size_t>(c)] == sector) return true;
  return false;
}

}  // namespace

Neighbourhood build_neighbourhood(const database::Universe& u, int sector) {
  Neighbourhood nb;
  if (!u.explored(sector)) return nb;
  nb.explored = true;
  auto& grid = nb.grid;

  const std::vector<std::string_view> ring = pieces(u.warp_text(sector));
  for (std::size_t i = 0; i < ring.size() && i < kRingSlots; ++i) grid[i + 1][1] = ring[i];
  for (std::size_t i = 1; i <= kRingSlots && !grid[i][1].empty(); ++i) {
    const std::vector<std::string_view> further = pieces(warps_of(u, sector_of(u, grid[i][1])));
    if (further.size() < 2) continue;  // a single warp: back to the centre
    std::size_t column = 2;
    for (std::string_view p : further) {
      if (column > kGridColumns) break;
      if (database::sector_value(p) == sector) continue;
      grid[i][column++] = p;
    }
  }

  nb.centre.label = database::sector_text(sector);
  nb.centre.drawn = true;
  nb.centre.colour = box_colour(u, sector);
  nb.centre.double_box = grid[2][1].empty();

  std::size_t rows = 0;
  while (rows < kRingSlots && !grid[rows + 1][1].empty()) ++rows;
  for (std::size_t r = 1; r <= rows; ++r) {
    MapBox& box = nb.first_ring[r - 1];
    const int s = sector_of(u, grid[r][1]);
    box.label = grid[r][1];
    box.drawn = true;
    if (!grid[r][2].empty()) {
      box.colour = box_colour(u, s);
    } else if (u.explored(s)) {
      box.colour = box_colour(u, s);
      box.double_box = true;  // a dead end
    } else {
      box.colour = kUnknownBox;
    }
    const std::size_t next = r == kRingSlots ? 1 : r + 1;
    const bool next_exists = r == kRingSlots || r < rows;
    nb.ring_links[r - 1] = next_exists && among_warps(grid[next], grid[r][1]);
  }

  // The second ring leaves out the warps already drawn in the first ring
  // beside their row; only the grid's columns 2-6 have places.
  auto outer = grid;
  for (std::size_t b = 1; b <= kRingSlots; ++b) {
    const std::string& next = outer[b == kRingSlots ? 1 : b + 1][1];
    const std::string& previous = outer[b == 1 ? kRingSlots : b - 1][1];
    for (std::size_t c = 2; c <= kSecondRingPlaces + 1; ++c)
      if (outer[b][c] == next || outer[b][c] == previous) outer[b][c].clear();
  }
  for (std::size_t b = 1; b <= rows; ++b) {
    for (std::size_t k = 1; k <= kSecondRingPlaces; ++k) {
      MapBox& box = nb.second_ring[b - 1][k - 1];
      box.label = outer[b][k + 1];
      if (box.label.empty() || database::sector_value(box.label) == 0) continue;
      box.drawn = true;
      style_outer_box(u, box);
    }
  }
  return nb;
}

}  // namespace orv::navigation
