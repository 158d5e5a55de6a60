// Where the fixed parts of the screen are: the message line, the control
// panel's fields and the alert boxes beside the game's report lines. One
// table for the toolkit, the recogniser, the panel, the icon tool and the
// tests, so that a field moved in one place moves everywhere.
#pragma once

#include <array>
#include <cstddef>

#include "screen/ega.h"

namespace orv::screen {

struct Rect {
  int x1, y1, x2, y2;  // corners, inclusive
  constexpr int width() const { return x2 - x1 + 1; }
  constexpr int height() const { return y2 - y1 + 1; }
};

// The message line: the strip at the foot of the screen, text row 43.
inline constexpr Rect kMessageLine{4, 336, 634, 344};
inline constexpr int kMessageRow = 43;
inline constexpr int kMessageTextY = 337;
// The inside of the message bar's well, a pixel taller than the line above
// and below: painted whole when the bar is drawn and when a field typed on
// the line is redrawn.
inline constexpr Rect kMessageWell{4, 335, 634, 345};

// The panel's fields: each a cyan window and where its text is drawn.
struct PanelField {
  Rect window;  // filled with the field colour before the text is drawn
  int text_x, text_y;
};
inline constexpr int kFieldColour = colour(Colour::kCyan);
// The game name is drawn centred in its window.
inline constexpr PanelField kGameNameField{{128, 242, 218, 251}, 126, 244};
inline constexpr PanelField kStarDockField{{231, 243, 271, 251}, 237, 244};
inline constexpr PanelField kLastMoveField{{183, 270, 270, 280}, 183, 272};
// The explored share is console text ("####%") at text row 35, column 16.
inline constexpr PanelField kExploredField{{127, 270, 167, 280}, 120, 272};
inline constexpr int kExploredRow = 35, kExploredColumn = 16;
// The last-move field holds 11 characters.
inline constexpr std::size_t kLastMoveWidth = 11;

// The alert boxes at the right edge of the terminal window. The box is a
// panel (x, y - 2) of the given width and 21 pixels high; the icon is put
// at (icon_x, y + icon_dy), by exclusive-or or by copy onto the box's fill.
enum class Alert : std::size_t { kShips, kMines, kAliens, kPlanets, kPortClass, kCount };
struct AlertBox {
  int box_x, box_width, border, fill;
  int icon_x, icon_dy;
  bool by_xor;
};
inline constexpr std::array<AlertBox, static_cast<std::size_t>(Alert::kCount)> kAlertBoxes = {{
    {514, 32, 15, 9, 515, -1, true},   // ships
    {547, 22, 15, 4, 548, -1, true},   // enemy mines
    {570, 22, 10, 2, 572, 0, false},   // traders and aliens
    {593, 22, 7, 10, 594, -1, true},   // planets
    {616, 22, 11, 10, 617, -1, false}, // a port of a chosen class
}};
constexpr const AlertBox& alert_box(Alert a) { return kAlertBoxes[static_cast<std::size_t>(a)]; }
inline constexpr int kAlertBoxHeight = 21;

}  // namespace orv::screen
