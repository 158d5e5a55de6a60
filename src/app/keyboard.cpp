#include "app/keyboard.h"

#include <cctype>
#include <cstdio>

#include "config/library.h"
#include "config/settings_file.h"
#include "config/shell.h"
#include "config/ship_control.h"
#include "database/capture.h"
#include "database/database.h"
#include "database/level_scanner.h"
#include "macros/macro_menu.h"
#include "navigation/data_menu.h"
#include "navigation/map_screen.h"
#include "reports/scan_report.h"
#include "screen/toolkit.h"
#include "app/state.h"
#include "status/panel.h"
#include "terminal/black_box.h"
#include "terminal/printing.h"
#include "terminal/starlog.h"

namespace orv::app {

namespace {

namespace ctrl = platform::ctrl;

// The panel buttons the keys show pressed.
constexpr int kCaptureButton = 3;
constexpr int kMacroButton = 7;
constexpr int kConfigurationButton = 8;
constexpr int kBlackBoxButton = 14;

bool split_layout(const State& st) { return st.panel.split(); }

// Shows a panel button pressed while `run` runs (only in the split layout,
// where the panel is).
template <typename Run>
void with_button(State& st, int button, Run run) {
  const bool pressed = split_layout(st);
  if (pressed) screen::press_button(st.ui, button, 8, 15);
  run();
  if (pressed && split_layout(st)) screen::press_button(st.ui, button, 15, 8);
}

// The explored share in its panel field, as "####%" yellow on cyan. The
// cursor stays where the terminal has it.
void print_explored(State& st) {
  screen::Ega& e = st.ega;
  const int row = e.cursor_row(), column = e.cursor_column();
  const screen::Rect& w = screen::kExploredField.window;
  e.fill_rect(w.x1, w.y1, w.x2, w.y2, screen::kFieldColour);
  char text[16];
  std::snprintf(text, sizeof text, "%4d%%", st.universe.explored_percent);
  e.set_text_colour(141);
  e.locate(screen::kExploredRow, screen::kExploredColumn);
  e.print_text(text, false);
  e.locate(row, column);
}

void draw_stardock(State& st) {
  const screen::PanelField& f = screen::kStarDockField;
  st.ega.fill_rect(f.window.x1, f.window.y1, f.window.x2, f.window.y2, screen::kFieldColour);
  st.ega.draw_text(screen::kReplace, st.universe.stardock_sector, f.text_x, f.text_y, 14, screen::kFieldColour, 8);
}

void draw_message_bar(State& st) {
  screen::draw_panel(st.ui, 0, 331, 640, 18, 15, 8, 7, 0);
  screen::draw_panel(st.ui, 2, 333, 636, 14, 8, 15, 7, 0);
  st.ega.fill_rect(4, 335, 634, 345, screen::kMessageColour);
}

void configuration(State& st) {
  const int row = st.ega.cursor_row(), column = st.ega.cursor_column();
  with_button(st, kConfigurationButton, [&] {
    config::configuration_menu(st.config_parts);
    st.ega.locate(row, column);
  });
}

// A feature key whose feature is not built yet says so.
void not_available(State& st) { screen::show_message(st.ui, kNotAvailable); }

void key_macro(State& st, const platform::Key& key) {
  with_button(st, kMacroButton, [&] {
    if (st.alt_key_macro) st.alt_key_macro(key);
  });
}

}  // namespace

void handle_key(State& st, const platform::Key& key) {
  if (key.empty()) return;
  switch (key[0]) {
    case ctrl::kX:  // the exit question belongs to the main loop
      break;
    case ctrl::kC:  // the capture from the game's computer
      database::download_universe(st.capture_parts, st.game_name);
      break;
    case ctrl::kP:  // printing a file
      terminal::print_file(st.ui, st.settings.printer_port);
      break;
    case ctrl::kB:  // the Black Box recorder
      terminal::toggle_black_box(st.display_parts);
      break;
    case ctrl::kY:
      reload(st);
      break;
    case ctrl::kZ:
      status::toggle_layout(st.status_parts, st.panel_fields());
      break;
    default:
      // Keys are not echoed: what the player sees is what the game sends.
      if (!st.plat.link().carrier_lost()) st.plat.link().send(key);
      break;
  }
}

void handle_extended_key(State& st, const platform::Key& key) {
  if (key.size() < 2) return;
  switch (static_cast<unsigned char>(key[1])) {
    case 64:  // F6 the level scanner
      database::scan_levels(st.capture_parts, st.game_name);
      break;
    case 59:  // F1 the ship's library
      config::ships_library(st.library_parts);
      break;
    case 60:  // F2 the ship control center
      config::ship_control_center(st.ship_control_parts);
      break;
    case 67:  // F9 the shell, then a carriage return for the game's prompt
      config::shell_to_dos(st.shell_parts);
      if (!st.plat.link().carrier_lost()) st.plat.link().send("\r");
      break;
    case 68:  // F10 the utility menu, then a carriage return when it ran a program
      if (config::utility_menu(st.shell_parts) && !st.plat.link().carrier_lost()) st.plat.link().send("\r");
      break;
    case 61:  // F3 the Starlog
      terminal::toggle_starlog(st.ui, st.starlog);
      break;
    case 62:  // F4 the data menu
      navigation::data_menu(st.navigation_parts);
      break;
    case 63:  // F5
      sector_map(st, [](State& s) { navigation::map_screen(s.navigation_parts); });
      break;
    case 65:  // F7 the macro menu
      macros::macro_menu(st.ui, st.macro_table);
      break;
    case 66:  // F8
      configuration(st);
      break;
    default:
      key_macro(st, key);
      break;
  }
}

void reload(State& st) {
  screen::Ega& e = st.ega;
  screen::message_text(st.ui, "Reload:", 62);
  screen::message_text(st.ui, "Configuration (.CFG)   Database (.SCT/.PRT)   All Files", 132, 15);
  e.draw_text(screen::kReplace, "C", 131, screen::kMessageTextY, 12, screen::kMessageColour, 8);
  e.draw_text(screen::kReplace, "D", 315, screen::kMessageTextY, 12, screen::kMessageColour, 8);
  e.draw_text(screen::kReplace, "A", 500, screen::kMessageTextY, 12, screen::kMessageColour, 8);
  char choice = 0;
  while (choice != 'C' && choice != 'D' && choice != 'A') {
    const platform::Key k = st.ui.wait_key(false);
    choice = k.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(k[0]))) : 0;
  }
  screen::clear_message_line(st.ui);
  reports::save_busted_ports(st.ui, st.game_name, st.game.busted, st.settings.universe_size);
  if (choice == 'C' || choice == 'A') {
    config::read_settings(st.config_parts);
    // A universe size changed in the file takes effect now: the flags are
    // sized to it (keeping those set), so that busted ports in the new
    // sectors can be recorded.
    st.game.busted.resize(static_cast<std::size_t>(st.settings.universe_size) + 1, 0);
  }
  if (choice == 'D' || choice == 'A') database::load_database(st.database_parts, st.game_name, st.panel.split());
  if (split_layout(st)) {
    print_explored(st);
    draw_stardock(st);
  }
}

