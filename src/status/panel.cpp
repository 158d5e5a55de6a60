#include "status/panel.h"

#include "screen/toolkit.h"
#include "status/icons.h"
#include "terminal/state.h"

namespace orv::status {

// A plain screen until the panel's own drawing arrives: a cleared page with
// the message line, and the icon picture loaded.
void draw_main_screen(State& st) {
  st.ega.set_text_grid(43);
  st.ega.set_active_page(0);
  st.ega.set_visible_page(1);
  st.ega.clear();
  st.ega.fill_rect(0, 331, 639, 349, 7);
  st.ega.fill_rect(4, 335, 634, 345, 9);
  screen::ScreenBlock picture;
  std::string error;
  if (load_icon_picture(st.plat.dos(), picture, error)) st.icons.push_back(std::move(picture));
  st.ega.set_visible_page(0);
}

void toggle_layout(State& st) {
  st.terminal_rows = st.terminal_rows == kSplitRows ? kFullRows : kSplitRows;
}

void refresh_panel_fields(State& st) {
  screen::refresh_panel_fields(st.ui, st.game_name, st.universe.explored_percent, st.capture_state,
                               st.black_box_mode, st.macro_var[16], st.macro_var[15]);
}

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
