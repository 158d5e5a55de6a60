// The control panel, the screen layouts and the idle animations.
#pragma once

namespace orv {
struct State;
}

namespace orv::status {

// Sprinkles `count` stars over the area (0, top)-(width, top + height)
// when space graphics is on.
void scatter_stars(State& st, int width, int height, int top, int count);
// One step of the panel's lamps.
void blink_lamps(State& st);
// Shows the command list of the current game location in the panel.
void draw_location_menu(State& st);

}  // namespace orv::status
