/*
 * Runs the data menu: data_menu draws it over part of the screen, turns each key into an item code
 * and passes it to run_data_item, which loads the database first when the item needs it. An item
 * then runs here, in another navigation screen, or through a hook that may be unset. The items
 * share the database and game name in NavigationParts, and the busted ports in memory are written
 * to the report before a load. The merge window flag lives for one opening of the menu and tells
 * the exit what to repaint.
 */
#include "navigation/data_menu.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "database/merge.h"
#include "navigation/dead_ends_screen.h"
#include "navigation/path_screen.h"
#include "reports/log_scanner.h"
#include "reports/scan_report.h"
#include "screen/files.h"
#include "screen/toolkit.h"
#include "screen/vector_font.h"
#include "status/panel.h"

namespace orv::navigation {

namespace {

// The same text as the program's other feature keys whose features are not
// there yet.
constexpr std::string_view kNotAvailableYet = "not available yet";

// While the menu is open the terminal has neither layout's rows: the
// panel's lamps and the load progress bar stay off.
constexpr int kMenuTerminalRows = 41;

constexpr int kMessageColour = screen::kMessageColour;

// One line of the menu as drawn. The key here is only shown; what a key press runs is decided by
// kDataItemKeys, so the two must agree.
struct MenuPlace {
  char key;  // 0: an empty place
  std::string_view text;
};

// Two columns of eight, in screen order.
constexpr std::array<MenuPlace, 16> kPlaces = {{
    {'C', "Change Game Files"},
    {'M', "Merge Database"},
    {'S', "Scan .LOG File"},
    {0, ""},
    {'N', "Display Nearest Ports"},
    {'P', "Find/Save Paired Ports"},
    {'R', "Find/Save Ports To Rob"},
    {'D', "Delete Busted Ports"},
    {'U', "Nearest Unexplored Sectors"},
    {'H', "Display Path Between Sectors"},
    {'E', "Find/Save Dead Ends"},
    {'W', "Display One-Way Warps"},
    {0, ""},
    {'F', "Find/Save Traders"},
    {'A', "Add Reminder To Trader File"},
    {'O', "Delete Old Trader Reports"},
}};

// The size test comes first because the subtraction would wrap round for a text shorter than the
// tail.
bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A game name names files in the game's directory: letters, digits, "-"
// and "_" only, as on the command line.
bool usable_game_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// Calling an empty std::function throws, so an unset hook shows a message instead.
void run_hook(screen::Ui& ui, const std::function<void()>& hook) {
  if (hook) hook();
  else screen::show_message(ui, kNotAvailableYet);
}

void run_log_hook(NavigationParts& np, const std::function<void(std::string_view)>& hook,
                  std::string_view log_name) {
  if (hook) hook(log_name);
  else screen::show_message(np.ui(), kNotAvailableYet);
}

// The base name is a parameter because a merge passes its own through the callback, while the
// other callers use the current game name.
void save_busted(NavigationParts& np, std::string_view base_name) {
  reports::save_busted_ports(np.ui(), base_name, np.db.busted, np.db.universe_size);
}

// Settings are read again before the database, when that hook is set. Both callers save the busted
// ports before coming here.
void load(NavigationParts& np) {
  if (np.reread_settings) np.reread_settings();
  database::load_database(np.db, np.game_name, false);
}

// Asks until the name is usable, so an empty entry just asks again without a message. The name is
// put in upper case before it is checked and kept.
void change_game_files(NavigationParts& np) {
  screen::Ui& ui = np.ui();
  if (ui.sound_on()) ui.plat.beep();
  std::string name;
  for (;;) {
    screen::message_text(ui, "Please enter the name of the database you wish to use:", 77);
    name = screen::input_field(ui, 8, 43, 67, 137, 510);
    screen::clear_message_line(ui);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (usable_game_name(name)) break;
    if (!name.empty()) screen::show_message(ui, "The game name may hold only letters, digits, - and _", true);
  }
  // This must come before the name changes: the busted ports in memory belong to the old game and
  // would otherwise be written under the new one.
  save_busted(np, np.game_name);
  np.game_name = name;
  load(np);
  screen::clear_message_line(ui);
}

void merge_database(NavigationParts& np, bool& merge_window) {
  screen::Ui& ui = np.ui();
  // The window and its file list are drawn at the first merge only; later merges in the same menu
  // reuse them. The box ends where the menu's own box begins, at row 201.
  if (!merge_window) {
    screen::draw_raised_box(ui, 0, 0, 640, 201, 15, 8, 7);
    screen::draw_panel(ui, 7, 6, 627, 189, 8, 15, 7, 0);
    screen::list_files(ui);
    merge_window = true;
  }
  screen::message_text(ui, "Enter the name of the SCT/WRP/PRT file to merge: ", 65);
  const std::string name = screen::input_field(ui, 12, 43, 60, 137, 470);
  if (name.empty()) return;
  if (!screen::file_exists(ui.plat.dos(), name)) {
    screen::show_message(ui, name + " - does not exist in current directory.", true);
    return;
  }
  // The callback lets the merge have the busted ports in memory written under a base name it
  // chooses.
  database::merge_file(np.db, name, np.game_name, [&np](std::string_view base) { save_busted(np, base); });
  save_busted(np, np.game_name);
  // The game is loaded again after the merge, once the busted ports have been saved under its
  // name.
  database::load_database(np.db, np.game_name, false);
}

// The explored share in the control panel, for the ship control center
// (which is drawn over the terminal, the panel beside it).
void print_explored_field(screen::Ui& ui, int percent) {
  screen::Ega& e = ui.ega;
  // The cursor is put back at the end, since the caller's text output goes on from it.
  const int row = e.cursor_row(), column = e.cursor_column();
  e.fill_rect(127, 270, 167, 280, screen::kFieldColour);
  char text[16];
  // The number is padded to four places, so 7 gives three blanks and "7%", and the field keeps its
  // width.
  std::snprintf(text, sizeof text, "%4d%%", percent);
  e.set_text_colour(141);
  e.locate(35, 16);
  e.print_text(text, false);
  e.locate(row, column);
}

}  // namespace

// The code is the key's position in kDataItemKeys counted from 1, with 0 for no item. data_menu
// casts it straight to DataItem, so the order of the keys must match the values of the enum. Key
// 0, which stands for keys longer than one byte, is refused before the search result counts.
int data_item_code(char key) {
  const std::size_t i = kDataItemKeys.find(key);
  return key == 0 || i == std::string_view::npos ? 0 : static_cast<int>(i) + 1;
}

// An item left out of this list runs without the database being loaded or checked, so a new item
// that reads the universe has to be added here.
bool needs_database(DataItem item) {
  switch (item) {
    case DataItem::kNearestPorts:
    case DataItem::kPairedPorts:
    case DataItem::kPortsToRob:
    case DataItem::kUnexploredSectors:
    case DataItem::kDeadEnds:
    case DataItem::kPathBetween:
    case DataItem::kOneWayWarps:
    case DataItem::kNearbyShips:
      return true;
    default:
      return false;
  }
}

// Rewrites the report without its busted ports section and zeroes the list in memory. The lines to
// keep are collected first and written only after reading has finished.
void delete_busted_ports(NavigationParts& np) {
  screen::Ui& ui = np.ui();
  platform::Dos& dos = ui.plat.dos();
  const std::string name = database::report_file_name(np.game_name);
  if (screen::file_exists(dos, name)) {
    if (!dos.open_read(name)) {
      screen::show_message(ui, "Unable to read " + name, true);
    } else {
      // The section is found as the database load finds it: not inside the
      // found list (from its heading to the next line ending with "---").
      std::vector<std::string> kept;
      screen::TextReader reader(dos);
      int end = 0;
      int state = 0;
      bool in_found_list = false;
      while (end == 0) {
        std::string line = reader.read_text_line(name, end, state);
        // A last line that comes together with the end mark but still has text is processed like
        // the others; only an empty one is dropped.
        if (end != 0 && line.empty()) break;
        if (in_found_list) {
          in_found_list = !ends_with(line, "---");
        } else if (line.size() >= 22 && line.compare(17, 5, "e Pla") == 0) {
          in_found_list = true;
        } else if (ends_with(line, "e Ports:")) {
          // Copying stops here, so the heading and everything after it are left out of the new
          // report.
          break;
        }
        kept.push_back(std::move(line));
      }
      // Written aside and renamed over the report: no scratch file stays.
      std::unique_ptr<platform::OutFile> out = dos.replace(name);
      // A null file and a failed commit both end in the same "Unable to write" message.
      bool written = out != nullptr;
      if (out) {
        for (const std::string& line : kept) out->write_line(line);
        written = out->commit();
      }
      if (written) screen::show_message(ui, "All Done!", false);
      else screen::show_message(ui, "Unable to write " + name, true);
    }
  } else {
    screen::show_message(ui, name + " - Was not found. Only those in memory erased.", true);
  }
  // Entries are set to 0 rather than removed, so the list keeps its length. This is also reached
  // when there is no report file.
  std::fill(np.db.busted.begin(), np.db.busted.end(), 0);
}

// Runs one item. merge_window belongs to the caller and is passed by reference so that it lasts
// from one item to the next; fleet_count matters only to the ship distances.
void run_data_item(NavigationParts& np, DataItem item, bool& merge_window, int fleet_count) {
  screen::Ui& ui = np.ui();
  database::Universe& u = np.db.universe;
  // The database is loaded on first need, and later items find it loaded. Busted ports noted so
  // far are saved before the load.
  if (needs_database(item) && !u.database_loaded) {
    save_busted(np, np.game_name);
    load(np);
    if (item == DataItem::kNearbyShips) print_explored_field(ui, u.explored_percent);
  }
  // The flag is tested a second time because the load above may not have succeeded.
  if (needs_database(item) && !u.database_loaded) {
    screen::show_message(ui, kDatabaseMissing, true);
    return;
  }
  const DataMenuHooks& h = np.hooks;
  const std::string log_name = reports::log_file_name(np.game_name);
  switch (item) {
    case DataItem::kChangeGameFiles:
      change_game_files(np);
      break;
    case DataItem::kMergeDatabase:
      merge_database(np, merge_window);
      break;
    case DataItem::kScanLog:
      if (screen::file_exists(ui.plat.dos(), log_name)) {
        screen::message_text(ui, "Please wait while the .LOG file is being scanned...", 130);
        run_log_hook(np, h.scan_log, log_name);
      } else {
        screen::show_message(ui, "Unable to find  " + log_name + "  in the current directory", true);
      }
      break;
    case DataItem::kNearestPorts:
      run_hook(ui, h.nearest_ports);
      break;
    case DataItem::kPairedPorts:
      run_hook(ui, h.paired_ports);
      break;
    case DataItem::kPortsToRob:
      run_hook(ui, h.ports_to_rob);
      break;
    case DataItem::kDeleteBustedPorts:
      delete_busted_ports(np);
      break;
    case DataItem::kUnexploredSectors:
      run_hook(ui, h.unexplored_sectors);
      break;
    case DataItem::kDeadEnds:
      save_dead_ends(np);
      break;
    case DataItem::kPathBetween:
      show_path_between(np);
      break;
    case DataItem::kOneWayWarps:
      run_hook(ui, h.one_way_warps);
      break;
    case DataItem::kTraders:
      if (screen::file_exists(ui.plat.dos(), log_name))
        run_log_hook(np, h.traders, log_name);
      else
        screen::show_message(ui, log_name + " - cannot be found to scan.", true);
      break;
    case DataItem::kAddReminder:
      run_hook(ui, h.add_reminder);
      break;
    case DataItem::kOldTraderReports:
      run_hook(ui, h.old_trader_reports);
      break;
    case DataItem::kNearbyShips:
      show_ship_distances(np, fleet_count);
      break;
  }
  screen::clear_message_line(ui);
}

void data_menu(NavigationParts& np) {
  screen::Ui& ui = np.ui();
  screen::Ega& e = ui.ega;
  const int row = e.cursor_row(), column = e.cursor_column();
  // The saved block starts at row 128, so it covers the menu and only the lower part of the merge
  // window, which reaches up to row 0.
  const screen::ScreenBlock saved = e.save_block(0, 128, 639, 329);
  screen::draw_raised_box(ui, 0, 201, 640, 128, 15, 8, 7);
  screen::draw_panel(ui, 7, 207, 627, 116, 8, 15, 7, 0);
  screen::draw_panel(ui, 40, 232, 559, 83, 8, 15, 7, 0);
  e.draw_text(screen::kReplace, "Hit <ENTER> to exit, or red letter of item to run.", 20, 215, 8, 7, 8);
  for (std::size_t i = 0; i < kPlaces.size(); ++i) {
    const int p = static_cast<int>(i) + 1;
    const int x0 = p <= 8 ? 112 : 350;
    // The second offset makes up for p running on: place 1 gives 9 + 230 = 239 and place 9 gives
    // 81 + 158 = 239, so both columns start level.
    const int y0 = p <= 8 ? 230 : 158;
    const MenuPlace& place = kPlaces[i];
    if (place.key == 0) continue;
    e.draw_text(screen::kReplace, std::string("(") + place.key + ") ", x0 - 32, 9 * p + y0, 4, 7, 8);
    e.draw_text(screen::kReplace, place.text, x0, 9 * p + y0, 0, 7, 8);
  }
  screen::draw_vector_text(ui, 528, 221, "DATA MENU", 9);
  // Drawn again one pixel to the right, which thickens the strokes.
  screen::draw_vector_text(ui, 529, 221, "DATA MENU", 9);

  status::PanelState& panel = np.status.panel;
  const int rows = panel.terminal_rows;
  panel.terminal_rows = kMenuTerminalRows;
  bool merge_window = false;
  // The prompt is drawn anew on each pass because the message line is cleared after every key.
  for (;;) {
    constexpr std::string_view kChoose = "Choose An Option...";
    e.draw_text(screen::kReplace, kChoose, 244, screen::kMessageTextY, 15, kMessageColour, 9);
    if (ui.plat.tracing()) ui.plat.trace("message", kChoose);
    const platform::Key k = ui.wait_key();
    // Keys longer than one byte become 0, which neither leaves the menu nor matches an item.
    const char key = k.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(k[0]))) : 0;
    screen::clear_message_line(ui);
    if (key == '\r' || key == 27) break;
    if (const int code = data_item_code(key); code != 0) {
      // Any ending of the program on the way (a sector file too big for
      // the universe) leaves the panel's layout as it was.
      try {
        run_data_item(np, static_cast<DataItem>(code), merge_window);
      } catch (...) {
        panel.terminal_rows = rows;
        throw;
      }
    }
  }
  panel.terminal_rows = rows;
  // The part above the saved block cannot be restored, so it is blanked. This comes before the
  // block is put back, because both touch row 128.
  if (merge_window) e.fill_rect(0, 0, 639, 128, 0);
  e.put_block(0, 128, saved, screen::PutMode::kCopy);
  // The panel fields are refreshed only after the terminal rows have been put back, so the panel
  // is asked about its real layout.
  if (panel.split() && np.panel_fields) status::refresh_panel_fields(np.status, np.panel_fields());
  if (merge_window) screen::scatter_stars(ui, 640, 128, 1, 66);
  e.locate(row, column);
}

}  // namespace orv::navigation
