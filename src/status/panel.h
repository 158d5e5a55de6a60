// The control panel, the screen layouts and the idle animations.
#pragma once

#include "screen/ega.h"

namespace orv {
struct State;
}

namespace orv::status {

// The title screen and the panel, drawn once at start-up (on page 0 while
// page 1 is shown, then shown). Loads the icons from the icon picture.
void draw_main_screen(State& st);
// Switches between the split layout (panel shown) and the full layout.
void toggle_layout(State& st);
// Repaints the panel's changing fields from the program state.
void refresh_panel_fields(State& st);
// Sprinkles `count` stars over the area (0, top)-(width, top + height)
// when space graphics is on.
void scatter_stars(State& st, int width, int height, int top, int count);
// One step of the panel's lamps (only while the split layout is shown).
void blink_lamps(State& st);
// Shows the command list of the current game location in the panel
// (only in the split layout).
void draw_location_menu(State& st);
// Outlines the panel's menu area and hatches it: the game is in a shop
// whose commands the panel does not list (only in the split layout).
void hatch_location_menu(State& st);

// Light grey with diagonal rows of dark-grey and white dots.
const screen::TilePattern& hatch_pattern();

// The menu area inside the panel's menu window.
inline constexpr int kMenuX1 = 285, kMenuY1 = 205, kMenuX2 = 636, kMenuY2 = 293;

}  // namespace orv::status
