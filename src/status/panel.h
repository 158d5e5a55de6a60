// The control panel, the screen layouts and the idle animations.
#pragma once

#include "screen/ega.h"
#include "status/status_parts.h"

namespace orv::status {

// The title screen and the panel, drawn once at start-up (on page 0 while
// page 1 is shown, then shown). Loads the icons from the icon picture.
void draw_main_screen(StatusParts& st);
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
