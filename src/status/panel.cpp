#include "status/panel.h"

#include <algorithm>
#include <string>

#include "screen/toolkit.h"
#include "screen/vector_font.h"
#include "status/icons.h"
#include "status/location_menus.h"
#include "status/status_parts.h"

namespace orv::status {

const screen::TilePattern& hatch_pattern() {
  static const screen::TilePattern pattern = {
      {191, 191, 191, 72}, {223, 223, 223, 36}, {239, 239, 239, 18},
      {253, 253, 253, 18}, {251, 251, 251, 36}, {247, 247, 247, 72},
  };
  return pattern;
}

namespace {

using screen::draw_panel;
using screen::Ega;
using screen::Ui;

// Raised boxes have a white top and left and a dark-grey bottom and right;
// sunken ones the other way round. Panel faces are light grey.
void raised(Ui& ui, int x, int y, int w, int h, int outline = 0) {
  draw_panel(ui, x, y, w, h, 15, 8, 7, outline);
}
void sunken(Ui& ui, int x, int y, int w, int h, int fill = 7) {
  draw_panel(ui, x, y, w, h, 8, 15, fill, 0);
}

// Panel lettering is embossed: the text three times, a pixel apart, with
// the middle copy in the letter colour on top.
void embossed(Ui& ui, int x, int y, std::string_view text, int left, int right, int middle) {
  screen::draw_small_vector_text(ui, x, y, text, left);
  screen::draw_small_vector_text(ui, x + 2, y, text, right);
  screen::draw_small_vector_text(ui, x + 1, y, text, middle);
}

void hatch_menu_area(Ega& e) {
  // The area is made plain first so that the fill reaches all of it even
  // when it was hatched already (the dots are of the bounding colour).
  e.fill_rect(kMenuX1, kMenuY1, kMenuX2, kMenuY2, 7);
  e.rect(kMenuX1, kMenuY1, kMenuX2, kMenuY2, 8);
  e.flood_fill(290, 210, hatch_pattern(), 8);
}

constexpr std::string_view kProductMark = "ORVANT@";  // '@' is the font's own mark

void draw_function_keys(Ui& ui) {
  raised(ui, 0, 298, 640, 32);
  sunken(ui, 2, 300, 552, 29);
  for (int n = 1; n <= 10; ++n) {
    const screen::ButtonCorner c = screen::button_corner(n);
    raised(ui, c.x, c.y, screen::kButtonWidth, screen::kButtonHeight, 1);
    embossed(ui, c.x + 8, c.y + 10, "F", 8, 15, 4);
    embossed(ui, c.x, c.y + 20, " " + std::to_string(n), 8, 15, 4);
  }
}

void draw_logo(Ui& ui) {
  screen::draw_vector_text(ui, 564, 313, kProductMark, 6);
  screen::draw_vector_text(ui, 565, 312, kProductMark, 14);
  screen::draw_vector_text(ui, 585, 323, "2.1", 6);
  screen::draw_vector_text(ui, 586, 322, "2.1", 14);
}

void draw_menu_window(Ui& ui) {
  sunken(ui, 284, 204, 354, 91);
  hatch_menu_area(ui.ega);
}

struct Letter {
  std::string_view text;
  int x, y;
};

void draw_control_keys(Ui& ui) {
  embossed(ui, 27, 210, "CTRL KEYS", 15, 8, 4);
  sunken(ui, 2, 212, 111, 83);
  sunken(ui, 5, 204, 11, 6);
  sunken(ui, 99, 204, 11, 6);
  // The top pair (Ctrl-X, Ctrl-Z) is never shown pressed and so has no
  // button number; buttons 11-14 are the two pairs below it.
  for (int x : {4, 59}) raised(ui, x, 214, screen::kButtonWidth, screen::kButtonHeight, 1);
  for (int n = 11; n <= 14; ++n) {
    const screen::ButtonCorner c = screen::button_corner(n);
    raised(ui, c.x, c.y, screen::kButtonWidth, screen::kButtonHeight, 1);
  }
  for (const Letter& l : {Letter{"X", 9, 224}, Letter{"Z", 100, 224}, Letter{"Y", 9, 251},
                          Letter{"C", 100, 251}, Letter{"P", 9, 278}, Letter{"B", 100, 278}})
    embossed(ui, l.x, l.y, l.text, 8, 15, 4);
}

// Rings with a lightning bolt; kept as a block for the map screen.
void draw_emblem(StatusParts& st) {
  Ega& e = st.ui.ega;
  e.circle(189, 250, 15, 14);
  e.circle(189, 250, 14, 6);
  e.circle(189, 250, 13, 14);
  e.line(181, 238, 195, 251, 6);
  e.line(195, 251, 182, 249, 6);
  e.line(182, 249, 197, 262, 6);
  e.line(180, 238, 193, 250, 14);
  e.line(193, 250, 183, 248, 14);
  e.line(183, 248, 198, 261, 14);
  st.panel.emblem = e.save_block(170, 235, 208, 265);
}

// A field: a raised plate, a cyan window in it and a label below.
struct Field {
  int x, y, w, h;          // the plate
  std::string_view label;
  int label_x, label_y;    // of the middle (magenta) copy
};

void draw_fields(Ui& ui) {
  sunken(ui, 120, 237, 158, 57);
  for (const Field& f : {Field{122, 239, 100, 25, "GAME NAME", 141, 262},
                         Field{176, 267, 100, 25, "LAST PATH", 198, 290},
                         Field{122, 267, 50, 25, "KNOWN", 130, 290},
                         Field{226, 239, 50, 25, "SD", 244, 262}}) {
    raised(ui, f.x, f.y, f.w, f.h);
    sunken(ui, f.x + 3, f.y + 2, f.w - 6, 12, 3);
    embossed(ui, f.label_x - 1, f.label_y, f.label, 15, 8, 5);
  }
  // The progress bar's window.
  raised(ui, 181, 209, 90, 16);
  sunken(ui, 184, 211, 84, 12, 3);
}

// --- icons --------------------------------------------------------------------

// Finishing touches on the placed picture before its icons are cut.
void prepare_picture_icons(Ega& e) {
  // Capture: the page white, with three lines of text.
  e.flood_fill(198, 18, 15, 6);
  e.line(192, 21, 197, 20, 0);
  e.line(191, 24, 195, 24, 0);
  e.line(191, 27, 193, 28, 0);
  // Map: a frame and three lit sectors.
  e.rect(210, 41, 235, 60, 8);
  e.plot_pixel(screen::kReplace, 14, 221, 45);
  e.plot_pixel(screen::kReplace, 14, 229, 50);
  e.plot_pixel(screen::kReplace, 14, 220, 56);
  // Macro menu: the front sheet yellow.
  e.flood_fill(100, 47, 14, 4);
  // Configuration: the tile framed and filled light blue.
  e.rect(106, 13, 124, 34, 1);
  e.flood_fill(107, 14, 9, 1);
  // Printer: the body dark grey.
  e.flood_fill(95, 25, 8, 0);
}

// The icons that are drawn on their buttons rather than taken from the
// picture. The CIM icon borrows a block of the placed picture.
void draw_in_place_icons(Ui& ui, const screen::ScreenBlock& cim_block) {
  Ega& e = ui.ega;
  const auto& places = icon_places();
  // F9: the word DOS between two rules.
  screen::draw_vector_text(ui, 465, 318, "DOS", 8);
  screen::draw_vector_text(ui, 466, 317, "DOS", 10);
  e.line(467, 323, 489, 323, 8);
  e.line(467, 306, 489, 306, 8);
  // Ctrl-X: a blue plate saying EXIT, the whole of its icon.
  const IconPlace& exit = places[kIconExit];
  e.fill_rect(exit.x1, exit.y1, exit.x2, exit.y2, 9);
  e.rect(exit.x1, exit.y1, exit.x2, exit.y2, 0);
  screen::draw_small_vector_text(ui, 24, 233, "EXIT", 15);
  // Ctrl-Z: a broken frame with a diagonal and the two row counts.
  e.rect(65, 216, 87, 237, 0);
  e.line(65, 218, 65, 228, 7);
  e.line(71, 216, 79, 216, 7);
  e.line(87, 222, 87, 233, 7);
  e.line(76, 237, 83, 237, 7);
  e.line(68, 233, 82, 220, 5);
  e.line(69, 233, 83, 220, 5);
  for (const Letter& l : {Letter{"2", 64, 226}, Letter{"4", 72, 222}, Letter{"4", 76, 236},
                          Letter{"1", 83, 230}}) {
    screen::draw_small_vector_text(ui, l.x, l.y, l.text, 5);
    screen::draw_small_vector_text(ui, l.x + 1, l.y, l.text, 5);
  }
  // Ctrl-C: a C on yellow and IM on light blue, the whole of its icon.
  const IconPlace& cim = places[kIconCim];
  e.fill_rect(cim.x1, cim.y1, 85, cim.y2, 14);
  e.put_block(cim.x1, cim.y1, cim_block, screen::PutMode::kXor);
  e.fill_rect(85, cim.y1, cim.x2, cim.y2, 9);
  screen::draw_small_vector_text(ui, 76, 256, "IM", 15);
}

// Puts the icon picture (none: the buttons stay without their picture
// icons) on the blank top of the screen, finishes it, cuts the icons and
// puts the buttons' icons in place.
void place_icons(StatusParts& st, const screen::ScreenBlock* picture) {
  Ega& e = st.ui.ega;
  const auto& places = icon_places();
  st.panel.icons.assign(kIconCount, {});
  const bool loaded = picture != nullptr;
  if (loaded) {
    e.put_block(kPictureX, kPictureY, *picture, screen::PutMode::kXor);
    prepare_picture_icons(e);
  }
  for (std::size_t i = 0; i < kIconCount; ++i) {
    const IconPlace& p = places[i];
    const bool in_place = !p.button && p.y1 >= 200;
    if (loaded && !in_place) st.panel.icons[i] = e.save_block(p.x1, p.y1, p.x2, p.y2);
  }
  const screen::ScreenBlock cim_block =
      loaded ? e.save_block(kCimBlock.x1, kCimBlock.y1, kCimBlock.x2, kCimBlock.y2) : screen::ScreenBlock{};
  draw_in_place_icons(st.ui, cim_block);
  for (std::size_t i = 0; i < kIconCount; ++i) {
    const IconPlace& p = places[i];
    if (p.button) {
      e.put_block((*p.button)[0], (*p.button)[1], st.panel.icons[i], screen::PutMode::kCopy);
    } else if (p.y1 >= 200) {
      st.panel.icons[i] = e.save_block(p.x1, p.y1, p.x2, p.y2);
    }
  }
}

void draw_title(Ui& ui) {
  Ega& e = ui.ega;
  for (int y = 6; y <= 195; y += 7) raised(ui, 0, y, 640, 6);
  e.fill_rect(149, 94, 491, 104, 7);
  e.line(149, 90, 149, 110, 15);
  e.line(491, 90, 491, 110, 8);
  screen::draw_vector_text(ui, 170, 104, kProductMark, 6);
  screen::draw_vector_text(ui, 171, 103, kProductMark, 14);
}

void draw_menu_entry(Ega& e, const MenuEntry& entry, int x, int y) {
  if (entry.name.empty()) return;
  std::string text = "( ) ";
  text += entry.name;
  e.draw_text(screen::kReplace, text, x, y, 0, 7, 7);
  if (!entry.key.empty()) e.draw_text(screen::kReplace, entry.key, x + 7, y, 4, 7, 7);
}

// The main screen with the icons of `picture` (none: without them).
void draw_main_screen_with(StatusParts& st, const screen::ScreenBlock* picture) {
  Ega& e = st.ui.ega;
  Ui& ui = st.ui;
  e.set_text_grid(43);
  e.set_visible_page(1);
  e.set_active_page(0);
  e.clear();
  screen::draw_message_bar(ui);
  draw_function_keys(ui);
  draw_logo(ui);
  raised(ui, 0, 202, 640, 95);
  draw_menu_window(ui);
  draw_control_keys(ui);
  draw_emblem(st);
  draw_fields(ui);
  sunken(ui, 120, 208, 56, 23);
  for (int i = 0; i < 10; ++i) blink_lamps(st);
  place_icons(st, picture);
  draw_title(ui);
  e.set_visible_page(0);
}

}  // namespace

void draw_main_screen(StatusParts& st) {
  screen::ScreenBlock picture;
  std::string error;
  const bool loaded = load_icon_picture(st.ui.plat.dos(), picture, error);
  draw_main_screen_with(st, loaded ? &picture : nullptr);
}

void draw_main_screen(StatusParts& st, const screen::ScreenBlock& picture) {
  draw_main_screen_with(st, &picture);
}

void draw_alert(screen::Ui& ui, const PanelState& panel, screen::Alert alert, int y) {
  const screen::AlertBox& a = screen::alert_box(alert);
  screen::draw_panel(ui, a.box_x, y - 2, a.box_width, screen::kAlertBoxHeight, a.border, 8, a.fill, 0);
  const IconId icon = alert_icon(alert);
  if (icon < panel.icons.size())
    ui.ega.put_block(a.icon_x, y + a.icon_dy, panel.icons[icon],
                     a.by_xor ? screen::PutMode::kXor : screen::PutMode::kCopy);
}

void toggle_layout(StatusParts& st, const PanelFields& fields) {
  Ega& e = st.ui.ega;
  if (st.panel.split()) {
    e.fill_rect(0, 200, 639, 330, 0);
    st.panel.terminal_rows = kFullRows;
    screen::scatter_stars(st.ui, 640, 112, 200, 50);
    return;
  }
  st.panel.terminal_rows = kSplitRows;
  // The 24 rows that end with the cursor row go to the top of the window.
  const int row = e.cursor_row(), column = e.cursor_column();
  const screen::ScreenBlock kept =
      row > kSplitRows ? e.save_block(0, 8 * row - 192, 639, 8 * row) : e.save_block(0, 0, 639, 200);
  e.copy_page(1, 0);
  refresh_panel_fields(st, fields);
  e.put_block(0, 0, kept, screen::PutMode::kCopy);
  e.locate(std::clamp(row, 1, kSplitRows), column);
  // The pristine panel has the hatched window; the player's menu comes
  // back, whichever location was reached while the panel was hidden.
  if (!st.panel.shop_hatched && st.game.location != GameLocation::kUnknown) draw_location_menu(st);
}

void refresh_panel_fields(StatusParts& st, const PanelFields& f) {
  screen::refresh_panel_fields(st.ui, f.game_name, f.explored_percent, f.starlog_on, f.black_box_on,
                               f.stardock, st.game.last_move);
}

void blink_lamps(StatusParts& st) {
  if (!st.panel.split()) return;
  st.panel.lamp_counter = st.panel.lamp_counter % 10 + 1;
  if (st.panel.lamp_counter == 1) {
    st.panel.lamp_x = 121;
    st.panel.lamp_y = 209;
  } else if (st.panel.lamp_counter == 6) {
    st.panel.lamp_x = 121;
    st.panel.lamp_y = 220;
  } else {
    st.panel.lamp_x += 11;
  }
  // Any colour but the panel's own grey; 16 stands for black (a lamp off).
  int colour = 7;
  while (colour == 7) colour = static_cast<int>(st.ui.random() * 16) + 1;
  if (colour == 16) colour = 0;
  draw_panel(st.ui, st.panel.lamp_x, st.panel.lamp_y, 10, 10, 15, 8, colour, 0);
}

void draw_location_menu(StatusParts& st) {
  if (!st.panel.split()) return;
  Ega& e = st.ui.ega;
  const int row = e.cursor_row(), column = e.cursor_column();
  e.fill_rect(kMenuX1, kMenuY1, kMenuX2, kMenuY2, 7);
  const int location = location_number(st.game.location);
  const auto& menu = location_menu(location);
  const int left_x = location == 3 || location == 4 || location == 8 ? 338 : 290;
  for (int i = 1; i <= kMenuEntries; ++i) {
    const bool left = i <= 11;
    draw_menu_entry(e, menu[static_cast<std::size_t>(i - 1)], left ? left_x : 496,
                    left ? 206 + 8 * (i - 1) : 206 + 8 * (i - 12));
  }
  const std::span<const MenuEntry> middle = middle_menu(location);
  const int middle_x = location == 1 ? 432 : 412;
  for (std::size_t k = 0; k < middle.size(); ++k)
    draw_menu_entry(e, middle[k], middle_x, 214 + 8 * static_cast<int>(k));
  e.locate(row, column);
}

void hatch_location_menu(StatusParts& st) {
  if (!st.panel.split()) return;
  hatch_menu_area(st.ui.ega);
}

}  // namespace orv::status
