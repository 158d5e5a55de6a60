// The control panel, the screen layouts and the idle animations.
#pragma once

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
// One step of the panel's lamps.
void blink_lamps(State& st);
// Shows the command list of the current game location in the panel.
void draw_location_menu(State& st);

}  // namespace orv::status
