/*
 * Turns typed answers into sector texts, passes them to the searches and draws the numbers and
 * lines that come back. Both screens take their sectors through the same question loop, so a
 * search started here only gets a start that lies within the universe size. The transwarp route
 * also needs the fighter list, which is read from the report file before the search; an empty list
 * still ends in a standard route. The sector table must be loaded before either screen runs, as
 * nothing here loads it.
 */
#include "navigation/path_screen.h"

#include <cctype>

#include "navigation/path_finder.h"
#include "screen/files.h"
#include "screen/toolkit.h"

namespace orv::navigation {

namespace {

constexpr int kMessageColour = screen::kMessageColour;
constexpr int kWhite = screen::colour(screen::Colour::kWhite);

// The typed answer as a sector number: digits only (blanks around them
// allowed), 0 for anything else.
std::int64_t typed_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // An empty text would pass the digit loop below without a single test; 0 makes the caller ask
  // again.
  if (text.empty()) return 0;
  // A sign or an inner blank also gives 0, so "-5" and "1 2" are refused.
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return database::sector_value(text);
}

void print_line(screen::Ega& e, int row, std::string_view text, int colour) {
  if (text.empty()) return;
  e.locate(row, 7);
  e.set_text_colour(colour);
  e.print_text(text, false);
}

}  // namespace

std::string ask_sector_number(screen::Ui& ui, std::string_view prompt, int x, int column, int clear_x,
                              int universe_size) {
  for (;;) {
    screen::message_text(ui, prompt, x);
    const std::string typed = screen::input_field(ui, 4, 43, column, 137, clear_x);
    screen::clear_message_line(ui);
    const std::int64_t n = typed_number(typed);
    // The range test comes before the cast, so the 64-bit value always fits an int. With a
    // universe_size below 1 no answer could pass and the loop would not end.
    if (n >= 1 && n <= universe_size) return database::sector_text(static_cast<int>(n));
  }
}

std::vector<std::string> deployed_fighters(const platform::Dos& dos, std::string_view base_name) {
  const std::string name = database::report_file_name(base_name);
  std::vector<std::string> lines;
  if (!screen::file_exists(dos, name)) return {};
  screen::TextReader reader(dos);
  int end = 0;
  int state = 0;
  while (end == 0) {
    std::string line = reader.read_text_line(name, end, state);
    // The end can be signalled together with a last line that has text; that line is kept, and
    // only an empty one is dropped.
    if (end != 0 && line.empty()) break;
    lines.push_back(std::move(line));
  }
  return fighter_sectors(lines);
}

void show_path_between(NavigationParts& np) {
  screen::Ui& ui = np.ui();
  screen::Ega& e = ui.ega;
  screen::message_text(ui, "Hit `T' for Transwarp path.   Any other key for Standard path...", 57);
  const platform::Key k = ui.wait_key();
  // The size test comes first, so k[0] is read only for a one-character key; longer key texts
  // select the standard path.
  const bool transwarp = k.size() == 1 && (k[0] == 'T' || k[0] == 't');
  screen::clear_message_line(ui);
  const int size = np.db.universe_size;
  const std::string start = ask_sector_number(ui, "Enter the starting sector: ", 174, 50, 390, size);
  const std::string destination = ask_sector_number(ui, "Enter the ending sector: ", 182, 51, 398, size);
  screen::message_text(ui, "Please wait while path is calculated...", 150);
  screen::draw_panel(ui, 0, 150, 639, 50, 15, 8, 7, 0);
  screen::draw_panel(ui, 3, 153, 633, 44, 8, 15, 9, 0);

  PathScreen shown;
  if (transwarp) {
    const std::vector<std::string> fighters = deployed_fighters(ui.plat.dos(), np.game_name);
    if (!fighters.empty()) {
      screen::clear_message_line(ui);
      screen::message_text(ui, "Calculating Transwarp Route, please wait..", 10, kWhite);
    }
    shown = transwarp_path(np.db.universe, start, destination, fighters);
    // Empty when there are no fighters or the standard search found no path; the waiting message
    // then stays up.
    if (!shown.standard_warps.empty()) {
      screen::clear_message_line(ui);
      screen::message_text(ui, "Number of standard warps: ", 390);
      e.draw_text(screen::kReplace, shown.standard_warps, 598, screen::kMessageTextY, 0, kMessageColour, 8);
    }
  } else {
    shown = standard_path(np.db.universe, start, destination);
  }
  print_line(e, 22, shown.first_line, 134);
  print_line(e, 23, shown.second_line, 134);
  if (shown.no_fighters) screen::show_message(ui, "No Deployed Fighters Found", true);
  e.locate(23, 60);
  e.set_text_colour(135);
  e.print_text("Number of warps:", false);
  e.set_text_colour(137);
  // A search given up at 100 prints " 0" here, the same as no path.
  e.print_text(printed_number(shown.shown_warps()), false);
  screen::clear_message_line(ui);
}

void show_ship_distances(NavigationParts& np, int fleet_count) {
  screen::Ui& ui = np.ui();
  screen::Ega& e = ui.ega;
  auto button = [&](int border, int shadow) {
    screen::draw_panel(ui, 419, 176, 115, 14, border, shadow, 7, 0);
    e.draw_text(screen::kReplace, "Nearby Ships", 431, 180, 6, 7, 8);
    e.draw_text(screen::kReplace, "N", 430, 180, 0, 7, 8);
  };
  button(8, 15);
  const std::string typed =
      ask_sector_number(ui, "Please enter a sector number:", 172, 54, 410, np.db.universe_size);
  screen::message_text(ui, "Please wait while tracking device locks on ships...", 116);
  std::vector<std::string> ships;
  // The name list counts from 1. An entry needs at least 5 characters, because substr throws when
  // it starts past the end.
  for (int k = 1; k <= fleet_count; ++k) ships.push_back(ui.names.get(k).substr(5, 4));
  const ShipDistances d = ship_distances(np.db.universe, typed, ships);
  // Ship k, counted from 0, lands at y = 46 + 8k, so the third is drawn at 62. A distance of 100
  // is printed as it is, unlike on the path screen.
  for (std::size_t k = 0; k < d.distances.size(); ++k)
    e.draw_text(screen::kReplace, printed_number(d.distances[k]), 518, 46 + 8 * static_cast<int>(k), 1, 7, 8);
  // Swapping the two colours back marks the end of the search on the button.
  button(15, 8);
  screen::clear_message_line(ui);
}

}  // namespace orv::navigation