void sector_map(State& st, const std::function<void(State&)>& show_map) {
  if (!st.plat.dos().exists(st.game_name + ".SCT")) {
    screen::show_message(st.ui, "Unable to map. No sector data found.", true);
    return;
  }
  if (!show_map) {
    not_available(st);
    return;
  }
  screen::Ega& e = st.ega;
  const int row = e.cursor_row(), column = e.cursor_column();
  const bool split = split_layout(st);
  const bool capture_on = st.starlog.on;
  const bool box_on = st.black_box.active();
  // The panel is kept as it looks at rest, its buttons up.
  if (split) {
    if (capture_on) screen::press_button(st.ui, kCaptureButton, 15, 8);
    if (box_on) screen::press_button(st.ui, kBlackBoxButton, 15, 8);
  } else {
    e.copy_page(1, 0);
  }
  const screen::ScreenBlock panel = e.save_block(0, 200, 639, 349);

  show_map(st);

  // Back in the program's own text grid, on a blank screen with page 0
  // shown, as the change of text grid leaves the adapter.
  screen::restore_program_screen(e, panel, screen::PutMode::kXor);
  if (split) {
    e.copy_page(1, 0);
    if (capture_on) screen::press_button(st.ui, kCaptureButton, 8, 15);
    if (box_on) screen::press_button(st.ui, kBlackBoxButton, 8, 15);
    screen::scatter_stars(st.ui, 640, 192, 0, 90);
    if (st.universe.explored_percent > 1) print_explored(st);
  } else {
    draw_message_bar(st);
    screen::scatter_stars(st.ui, 640, 326, 0, 160);
  }
  e.locate(row, column);
  if (!st.plat.link().carrier_lost() && st.game.location == status::GameLocation::kCommand)
    st.plat.link().send("D\r");
}

}  // namespace orv::app
