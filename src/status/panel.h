// The control panel, the screen layouts and the idle animations.
#pragma once

#include "screen/ega.h"
#include "screen/geometry.h"
#include "status/status_parts.h"

namespace orv::status {

// The title screen and the panel, drawn once at start-up (on page 0 while
// page 1 is shown, then shown). Loads the icons from the icon picture file
// (see icons.h); without it the buttons stay without their picture icons.
void draw_main_screen(StatusParts& st);
// The same with an icon picture at hand instead of the file's (the icon
// tool's preview draws the panel with the picture it has just made).
void draw_main_screen(StatusParts& st, const screen::ScreenBlock& picture);
// An alert box with its icon beside a game line whose alert top is y: the
// box from y - 2, as geometry.h places it.
void draw_alert(screen::Ui& ui, const PanelState& panel, screen::Alert alert, int y);
// Switches between the split layout (panel shown) and the full layout.
void toggle_layout(StatusParts& st, const PanelFields& fields);
// Repaints the panel's changing fields.
void refresh_panel_fields(StatusParts& st, const PanelFields& fields);
// One step of the panel's lamps (only while the split layout is shown).
void blink_lamps(StatusParts& st);
// Shows the command list of the current game location in the panel
// (only in the split layout).
void draw_location_menu(StatusParts& st);
// Outlines the panel's menu area and hatches it: the game is in a shop
// whose commands the panel does not list (only in the split layout).
void hatch_location_menu(StatusParts& st);

// Light grey with diagonal rows of dark-grey and white dots.
const screen::TilePattern& hatch_pattern();

// The menu area inside the panel's menu window.
inline constexpr int kMenuX1 = 285, kMenuY1 = 205, kMenuX2 = 636, kMenuY2 = 293;

}  // namespace orv::status
