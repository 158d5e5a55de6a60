// The icon picture: every icon of the control panel and of the alert boxes,
// drawn at the screen rectangle the program cuts it from once the picture
// has been placed at (8, 10).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "screen/ega.h"

namespace orv::gfxgen {

struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive corners
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
};

// Where the picture goes on the screen, and the part of the screen it
// covers (every icon lies inside).
inline constexpr int kPlaceX = 8;
inline constexpr int kPlaceY = 10;
inline constexpr Rect kPictureArea{kPlaceX, kPlaceY, 311, 68};

struct Point {
  int x = 0, y = 0;
};

// An alert box beside a game line (top at the line's y - 2, 22 rows): the
// box, then the icon at (icon_x, y + icon_dy), by copy or by exclusive-or
// onto the box's fill.
struct AlertBox {
  int box_x = 0, box_width = 0, border = 0, fill = 0;
  int icon_x = 0, icon_dy = 0;
  bool by_xor = false;
};

struct IconInfo {
  std::string_view name;
  Rect cut;                         // screen rectangle after placement
  std::optional<Point> button;      // put there by copy, on a grey button
  std::optional<AlertBox> alert;
};

// The icons the picture holds, in the order of the panel's buttons and
// then the alerts. The CIM icon is not listed: it is a block of the picture
// put by exclusive-or onto a yellow patch of its button (see `kCimBlock`).
const std::vector<IconInfo>& icon_table();
inline constexpr Rect kCimBlock{70, 47, 92, 68};

// Draws all icons on the active page, at their screen rectangles, on a
// black screen. Outside the icons the screen is left at colour 0.
void draw_icon_picture(screen::Ega& ega);

// The program's preparation of the placed picture before it cuts the
// icons (fills, outlines and dots that finish some icons).
void prepare_icons(screen::Ega& ega);

}  // namespace orv::gfxgen
