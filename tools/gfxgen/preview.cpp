#include "preview.h"

#include <algorithm>

#include "icon_picture.h"

namespace orv::gfxgen {
namespace {

using screen::Ega;
using screen::PutMode;

// Boxes in the manner of the panel: a face, a light and a dark edge, and
// optionally a dark frame one pixel outside.
void bevel(Ega& ega, int x, int y, int w, int h, bool raised, bool outline = false) {
  const int light = raised ? 15 : 8, dark = raised ? 8 : 15;
  ega.fill_rect(x, y, x + w, y + h, 7);
  ega.line(x, y, x + w, y, light);
  ega.line(x, y, x, y + h, light);
  ega.line(x, y + h, x + w, y + h, dark);
  ega.line(x + w, y, x + w, y + h, dark);
  if (outline) ega.rect(x - 1, y - 1, x + w + 1, y + h + 1, 8);
}

// The letters "IM" as the panel's small lettering draws them at (76, 256).
void small_im(Ega& ega) {
  ega.line(77, 256, 79, 256, 15);
  ega.line(78, 250, 78, 256, 15);
  ega.line(77, 250, 79, 250, 15);
  ega.line(83, 256, 83, 250, 15);
  ega.line(83, 250, 85, 252, 15);
  ega.line(85, 252, 85, 253, 15);
  ega.line(85, 252, 87, 250, 15);
  ega.line(87, 250, 87, 256, 15);
}

void draw_panel_mockup(Ega& ega, const std::vector<screen::ScreenBlock>& icons,
                       const screen::ScreenBlock& cim, const screen::ScreenBlock& prepared) {
  bevel(ega, 0, 202, 640, 95, true);
  bevel(ega, 0, 298, 640, 32, true);
  bevel(ega, 2, 300, 552, 29, false);
  for (int n = 1; n <= 10; ++n) {
    const int x = 4 + 55 * (n - 1);
    bevel(ega, x, 302, 52, 25, true, true);
    ega.draw_text(screen::kReplace, "F", x + 3, 305, 4, 7, 8);
    ega.draw_text(screen::kReplace, std::to_string(n), x + 1, 316, 4, 7, 8);
  }
  bevel(ega, 0, 331, 640, 18, true);
  bevel(ega, 2, 333, 636, 14, false);
  ega.fill_rect(4, 335, 634, 345, 9);
  bevel(ega, 2, 212, 111, 83, false);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) bevel(ega, 4 + 55 * col, 214 + 27 * row, 52, 25, true, true);
  bevel(ega, 284, 204, 354, 91, false);

  const auto& table = icon_table();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].button) ega.put_block(table[i].button->x, table[i].button->y, icons[i], PutMode::kCopy);
  // The CIM button is finished on the panel itself.
  ega.fill_rect(63, 243, 85, 264, 14);
  ega.put_block(63, 243, cim, PutMode::kXor);
  ega.fill_rect(85, 243, 93, 264, 9);
  small_im(ega);

  ega.put_block(300, 208, prepared, PutMode::kCopy);
  // The alert boxes, all on one line.
  const int y = 276;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!table[i].alert) continue;
    const AlertBox& a = *table[i].alert;
    ega.fill_rect(a.box_x, y - 2, a.box_x + a.box_width, y + 19, a.fill);
    ega.line(a.box_x, y - 2, a.box_x + a.box_width, y - 2, a.border);
    ega.line(a.box_x, y - 2, a.box_x, y + 19, a.border);
    ega.line(a.box_x, y + 19, a.box_x + a.box_width, y + 19, 8);
    ega.line(a.box_x + a.box_width, y - 2, a.box_x + a.box_width, y + 19, 8);
    ega.put_block(a.icon_x, y + a.icon_dy, icons[i], a.by_xor ? PutMode::kXor : PutMode::kCopy);
  }
}

// Copies the screen rectangle r, enlarged sx by sy, to (x, y).
void enlarge(Ega& ega, const Rect& r, int x, int y, int sx, int sy) {
  for (int py = r.y1; py <= r.y2; ++py)
    for (int px = r.x1; px <= r.x2; ++px) {
      const int cx = x + (px - r.x1) * sx, cy = y + (py - r.y1) * sy;
      ega.fill_rect(cx, cy, cx + sx - 1, cy + sy - 1, ega.pixel(px, py));
    }
}

}  // namespace

void draw_preview(Ega& ega, const screen::ScreenBlock& picture) {
  const auto& table = icon_table();
  // As the program does: place, prepare, cut.
  ega.set_active_page(1);
  ega.clear();
  ega.put_block(kPlaceX, kPlaceY, picture, PutMode::kXor);
  prepare_icons(ega);
  std::vector<screen::ScreenBlock> icons;
  for (const IconInfo& icon : table)
    icons.push_back(ega.save_block(icon.cut.x1, icon.cut.y1, icon.cut.x2, icon.cut.y2));
  const screen::ScreenBlock cim = ega.save_block(kCimBlock.x1, kCimBlock.y1, kCimBlock.x2, kCimBlock.y2);
  const Rect& area = kPictureArea;
  const screen::ScreenBlock prepared = ega.save_block(area.x1, area.y1, area.x2, area.y2);

  ega.set_active_page(0);
  ega.set_visible_page(0);
  ega.clear();
  draw_panel_mockup(ega, icons, cim, prepared);

  // Every icon in its place with a little of its surroundings, enlarged
  // 2 x 3 (about the shape a 4:3 monitor gives it).
  std::vector<Rect> shown;
  for (const IconInfo& icon : table) {
    if (icon.button) {
      const Point b = *icon.button;
      shown.push_back({b.x - 2, b.y - 2, b.x + icon.cut.width() + 1, b.y + icon.cut.height() + 1});
    }
  }
  shown.push_back({61, 241, 95, 266});  // the CIM button
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!table[i].alert) continue;
    const AlertBox& a = *table[i].alert;
    shown.push_back({a.box_x, 276 - 2, a.box_x + a.box_width, 276 + 19});
  }
  constexpr int kSx = 2, kSy = 3, kGap = 6;
  int x = kGap, y = kGap, row_h = 0;
  for (const Rect& r : shown) {
    const int w = r.width() * kSx, h = r.height() * kSy;
    if (x + w > screen::kWidth - kGap) {
      x = kGap;
      y += row_h + kGap;
      row_h = 0;
    }
    enlarge(ega, r, x, y, kSx, kSy);
    x += w + kGap;
    row_h = std::max(row_h, h);
  }
}

}  // namespace orv::gfxgen
