// The control panel's own state: which layout is shown, what its menu
// window shows, the lamps, and the icons cut from the icon picture.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/ega.h"

namespace orv::status {

// The split layout shows the control panel below a 24-row terminal, the
// full layout a 40-row terminal.
inline constexpr int kSplitRows = 24;
inline constexpr int kFullRows = 40;

struct PanelState {
  int terminal_rows = kSplitRows;  // kSplitRows or kFullRows
  bool split() const { return terminal_rows == kSplitRows; }

  // What the menu window shows in the split layout: the current location's
  // command list, or (in a shop it has no list for) the hatch. Kept in
  // every layout, so that a switch back shows the right one.
  bool shop_hatched = false;

  // The lamps: the step counter 1-10 (0 before the first step), the
  // top-left corner of the lamp drawn last, and when they last stepped
  // (program clock).
  int lamp_counter = 0;
  int lamp_x = 121;
  int lamp_y = 209;
  std::int64_t last_lamp_ms = -1000000;

  // The icons cut from the icon picture (indexed by IconId), and the
  // emblem kept for the map.
  std::vector<screen::ScreenBlock> icons;
  screen::ScreenBlock emblem;
};

}  // namespace orv::status
