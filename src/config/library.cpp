/*
 * Runs a modal reading window over the upper screen: ships_library waits for a key, picks a source
 * and hands its lines to one scrolling viewer. The readers and fill_scroll_back put text into the
 * shared list ui.names and describe the stretch to show in a ViewerRange, which show_viewer passes
 * on for drawing and browsing. Because that list is reused, a reader has to run right before the
 * viewer that shows its lines. Failed reads end in a message and return to the same key loop. The
 * covered screen, the library button and the cursor are put back on leaving.
 */
#include "config/library.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "reports/library_screen.h"
#include "screen/files.h"
#include "screen/toolkit.h"
#include "status/icons.h"

namespace orv::config {

namespace {

constexpr int kGrey = 7;
constexpr int kLibraryButton = 1;
constexpr int kListRows = 22;
constexpr char kEnter = 13, kEscape = 27;
// Compared with the end of a line, so a longer row of dashes closes a section too.
constexpr std::string_view kSectionEnd = "--------";

// The length test comes first because the sizes are unsigned: with a tail longer than the text the
// subtraction would wrap and substr would throw.
bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// panel_shown is a callback that may be unset; without it the layout counts as not split.
bool split_layout(const screen::Ui& ui) { return ui.panel_shown && ui.panel_shown(); }

// A file named by the user may carry a path ("../other/x.log",
// "/home/pat/notes"): it is read from that directory (relative names from
// the game directory). Reading only; nothing is ever written there.
struct NamedFile {
  platform::Dos dos;
  std::string name;
};
NamedFile locate(const platform::Dos& game_dir, std::string_view typed) {
  const auto slash = typed.find_last_of('/');
  if (slash == std::string_view::npos) return {game_dir, std::string(typed)};
  std::string dir(typed.substr(0, slash));
  // "/x.log" has its slash at position 0, which leaves an empty directory part that stands for the
  // root. Catching it here also keeps front() below from being called on an empty string.
  if (dir.empty()) dir = "/";
  else if (dir.front() != '/') dir = game_dir.directory() + "/" + dir;
  return {platform::Dos(dir), std::string(typed.substr(slash + 1))};
}

// The catalogues are found like the icon file: the game directory first,
// then the program's data directory.
std::optional<NamedFile> locate_catalogue(const platform::Dos& dos, std::string_view name) {
  const std::optional<std::string> path = dos.find_data_file(name);
  if (!path) return std::nullopt;
  const auto slash = path->find_last_of('/');
  // A path without a slash is looked up in the directory that dos already stands for.
  if (slash == std::string::npos) return NamedFile{dos, *path};
  return NamedFile{platform::Dos(path->substr(0, slash)), path->substr(slash + 1)};
}

void show_viewer(screen::Ui& ui, ViewerRange range) {
  // The page is drawn before browse_list takes the keys. It begins at entry 79 for the scroll-back
  // and at entry 1 for what the file readers fill in.
  screen::draw_list_page(ui, range.top);
  screen::clear_message_line(ui);
  std::string help = "[ ";
  // Codes 24 and 25 are the up and down arrows of the PC character set.
  help += static_cast<char>(24);
  help += "  ";
  help += static_cast<char>(25);
  help += "  PageUp  PageDown ]      Any Other Key To Return";
  screen::message_text(ui, help, 90);
  screen::browse_list(ui, range.top, range.bottom, range.last, ui.sound_on());
}

void show_section(LibraryParts& st, const ReportSection& section) {
  screen::Ui& ui = st.ui;
  ViewerRange range;
  // The range is set just on kRead, so both failures must return before show_viewer; otherwise it
  // would browse whatever ui.names holds at that moment.
  switch (read_report_section(ui.plat.dos(), st.game_name + ".DAT", section, ui.names, range)) {
    case ReadResult::kNoFile:
      screen::show_message(ui, "DATA NOT FOUND!  Use F4 and run SCAN A LOG FILE first.");
      return;
    case ReadResult::kNoSection:
      screen::show_message(ui, "Data Not Found In .DAT File!");
      return;
    case ReadResult::kRead:
      break;
  }
  show_viewer(ui, range);
}

// The report files by key, named by the game name and these extensions.
struct ReportFile {
  // Compared with the key after ships_library has made it upper case, so it has to be a capital.
  char key;
  std::string_view extension;
};
constexpr ReportFile kReportFiles[] = {{'T', ".Trd"}, {'O', ".One"}, {'B', ".Bst"},
                                       {'E', ".End"}, {'G', ".Dat"}, {'A', ".Ast"}};

std::string ask_file_name(screen::Ui& ui) {
  screen::list_files(ui);
  ui.ega.draw_text(screen::kReplace, "List of files in current directory.", 176, 177, 0, kGrey, 8);
  ui.ega.draw_text(screen::kReplace,
                   "To access other files, enter path along with file name on the command bar below.",
                   38, 185, 4, kGrey, 7);
  screen::clear_message_line(ui);
  screen::message_text(ui, "Enter name of file to view:", 25);
  return screen::input_field(ui, 43, 43, 34, 137, 257);
}

void show_file(LibraryParts& st, char key) {
  screen::Ui& ui = st.ui;
  const platform::Dos& dos = ui.plat.dos();
  std::string shown_name;
  // Stays empty when the name does not lead to an existing plain file; the test further down then
  // gives a message instead of reading.
  std::optional<NamedFile> file;
  if (key == 'W' || key == 'V') {
    shown_name = key == 'W' ? kPlanetCatalogue : kShipCatalogue;
    file = locate_catalogue(dos, shown_name);
  } else {
    if (key == 'Z') {
      shown_name = ask_file_name(ui);
    } else {
      for (const ReportFile& r : kReportFiles)
        if (r.key == key) shown_name = st.game_name + std::string(r.extension);
    }
    NamedFile named = locate(dos, shown_name);
    // A name with * or ? in it is turned down even if exists() accepts it, since it would stand
    // for a pattern and not for one file.
    if (named.dos.exists(named.name) && named.name.find_first_of("*?") == std::string::npos)
      file = std::move(named);
  }
  ViewerRange range;
  // The order of the two tests matters: file may be dereferenced only once it is known to hold a
  // value.
  if (!file || read_whole_file(file->dos, file->name, ui.names, range) != ReadResult::kRead) {
    if (ends_with(shown_name, ".LIB"))
      screen::show_message(ui, "You are missing ORVANT's " + shown_name + " file.");
    else
      screen::show_message(ui, "Use F4 first, to create this data!");
    return;
  }
  // Wipes the hints that ask_file_name drew at heights 177 and 185 before the viewer's page goes
  // up.
  ui.ega.fill_rect(9, 9, 630, 193, kGrey);
  show_viewer(ui, range);
}

// The help page: each panel icon with its caption.
void show_icon_help(LibraryParts& st) {
  screen::Ui& ui = st.ui;
  struct Place {
    status::IconId icon;
    int x, y;
  };
  constexpr Place kPlaces[] = {
      {status::kIconLibrary, 65, 16},        {status::kIconShipControl, 189, 16},
      {status::kIconCapture, 313, 16},       {status::kIconDataMenu, 437, 16},
      {status::kIconMap, 562, 16},           {status::kIconLevelDiagram, 59, 79},
      {status::kIconMacroMenu, 185, 79},     {status::kIconConfiguration, 311, 79},
      {status::kIconDos, 437, 79},           {status::kIconRunProgram, 563, 79},
      {status::kIconExit, 55, 138},          {status::kIconDisplayMode, 157, 138},
      {status::kIconReset, 259, 138},        {status::kIconCim, 361, 138},
      {status::kIconPrinter, 459, 138},      {status::kIconBlackBox, 565, 140},
  };
  for (const Place& p : kPlaces) {
    // The CIM icon stands on its button's yellow patch.
    if (p.icon == status::kIconCim) ui.ega.fill_rect(361, 138, 383, 159, 14);
    // Without the icon file there are no icons; the captions still explain.
    if (p.icon < st.icons.size() && st.icons[p.icon].valid() && st.icons[p.icon].width() > 0)
      ui.ega.put_block(p.x, p.y, st.icons[p.icon], screen::PutMode::kCopy);
  }
  struct Caption {
    int x, y;
    std::string_view text;
  };
  constexpr Caption kCaptions[] = {
      {36, 48, "  Ship's           Ship          Capture          Data          Display"},
      {36, 56, " Library          Control        A  File          Menu            Map   "},
      {18, 109, "Level Diagram    Macro Menu    Configuration     Shell To DOS   Run Another"},
      {18, 117, "   Mapper                           Menu                          Program"},
      {56, 170, "Exit       Toggle        Reset       Capture     Printer       Black"},
      {40, 178, " ORVANT   Display Mode   Database     CIM Files     Menu          Box"},
  };
  for (const Caption& c : kCaptions) ui.ega.draw_text(screen::kReplace, c.text, c.x, c.y, 8, kGrey, 8);
  screen::clear_message_line(ui);
  constexpr std::string_view kPressAnyKey = "PRESS ANY KEY TO RETURN TO MENU";
  ui.ega.draw_text(screen::kReplace, kPressAnyKey, 162, screen::kMessageTextY, 15, screen::kMessageColour, 10);
  ui.plat.trace("message", kPressAnyKey);
  // The key itself is dropped; ships_library then draws its menu again and waits for the next one.
  ui.wait_key();
}

}  // namespace

ViewerRange fill_scroll_back(screen::NameList& names, const std::deque<std::string>& history) {
  names.reset(kScrollBackLines);
  // With 30 lines of history, kept is 30, skip 0 and first 71, so entries 71 to 100 are filled.
  // With 120 lines, kept is 100, skip 20 and first 1: the 20 oldest lines are left out.
  const std::size_t kept = std::min(history.size(), static_cast<std::size_t>(kScrollBackLines));
  const std::size_t skip = history.size() - kept;
  const int first = kScrollBackLines - static_cast<int>(kept) + 1;
  for (std::size_t i = 0; i < kept; ++i) names.set(first + static_cast<int>(i), history[skip + i]);
  // The top is 100 - 22 + 1 = 79, so the viewer opens on entries 79 to 100.
  return {kScrollBackLines - kListRows + 1, kScrollBackLines, kScrollBackLines};
}

ReadResult read_report_section(const platform::Dos& dos, std::string_view file,
                               const ReportSection& section, screen::NameList& names,
                               ViewerRange& range) {
  if (!dos.exists(file)) return ReadResult::kNoFile;
  screen::TextReader reader(dos);
  // Both values go back into the reader with each call and must live through the two loops, so
  // that the second carries on right behind the heading. A nonzero end stops either loop.
  int end = 0, state = 0;
  bool found = false;
  std::string line;
  while (end == 0 && !found) {
    line = reader.read_text_line(file, end, state);
    // Whatever stands before the heading's last characters may differ; the first line that fits
    // wins.
    found = ends_with(line, section.heading_tail);
  }
  if (!found) return ReadResult::kNoSection;
  names.reset(1);
  names.set(1, line);
  // The heading counts towards the limit: with most_lines at 25, at most 24 lines follow it.
  int filled = 1;
  while (filled < section.most_lines && end == 0) {
    line = reader.read_text_line(file, end, state);
    names.set(++filled, line);
    if (ends_with(line, kSectionEnd)) break;
  }
  // The last filled entry is left out of the scroll range: 40 filled entries give {1, 22, 39}.
  range = {1, std::min(kListRows, filled), filled - 1};
  return ReadResult::kRead;
}

ReadResult read_whole_file(const platform::Dos& dos, std::string_view file,
                           screen::NameList& names, ViewerRange& range) {
  if (!dos.exists(file)) return ReadResult::kNoFile;
  screen::TextReader reader(dos);
  int end = 0, state = 0;
  names.reset(0);
  int count = 0;
  bool last_empty = false;
  while (end == 0 && count < kMaxViewedLines) {
    const std::string line = reader.read_text_line(file, end, state);
    names.set(++count, line);
    last_empty = line.empty();
  }
  // The empty "line" after a file's last line break is no line; an empty
  // file still shows one (blank) line.
  if (end != 0 && last_empty && count > 1) --count;
  // Entries count from 1, so the list needs count + 1 elements. The resize also drops the blank
  // entry that was just taken off the count.
  names.entries().resize(static_cast<std::size_t>(count) + 1);
  range = {1, std::min(kListRows, count), count};
  return ReadResult::kRead;
}

void ships_library(LibraryParts& st) {
  screen::Ui& ui = st.ui;
  screen::Ega& e = ui.ega;
  // The cursor's place is noted before anything is drawn, because it is set again as the last step
  // on the way out.
  const int row = e.cursor_row(), column = e.cursor_column();
  const bool split = split_layout(ui);
  if (split) screen::press_button(ui, kLibraryButton, 8, 15);
  // The window's box reaches row 201, the panel's top: all it covers is
  // saved, so that leaving puts the panel's edge back too.
  const screen::ScreenBlock under = e.save_block(0, 0, 639, 201);
  screen::draw_raised_box(ui, 0, 0, 640, 201, 15, 8, kGrey);
  screen::draw_panel(ui, 7, 6, 627, 189, 8, 15, kGrey, 0);
  for (;;) {
    // Drawn anew on each pass, since the viewers, the help page and the messages write over the
    // window.
    reports::draw_library_screen(ui);
    const platform::Key k = ui.wait_key();
    if (k.size() != 1) continue;
    // toupper is defined for unsigned char values, so a negative char has to be cast before the
    // call.
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (key == kEnter || key == kEscape) break;
    e.fill_rect(9, 8, 622, 193, kGrey);
    if (key == 'C') {
      reports::show_port_class_table(ui);
    } else if (key == 'S') {
      show_viewer(ui, fill_scroll_back(ui.names, st.history));
    } else if (key == 'H') {
      show_icon_help(st);
    } else if (std::string_view("TOBEGAWVZ").find(key) != std::string_view::npos) {
      show_file(st, key);
    } else {
      // A key without an entry in the table matches nothing: the window has been cleared by then,
      // and the next pass draws the menu again.
      for (const ReportSection& s : kReportSections)
        if (s.key == key) show_section(st, s);
    }
  }
  e.fill_rect(0, 0, 639, 201, 0);
  e.put_block(0, 0, under, screen::PutMode::kCopy);
  ui.names.reset(2);
  screen::clear_message_line(ui);
  // The button was pressed only if the layout was split on entry, and the panel may have gone
  // since, so both the old and the present state are asked.
  if (split && split_layout(ui)) screen::press_button(ui, kLibraryButton, 15, 8);
  e.locate(row, column);
}

}  // namespace orv::config
