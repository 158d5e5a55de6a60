#include "status/panel.h"

#include "terminal/state.h"

namespace orv::status {

void scatter_stars(State& st, int width, int height, int top, int count) {
  if (!st.settings.space_graphics) return;
  for (int i = 0; i < count; ++i) {
    const int x = static_cast<int>(st.random() * width);
    const int y = static_cast<int>(st.random() * height) + top;
    int c = static_cast<int>(st.random() * 14) + 1;
    // Keep the sky quiet: only dim greys, cyan and white stars.
    switch (c) {
      case 2: case 4: case 5: c = 8; break;
      case 10: case 12: case 13: c = 7; break;
      case 1: case 14: c = 3; break;
      case 9: c = 15; break;
      default: break;
    }
    st.ega.plot_pixel(screen::kReplace, c, x, y);
  }
}

// The lamp bank and the location menus are drawn with the panel itself.
void blink_lamps(State&) {}
void draw_location_menu(State&) {}

}  // namespace orv::status
