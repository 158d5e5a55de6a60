/*
 * Runs a modal window that shows the fleet found in the scan report and lets single keys change
 * the password and the two YES/NO values. The frame and the fleet rows are drawn once on entry;
 * the key loop redraws just the changeable values on each pass. The result of reading the fleet
 * decides how the rows are cut and whether N responds. Changes go straight into the shared ship
 * data and are written out when the loop ends.
 */
#include "config/ship_control.h"

#include <cctype>

#include "screen/files.h"
#include "screen/toolkit.h"
#include "screen/vector_font.h"

namespace orv::config {

namespace {

constexpr int kGrey = 7;
constexpr int kShipControlButton = 2;
constexpr char kEnter = 13, kEscape = 27;

// The size test comes first because the subtraction would wrap around for a text shorter than the
// tail.
bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Characters first..last (from 1) of `text`, padded with blanks.
std::string columns(std::string_view text, std::size_t first, std::size_t last) {
  // substr throws when it starts past the end, so an entry too short to reach column `first` gives
  // blanks instead. A 40-character entry asked for columns 37-63 yields its last 4 characters and
  // 23 blanks.
  std::string out = first <= text.size() ? std::string(text.substr(first - 1, last - first + 1)) : "";
  out.resize(last - first + 1, ' ');
  return out;
}

void draw_frame(screen::Ui& ui) {
  screen::Ega& e = ui.ega;
  screen::draw_raised_box(ui, 70, 0, 500, 201, 15, 8, kGrey);
  screen::draw_panel(ui, 77, 6, 487, 189, 8, 15, kGrey, 0);
  screen::draw_panel(ui, 300, 12, 257, 14, 8, 15, kGrey, 0);
  // Each label's first letter is its key, drawn again in black.
  e.draw_text(screen::kReplace, "Ship Password:", 310, 16, 6, kGrey, 8);
  // 350 is 310 plus five characters of 8 pixels, so the black P lands on the P of "Password".
  e.draw_text(screen::kReplace, "P", 350, 16, 0, kGrey, 8);
  screen::draw_panel(ui, 84, 176, 130, 14, 8, 15, kGrey, 0);
  e.draw_text(screen::kReplace, "Transwarp:", 94, 180, 6, kGrey, 8);
  e.draw_text(screen::kReplace, "T", 94, 180, 0, kGrey, 8);
  screen::draw_panel(ui, 220, 176, 150, 14, 8, 15, kGrey, 0);
  e.draw_text(screen::kReplace, "Planet Scanner:", 230, 180, 6, kGrey, 7);
  e.draw_text(screen::kReplace, "S", 278, 180, 0, kGrey, 7);
  screen::draw_panel(ui, 419, 176, 115, 14, 8, 15, kGrey, 0);
  e.draw_text(screen::kReplace, "Nearby Ships", 431, 180, 6, kGrey, 8);
  e.draw_text(screen::kReplace, "N", 430, 180, 0, kGrey, 8);
  e.draw_text(screen::kReplace, "#  SECT      SHIP CLASS        FIGHTERS  SHIELDS  DIST", 114, 33, 4, kGrey, 8);
  screen::draw_panel(ui, 84, 43, 473, 128, 8, 15, kGrey, 0);
  screen::draw_panel(ui, 84, 10, 193, 18, 8, 15, kGrey, 0);
  // Drawn twice, one pixel apart, to thicken the strokes.
  screen::draw_vector_text(ui, 97, 22, "SHIP CONTROL CENTER", 9);
  screen::draw_vector_text(ui, 98, 22, "SHIP CONTROL CENTER", 9);
}

void draw_values(screen::Ui& ui, const ShipData& ship) {
  ui.ega.draw_text(screen::kReplace, std::string(ship.password.size(), '*'), 430, 16, 1, kGrey, 8);
  ui.ega.draw_text(screen::kReplace, ship.transwarp, 181, 180, 1, kGrey, 8);
  ui.ega.draw_text(screen::kReplace, ship.planet_scanner, 344, 180, 1, kGrey, 8);
}

}  // namespace

bool read_fleet(const platform::Dos& dos, std::string_view file, screen::NameList& names) {
  names.reset(kFleetEntries);
  names.set(1, "NO INFORMATION AVAILABLE!");
  if (!dos.exists(file)) {
    names.set(3, "You need to create a .DAT file. Go to F4, then run");
    names.set(4, "`SCAN A LOG' on a capture file that has your fleet");
    names.set(5, "data. You will then have a database to use here.");
    return false;
  }
  screen::TextReader reader(dos);
  // Both loops below hand the same `end` and `state` to one reader, so the second goes on at the
  // line after the heading.
  int end = 0, state = 0;
  bool header = false;
  while (end == 0 && !header) header = ends_with(reader.read_text_line(file, end, state), "ocation:");
  int ships = 0;
  while (header && end == 0 && ships < kFleetEntries) {
    const std::string line = reader.read_text_line(file, end, state);
    // The first ship overwrites the notice in entry 1; lines without a number in front, such as
    // headings, use up no entry.
    if (screen::parse_int(line.substr(0, 4)) != 0) names.set(++ships, line);
    if (ends_with(line, "--------")) break;
  }
  if (ships == 0) {
    names.set(3, "When you ran `SCAN A LOG' there was no data found on");
    names.set(4, "your ships locations. Thus this info was not found");
    names.set(5, "in the DAT file.");
  }
  return ships > 0;
}

std::string fleet_line(std::string_view entry) {
  return columns(entry, 1, 10) + "  " + columns(entry, 37, 63) + "  " + columns(entry, 64, 71);
}

// The blank in "NO " keeps both values three characters long, so drawing it over "YES" covers the
// S.
std::string toggled(std::string_view yes_no) { return yes_no == "YES" ? "NO " : "YES"; }

void ship_control_center(ShipControlParts& st) {
  screen::Ui& ui = st.config.ui;
  screen::Ega& e = ui.ega;
  ShipData& ship = st.config.ship;
  const int row = e.cursor_row(), column = e.cursor_column();
  const bool split = ui.panel_shown && ui.panel_shown();
  if (split) screen::press_button(ui, kShipControlButton, 8, 15);
  // The window's box reaches row 201, the panel's top: all it covers is
  // saved, so that leaving puts the panel's edge back too.
  const screen::ScreenBlock under = e.save_block(70, 0, 570, 201);
  draw_frame(ui);
  const bool ships = read_fleet(ui.plat.dos(), st.config.game_name + ".DAT", ui.names);
  for (int i = 1; i <= kFleetEntries; ++i) {
    const std::string& entry = ui.names.get(i);
    e.draw_text(screen::kReplace, ships ? fleet_line(entry) : entry.substr(0, 53), 92, 47 + 8 * (i - 1),
                8, kGrey, 8);
  }
  // Dropped before the first drawing, or it would show as one more asterisk.
  if (ends_with(ship.password, ";")) ship.password.pop_back();
  for (;;) {
    draw_values(ui, ship);
    const platform::Key k = ui.wait_key();
    // Empty keys and keys of several characters are ignored.
    if (k.size() != 1) continue;
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (key == kEnter || key == kEscape) break;
    if (key == 'P') {
      screen::message_text(ui, "Enter Ships Password (max of 15 characters) :", 34);
      ship.password = screen::input_field(ui, static_cast<int>(kPasswordLength), 43, 53, 137, 400, '*');
      // The trace never shows the password, old or new.
      ui.plat.set_trace_secret(ship.password);
      screen::clear_message_line(ui);
      // A shorter password draws fewer asterisks: going from 8 characters to 3 would leave five
      // old ones standing.
      e.fill_rect(423, 14, 555, 24, kGrey);
    } else if (key == 'T') {
      ship.transwarp = toggled(ship.transwarp);
    } else if (key == 'S') {
      ship.planet_scanner = toggled(ship.planet_scanner);
    } else if (key == 'N' && ships && st.nearby_ships) {
      // The frame and fleet rows are not redrawn afterwards, so whatever the report paints over
      // them stays unless it restores it.
      st.nearby_ships();
    }
  }
  // Escape ends the loop just as Enter does, so it keeps the changes too.
  write_settings(st.config);
  e.fill_rect(70, 0, 570, 201, 0);
  e.put_block(70, 0, under, screen::PutMode::kCopy);
  screen::clear_message_line(ui);
  if (split && ui.panel_shown()) screen::press_button(ui, kShipControlButton, 15, 8);
  e.locate(row, column);
}

}  // namespace orv::config
