#include "preview.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "screen/geometry.h"
#include "screen/ui.h"
#include "status/icons.h"
#include "status/panel.h"
#include "status/status_parts.h"

namespace orv::gfxgen {
namespace {

using screen::Ega;
using screen::Rect;

// The top of the screen above the panel, where the program shows its title
// until the terminal's first clear; the preview puts its enlargements here.
constexpr int kAboveThePanel = 201;
// The alert boxes stand where the recogniser puts them beside the lowest
// line of the split layout's terminal, clear of the enlargements above.
constexpr int kAlertY = 178;

// Copies the rectangle r of `from` (a whole page), enlarged sx by sy, to
// (x, y) of the active page.
void enlarge(Ega& ega, const std::vector<std::uint8_t>& from, const Rect& r, int x, int y, int sx,
             int sy) {
  for (int py = r.y1; py <= r.y2; ++py)
    for (int px = r.x1; px <= r.x2; ++px) {
      const int cx = x + (px - r.x1) * sx, cy = y + (py - r.y1) * sy;
      ega.fill_rect(cx, cy, cx + sx - 1, cy + sy - 1,
                    from[static_cast<std::size_t>(py * screen::kWidth + px)]);
    }
}

// What is shown enlarged: every icon on its button and the CIM button, with
// a little of their surroundings, then the alert boxes left to right.
std::vector<Rect> shown_rectangles() {
  std::vector<Rect> shown;
  const auto& places = status::icon_places();
  for (const status::IconPlace& p : places) {
    if (p.button) {
      const auto [x, y] = *p.button;
      shown.push_back({x - 2, y - 2, x + (p.x2 - p.x1) + 2, y + (p.y2 - p.y1) + 2});
    }
  }
  const status::IconPlace& cim = places[status::kIconCim];
  shown.push_back({cim.x1 - 2, cim.y1 - 2, cim.x2 + 2, cim.y2 + 2});
  for (const screen::AlertBox& a : screen::kAlertBoxes)
    shown.push_back({a.box_x, kAlertY - 2, a.box_x + a.box_width, kAlertY - 2 + screen::kAlertBoxHeight});
  return shown;
}

}  // namespace

void draw_preview(platform::Platform& plat, Ega& ega, const screen::ScreenBlock& picture) {
  screen::Ui ui(plat, ega);
  status::GameTracker game;
  status::PanelState panel;
  const std::deque<std::string> history;
  const std::string no_class;
  status::StatusParts st{ui, game, panel, history, {no_class, no_class}};
  status::draw_main_screen(st, picture);

  ega.fill_rect(0, 0, screen::kWidth - 1, kAboveThePanel, 0);
  for (std::size_t a = 0; a < screen::kAlertBoxes.size(); ++a)
    status::draw_alert(ui, panel, static_cast<screen::Alert>(a), kAlertY);

  // Enlarged 2 x 3 (about the shape a 4:3 monitor gives them), read from
  // the screen as it stands before the first enlargement lands.
  const std::vector<std::uint8_t> screen_now = ega.page_pixels(0);
  constexpr int kSx = 2, kSy = 3, kGap = 6;
  int x = kGap, y = kGap, row_h = 0;
  for (const Rect& r : shown_rectangles()) {
    const int w = r.width() * kSx, h = r.height() * kSy;
    if (x + w > screen::kWidth - kGap) {
      x = kGap;
      y += row_h + kGap;
      row_h = 0;
    }
    enlarge(ega, screen_now, r, x, y, kSx, kSy);
    x += w + kGap;
    row_h = std::max(row_h, h);
  }
}

}  // namespace orv::gfxgen
