/*
 * Shows a diagram of a typed sector and its neighbours, or that sector's port, on the display page
 * that was out of sight. map_screen notes the grid, pages and cursor, draws the fixed frame once,
 * copies the legend and then loops: read a number, clamp it, call draw_sector_map or port_display.
 * Both can overwrite the information box: port_display begins by putting the legend back, the
 * unexplored notice ends with it, and a drawn map leaves the box alone. The coordinate tables are
 * those of the left panel; Side shifts them for the right one.
 */
#include "navigation/map_screen.h"

#include <array>
#include <cctype>

#include "navigation/neighbourhood.h"
#include "reports/scan_report.h"
#include "screen/files.h"
#include "screen/toolkit.h"
#include "screen/vector_font.h"

namespace orv::navigation {

namespace {

constexpr int kLinkColour = screen::colour(screen::Colour::kLightCyan);
// The sector numbers of the map: white on the black panel.
constexpr int kNumberColour = screen::colour(screen::Colour::kWhite);
constexpr int kGrey = screen::colour(screen::Colour::kLightGrey);
constexpr int kRed = screen::colour(screen::Colour::kRed);
constexpr int kMagenta = screen::colour(screen::Colour::kMagenta);
// These two colours also serve as the key to the port display: "Buy" and "Sell" are written in
// them, and each product line takes the colour of its side of the trade.
constexpr int kBuyColour = screen::colour(screen::Colour::kLightCyan);
constexpr int kSellColour = screen::colour(screen::Colour::kWhite);

struct Point {
  int x;
  int y;
};
// Counted from 1 in 8 x 14 pixel cells: the centre's text at row 13, column 17 starts at pixel
// (128, 168), just inside its box at (120, 167). A box that moves needs its cell moved with it.
struct Cell {
  int row;
  int column;
};

// The first ring, slot u at [u - 1].
struct RingSlot {
  Point box;
  Cell text;
  Point line_from, line_to;  // towards the centre
  Point link_from, link_to;  // to the next slot's neighbour
};
// Clockwise from the upper left. Slots 1-3 join the top edge of the centre box, slots 4-6 its
// bottom edge, and the link of slot 6 closes the ring back to slot 1.
constexpr std::array<RingSlot, kRingSlots> kRing = {{
    {{81, 139}, {11, 12}, {120, 155}, {142, 166}, {120, 139}, {142, 113}},
    {{120, 97}, {8, 17}, {142, 113}, {142, 166}, {142, 113}, {166, 139}},
    {{160, 139}, {11, 22}, {166, 155}, {142, 166}, {186, 154}, {186, 194}},
    {{160, 195}, {15, 22}, {166, 194}, {142, 182}, {166, 210}, {142, 236}},
    {{120, 237}, {18, 17}, {142, 236}, {142, 182}, {142, 236}, {120, 210}},
    {{81, 195}, {15, 12}, {120, 194}, {142, 182}, {100, 194}, {100, 157}},
}};

constexpr Point kCentreBox{120, 167};
constexpr Cell kCentreText{13, 17};

// One place of the second ring: its box, its text cell and its line.
struct Place {
  Point box;
  Cell text;
  Point line_from, line_to;
};

// Rows 1, 3, 4 and 6 stand in a column of five beside the centre; rows 2
// and 5 above and below it, two near and three further out.
Place second_ring_place(int row, int k) {
  // `y0` and `r0` are the box top and text row of place 0; all five lines of a column start at
  // `from`.
  struct Column {
    int box_x, y0, text_column, r0;
    Point from;
    bool left;  // the line ends at the box's right side
  };
  // The zero entries for rows 2 and 5 only keep row - 1 usable as the index; those rows return
  // before the table is read.
  static constexpr std::array<Column, 6> kColumns = {{
      {18, 41, 4, 4, {80, 145}, true},
      {0, 0, 0, 0, {0, 0}, false},
      {216, 41, 29, 4, {206, 145}, false},
      {216, 181, 29, 14, {206, 202}, false},
      {0, 0, 0, 0, {0, 0}, false},
      {18, 181, 4, 14, {80, 202}, true},
  }};
  static constexpr std::array<Point, 5> kTop = {{{89, 41}, {146, 41}, {26, 13}, {113, 13}, {200, 13}}};
  static constexpr std::array<Point, 5> kBottom = {{{89, 293}, {146, 293}, {26, 321}, {113, 321}, {200, 321}}};
  static constexpr std::array<Cell, 5> kTopText = {{{4, 13}, {4, 20}, {2, 5}, {2, 16}, {2, 27}}};
  static constexpr std::array<Cell, 5> kBottomText = {{{22, 13}, {22, 20}, {24, 5}, {24, 16}, {24, 27}}};
  const auto i = static_cast<std::size_t>(k);
  if (row == 2 || row == 5) {
    const bool top = row == 2;
    const Point b = top ? kTop[i] : kBottom[i];
    const Point from{k >= 3 ? 141 : 142, top ? 97 : 252};
    const Point to{b.x + 28, top ? b.y + 16 : b.y - 1};
    return {b, top ? kTopText[i] : kBottomText[i], from, to};
  }
  const Column& c = kColumns[static_cast<std::size_t>(row - 1)];
  // A step of 28 pixels equals two text rows, which keeps numbers and boxes together. Row 4, k = 2
  // gives the box (216, 237), the text cell (18, 29) and a line ending at (215, 245), one pixel
  // outside the box.
  const Point b{c.box_x, c.y0 + 28 * k};
  const Point to{c.left ? b.x + 46 : b.x - 1, b.y + 8};
  return {b, {c.r0 + 2 * k, c.text_column}, c.from, to};
}

// Where the panel of this map lies: pixel and text-column offsets.
struct Side {
  // 45 columns are 360 pixels, so in the right panel a number stands one pixel further right in
  // its box than in the left.
  int x;        // 0 or 359
  int clear_x;  // 0 or 358
  int column;   // 0 or 45
};

void draw_box(screen::Ega& e, const Side& s, Point at, const MapBox& box) {
  const int x = at.x + s.x;
  e.rect(x, at.y, x + 45, at.y + 15, box.colour);
  // The inner outline shares the top and bottom edges, so only a second pair of upright sides
  // shows.
  if (box.double_box) e.rect(x + 3, at.y, x + 42, at.y + 15, box.colour);
}

void line(screen::Ega& e, const Side& s, Point from, Point to) {
  e.line(from.x + s.x, from.y, to.x + s.x, to.y, kLinkColour);
}

void print_at(screen::Ega& e, const Side& s, Cell c, std::string_view text) {
  if (text.empty()) return;
  e.locate(c.row, c.column + s.column);
  e.set_text_colour(kNumberColour);
  e.print_text(text, false);
}

// Large vector letters drawn three times (dark, light, then the face): the
// map's key letters.
void key_letter(screen::Ui& ui, int x, int y, std::string_view letter) {
  screen::draw_vector_text(ui, x, y, letter, 8);
  screen::draw_vector_text(ui, x + 2, y, letter, 15);
  screen::draw_vector_text(ui, x + 1, y, letter, 4);
}

void draw_screen(NavigationParts& np) {
  screen::Ui& ui = np.ui();
  screen::Ega& e = ui.ega;
  screen::draw_raised_box(ui, 0, 0, 640, 350, 15, 8, 7);
  screen::draw_raised_box(ui, 6, 6, 270, 339, 8, 15, 0);
  screen::draw_raised_box(ui, 364, 6, 270, 339, 8, 15, 0);
  screen::draw_raised_box(ui, 280, 118, 80, 30, 8, 15, 7);
  screen::draw_panel(ui, 281, 90, 78, 25, 8, 15, 7, 0);
  screen::draw_panel(ui, 281, 24, 78, 22, 8, 15, 7, 0);
  screen::draw_panel(ui, 281, 48, 78, 22, 8, 15, 7, 0);
  screen::draw_panel(ui, 286, 123, 68, 19, 8, 15, 9, 0);
  screen::draw_panel(ui, 280, 202, 80, 98, 8, 15, 7, 0);
  const screen::ScreenBlock& emblem = np.status.panel.emblem;
  if (emblem.valid() && emblem.width() > 0) e.put_block(299, 161, emblem, screen::PutMode::kCopy);
  screen::draw_small_vector_text(ui, 286, 18, "OTHER KEYS", 0);
  key_letter(ui, 292, 38, "P");
  screen::draw_small_vector_text(ui, 318, 34, "PORT", 8);
  screen::draw_small_vector_text(ui, 317, 42, "INFO", 8);
  key_letter(ui, 292, 62, "L");
  screen::draw_small_vector_text(ui, 314, 58, "LEAVE", 8);
  screen::draw_small_vector_text(ui, 321, 66, "MAP", 8);
  screen::draw_vector_text(ui, 293, 101, "SECTOR", kRed);
  screen::draw_vector_text(ui, 292, 111, "TO MAP", kRed);
  // Two outlines three pixels apart, the same look draw_box gives a double box.
  e.rect(285, 224, 354, 236, 0);
  e.rect(288, 224, 351, 236, 0);
  screen::draw_small_vector_text(ui, 294, 233, "DEAD END", 0);
  e.rect(285, 244, 354, 256, kRed);
  screen::draw_small_vector_text(ui, 298, 253, "UNKNOWN", kRed);
  e.rect(285, 265, 354, 277, kPortBox);
  screen::draw_small_vector_text(ui, 308, 274, "PORT", kPortBox);
  screen::draw_vector_text(ui, 308, 320, "MAP", 1);
  screen::draw_vector_text(ui, 294, 332, "SCREEN", 1);
}

// The second label line: "TO MAP" or, in port mode, "OF PORT".
void label_line(screen::Ui& ui, bool port) {
  // The two wordings start at different places, so the old one is wiped before the new one is
  // drawn.
  ui.ega.fill_rect(283, 102, 353, 111, kGrey);
  if (port) screen::draw_vector_text(ui, 289, 111, "OF PORT", kRed);
  else screen::draw_vector_text(ui, 292, 111, "TO MAP", kRed);
}

// The port line of `sector` in the port file; empty when it is not there.
std::string port_line(const platform::Dos& dos, const std::string& file, int sector) {
  const std::string key = database::sector_text(sector);
  screen::TextReader reader(dos);
  int end = 0;
  int state = 0;
  while (end == 0) {
    std::string line = reader.read_text_line(file, end, state);
    // Tested before `end` is looked at again, so a last line delivered together with the end mark
    // still counts. The first match wins.
    if (line.size() >= 4 && line.compare(0, 4, key) == 0) return line;
  }
  return {};
}

void port_display(NavigationParts& np, int sector, const screen::ScreenBlock& legend) {
  screen::Ui& ui = np.ui();
  screen::Ega& e = ui.ega;
  e.put_block(282, 204, legend, screen::PutMode::kCopy);
  const std::string_view record = np.db.universe.record(sector);
  const char digit = record.empty() ? ' ' : record.back();
  const std::string file = database::port_file_name(np.game_name);
  // With no class digit or no port file the legend just restored stays in the box.
  if (digit == ' ' || !screen::file_exists(ui.plat.dos(), file)) return;
  const std::string line = port_line(ui.plat.dos(), file, sector);
  e.fill_rect(283, 205, 357, 297, kGrey);
  const std::string number = std::to_string(sector);
  // Centred by whole pairs of digits: "20" and "345" both start at 312, "1234" at 304.
  e.draw_text(screen::kReplace, number, 320 - 8 * static_cast<int>(number.size() / 2), 206, kMagenta, kGrey, 8);
  e.draw_text(screen::kReplace, std::string("Class  ") + digit, 289, 217, kMagenta, kGrey, 8);
  e.draw_text(screen::kReplace, "Buy", 287, 285, kBuyColour, kGrey, 8);
  e.draw_text(screen::kReplace, "Sell", 323, 285, kSellColour, kGrey, 8);
  e.line(290, 232, 350, 232, 8);
  e.line(290, 282, 350, 282, 8);
  // The port file has no line for this sector: the class and headings stand without products.
  if (line.empty()) return;
  const std::array<std::string, 3> products = port_products(line);
  for (int p = 0; p < 3; ++p)
    e.draw_text(screen::kReplace, products[static_cast<std::size_t>(p)], 290, 237 + 14 * p,
                port_buys(digit, p) ? kBuyColour : kSellColour, kGrey, 8);
}

// Columns count from 1 and include both ends. A line ending before `first` gives an empty text,
// one ending inside the range gives what is there.
std::string columns(std::string_view line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return std::string(line.substr(first - 1, last - first + 1));
}

}  // namespace

std::array<std::string, 3> port_products(std::string_view port_line) {
  static constexpr std::array<std::array<std::size_t, 2>, 3> kAmount = {{{8, 9}, {20, 21}, {32, 33}}};
  static constexpr std::array<std::array<std::size_t, 2>, 3> kPercent = {{{13, 16}, {25, 28}, {37, 40}}};
  std::array<std::string, 3> out;
  for (std::size_t p = 0; p < 3; ++p) {
    std::string thousands = columns(port_line, kAmount[p][0], kAmount[p][1]);
    // True for an empty text as well, so a short line gets no stray "K". Amount "12" with
    // percentage " 85%" becomes "12K  85%".
    const bool blank = thousands.find_first_not_of(' ') == std::string::npos;
    out[p] = thousands + (blank ? "" : "K") + " " + columns(port_line, kPercent[p][0], kPercent[p][1]);
  }
  return out;
}

bool port_buys(char digit, int product) {
  // Fuel Ore, Organics, Equipment of classes 1-8: B buys, S sells.
  static constexpr std::array<std::string_view, 8> kPatterns = {"BBS", "BSB", "SBB", "SSB", "SBS", "BSS", "SSS", "BBB"};
  if (product < 0 || product > 2) return false;
  if (digit == '9') return true;
  if (digit < '1' || digit > '8') return false;
  // Class 3 is "SBB": product 0 is sold, products 1 and 2 are bought.
  return kPatterns[static_cast<std::size_t>(digit - '1')][static_cast<std::size_t>(product)] == 'B';
}

void draw_sector_map(NavigationParts& np, int sector, const screen::ScreenBlock& legend) {
  screen::Ui& ui = np.ui();
  screen::Ega& e = ui.ega;
  const Neighbourhood nb = build_neighbourhood(np.db.universe, sector);
  if (!nb.explored) {
    e.fill_rect(283, 205, 357, 297, kGrey);
    e.draw_text(screen::kReplace, "SECTOR", 296, 227, kRed, kGrey, 9);
    e.draw_text(screen::kReplace, "NOT", 308, 241, kRed, kGrey, 9);
    e.draw_text(screen::kReplace, "EXPLORED", 289, 255, kRed, kGrey, 8);
    if (ui.sound_on()) ui.plat.play(screen::kAttentionTune);
    ui.plat.pause_ms(1000, true);
    e.put_block(282, 204, legend, screen::PutMode::kCopy);
    // Leaves before the panel is cleared and the side switched, so the maps already on screen
    // survive and the next one goes where this one would have gone.
    return;
  }
  const bool right = np.map.right_panel;
  const Side s{right ? 359 : 0, right ? 358 : 0, right ? 45 : 0};
  e.fill_rect(s.clear_x + 10, 10, s.clear_x + 270, 340, 0);

  for (std::size_t u = 0; u < kRing.size(); ++u) {
    const MapBox& box = nb.first_ring[u];
    // The ring is filled from slot 1 without gaps, so the first undrawn box ends it.
    if (!box.drawn) break;
    const RingSlot& slot = kRing[u];
    line(e, s, slot.line_from, slot.line_to);
    draw_box(e, s, slot.box, box);
    print_at(e, s, slot.text, box.label);
  }
  for (std::size_t u = 0; u < kRing.size(); ++u)
    if (nb.ring_links[u]) line(e, s, kRing[u].link_from, kRing[u].link_to);

  draw_box(e, s, kCentreBox, nb.centre);
  print_at(e, s, kCentreText, nb.centre.label);

  for (int b = 1; b <= kRingSlots; ++b) {
    for (int k = 0; k < kSecondRingPlaces; ++k) {
      const MapBox& box = nb.second_ring[static_cast<std::size_t>(b - 1)][static_cast<std::size_t>(k)];
      if (box.label.empty()) continue;
      const Place place = second_ring_place(b, k);
      if (box.drawn) {
        draw_box(e, s, place.box, box);
        line(e, s, place.line_from, place.line_to);
      }
      // Also reached for a label that is not drawn, one whose sector value is 0: it appears as
      // bare text without box or line.
      print_at(e, s, place.text, box.label);
    }
  }
  np.map.right_panel = !right;
}

void map_screen(NavigationParts& np) {
  screen::Ui& ui = np.ui();
  screen::Ega& e = ui.ega;
  database::Universe& u = np.db.universe;
  if (!u.database_loaded) {
    reports::save_busted_ports(ui, np.game_name, np.db.busted, np.db.universe_size);
    database::load_database(np.db, np.game_name, false);
  }
  const int rows = e.text_rows();
  const int shown = e.visible_page();
  const int active = e.active_page();
  const int row = e.cursor_row(), column = e.cursor_column();
  // Run on both ways out. The cursor goes back last because its row and column belong to the
  // restored grid.
  auto leave = [&] {
    e.set_text_grid(rows);
    e.set_visible_page(shown);
    e.set_active_page(active);
    e.locate(row, column);
  };
  // Drawn on the page out of sight, then shown whole.
  e.set_text_grid(25);
  // Relies on the pages being 0 and 1. The page shown at entry is not drawn on, so leaving needs
  // only a switch back.
  const int hidden = 1 - shown;
  e.set_active_page(hidden);
  draw_screen(np);
  e.set_visible_page(hidden);
  ui.plat.present();
  // Must be taken before the first number is handled, while the box still holds nothing but the
  // legend. It reaches one pixel beyond the area the port display and the notice fill.
  const screen::ScreenBlock legend = e.save_block(282, 204, 358, 298);

  try {
    for (;;) {
      std::string typed;
      bool port_mode = false;
      bool complete = false;
      while (!complete) {
        screen::draw_panel(ui, 286, 123, 68, 19, 8, 15, 9, 0);
        e.draw_text(screen::kReplace, "?", 294, 125, 14, 9, 8);
        e.draw_text(screen::kReplace, typed, 312, 125, 14, 9, 8);
        char key = 0;
        while (key == 0) {
          const platform::Key k = ui.wait_key(false);
          if (k.size() != 1) continue;
          const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
          if (c == '\r' || c == 8 || (c >= '0' && c <= '9') || c == 'P' || c == 'L') key = c;
        }
        if (key == 'L') {
          leave();
          return;
        }
        if (key == 'P') {
          port_mode = true;
          label_line(ui, true);
          // Acting as Enter, "P" after "20" shows port 20 at once; with nothing typed it only
          // changes the label, and the next number completed is taken as a port.
          key = '\r';
        }
        if (key == 8) {
          if (!typed.empty()) typed.pop_back();
        } else if (key >= '0' && key <= '9' && typed.size() < 4) {
          typed.push_back(key);
        } else if (!typed.empty()) {
          // Enter, or a fifth digit: the number is complete (the digit is not taken).
          complete = true;
        }
      }
      int sector = static_cast<int>(database::sector_value(typed));
      // The upper limit comes first, so the result is at least 1 even for a universe size of 0.
      // With 1000 sectors, "9999" becomes 1000 and "0" becomes 1.
      if (sector > np.db.universe_size) sector = np.db.universe_size;
      if (sector < 1) sector = 1;
      if (port_mode) {
        port_display(np, sector, legend);
        // Port mode lasts for one number; the label returns to match the fresh `port_mode` of the
        // next round.
        label_line(ui, false);
      } else {
        draw_sector_map(np, sector, legend);
      }
    }
  } catch (...) {
    // An exception from a key wait or a drawing call must not leave the caller on the map's page
    // and grid.
    leave();
    throw;
  }
}

}  // namespace orv::navigation
