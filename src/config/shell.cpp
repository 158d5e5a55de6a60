/*
 * Hands the terminal to an outside program and rebuilds the screen afterwards. leave_graphics and
 * return_to_graphics form a pair: the first saves the lower panel and blanks pages 1 and 0, the
 * second needs that block to restore the view. shell_to_dos wraps them round a shell, utility_menu
 * round one command chosen from an editable list kept in a file. ShellParts carries optional
 * callbacks, which are tested before use.
 */
#include "config/shell.h"

#include <cctype>

#include "screen/files.h"
#include "screen/toolkit.h"
#include "screen/vector_font.h"

namespace orv::config {

namespace {

constexpr int kCaptureButton = 3;
constexpr int kRunProgramButton = 10;
constexpr int kBlackBoxButton = 14;
constexpr int kGrey = 7;
constexpr char kEnter = 13, kEscape = 27;

bool split_layout(const screen::Ui& ui) { return ui.panel_shown && ui.panel_shown(); }
bool on(const std::function<bool()>& f) { return f && f(); }

// find_last_not_of gives npos for an empty text as well as for one of blanks alone, and both
// become an empty string.
std::string without_trailing_blanks(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string padded(std::string_view text) {
  // Cuts long text and fills up short text, so an entry has kUtilityWidth characters both in
  // memory and in the file.
  std::string e(text.substr(0, kUtilityWidth));
  e.resize(kUtilityWidth, ' ');
  return e;
}

int run_command(ShellParts& st, std::string_view line) {
  return st.run_command ? st.run_command(line) : st.ui.plat.dos().run_command(line);
}

void draw_menu(screen::Ui& ui) {
  screen::Ega& e = ui.ega;
  screen::draw_raised_box(ui, 0, 0, 640, 123, 15, 8, kGrey);
  screen::draw_panel(ui, 7, 6, 627, 111, 8, 15, kGrey, 0);
  screen::draw_panel(ui, 28, 12, 595, 78, 8, 15, 1, 0);
  screen::draw_panel(ui, 85, 97, 100, 12, 15, 8, kGrey, 1);
  screen::draw_panel(ui, 455, 97, 100, 12, 15, 8, kGrey, 1);
  screen::draw_vector_text(ui, 270, 107, "UTILITY MENU", 9);
  screen::draw_vector_text(ui, 271, 107, "UTILITY MENU", 9);
  e.draw_text(screen::kReplace, "R", 492, 100, 4, kGrey, 9);
  e.draw_text(screen::kReplace, "UN", 501, 100, 8, kGrey, 9);
}

// Kept apart from draw_menu because utility_menu redraws the panel behind this label before and
// after an edit.
void draw_edit_label(screen::Ui& ui) {
  ui.ega.draw_text(screen::kReplace, "E", 117, 100, 4, kGrey, 9);
  ui.ega.draw_text(screen::kReplace, "DIT", 126, 100, 8, kGrey, 9);
}

}  // namespace

UtilityEntries read_utility_file(const platform::Dos& dos) {
  UtilityEntries entries;
  entries.fill(std::string(kUtilityWidth, ' '));
  if (!dos.exists(kUtilityFile)) return entries;
  // A file of fewer than 80 bytes is read as a single entry. Entries that are not read stay blank
  // from the fill above.
  const int lines = dos.file_size(kUtilityFile) < 80 ? 1 : kUtilityEntries;
  screen::TextReader reader(dos);
  int end = 0, state = 0;
  for (int i = 0; i < lines && end == 0; ++i)
    entries[static_cast<std::size_t>(i)] = padded(reader.read_text_line(kUtilityFile, end, state));
  return entries;
}

bool write_utility_file(const platform::Dos& dos, const UtilityEntries& entries) {
  auto out = dos.replace(kUtilityFile);
  if (!out) return false;
  for (const std::string& e : entries) out->write_line(padded(e));
  return out->commit();
}

screen::ScreenBlock leave_graphics(ShellParts& st) {
  screen::Ui& ui = st.ui;
  screen::Ega& e = ui.ega;
  if (split_layout(ui)) {
    // Buttons are released before the panel is saved, so the block holds them raised;
    // return_to_graphics asks again and presses those that are on.
    if (on(st.starlog_on)) screen::press_button(ui, kCaptureButton, 15, 8);
    if (on(st.black_box_on)) screen::press_button(ui, kBlackBoxButton, 15, 8);
  } else {
    e.copy_page(1, 0);
  }
  // Has to come before the pages are cleared, and the caller must keep the block for
  // return_to_graphics.
  screen::ScreenBlock panel = e.save_block(0, 200, 639, 349);
  // The outside program has the terminal; the window goes blank meanwhile,
  // as the text screen would, and says how to come back.
  for (int page : {1, 0}) {
    e.set_active_page(page);
    e.clear();
  }
  e.set_visible_page(0);
  e.set_active_page(0);
  ui.plat.present();
  return panel;
}

// stars_height counts only without the split layout; the split one uses a fixed 192.
void return_to_graphics(ShellParts& st, const screen::ScreenBlock& panel, int stars_height) {
  screen::Ui& ui = st.ui;
  screen::Ega& e = ui.ega;
  screen::restore_program_screen(e, panel, screen::PutMode::kCopy);
  if (split_layout(ui)) {
    e.copy_page(1, 0);
    screen::scatter_stars(ui, 640, 192, 0, 90);
    if (on(st.starlog_on)) screen::press_button(ui, kCaptureButton, 8, 15);
    if (on(st.black_box_on)) screen::press_button(ui, kBlackBoxButton, 8, 15);
    if (st.refresh_panel) st.refresh_panel();
  } else {
    screen::draw_message_bar(ui);
    screen::scatter_stars(ui, 640, stars_height, 0, 160);
  }
  ui.plat.present();
}

void shell_to_dos(ShellParts& st) {
  const screen::ScreenBlock panel = leave_graphics(st);
  constexpr std::string_view kHint = "Type EXIT to return to ORVANT";
  st.ui.ega.draw_text(screen::kReplace, kHint, 0, 0, 14, 0, 8);
  // Brings the hint to the window before the shell is started; the same line then goes to the
  // terminal.
  st.ui.plat.present();
  st.ui.plat.print_text_mode(std::string(kHint) + "\n");
  if (st.run_shell) st.run_shell();
  else st.ui.plat.dos().run_shell();
  return_to_graphics(st, panel);
}

// Returns true when a command was run and the carrier was not lost afterwards; leaving without a
// run gives false.
bool utility_menu(ShellParts& st) {
  screen::Ui& ui = st.ui;
  screen::Ega& e = ui.ega;
  const int row = e.cursor_row(), column = e.cursor_column();
  const bool split = split_layout(ui);
  if (split) screen::press_button(ui, kRunProgramButton, 8, 15);
  screen::ScreenBlock under = e.save_block(0, 0, 639, 124);
  draw_menu(ui);
  draw_edit_label(ui);
  UtilityEntries entries = read_utility_file(ui.plat.dos());
  for (int i = 0; i < kUtilityEntries; ++i)
    e.draw_text(screen::kReplace, entries[static_cast<std::size_t>(i)].substr(0, kUtilityShown), 40,
                16 + 8 * i, 14, 1, 8);
  bool ran = false, ran_with_carrier = false;
  for (;;) {
    const platform::Key k = ui.wait_key();
    if (k.size() != 1) continue;
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (key == kEnter || key == kEscape || key == 'R') {
      // The list is written on each way out, R included, whether or not it was edited. A failed
      // write is reported and the chosen command still runs.
      if (!write_utility_file(ui.plat.dos(), entries))
        screen::show_message(ui, "Cannot write " + std::string(kUtilityFile), true);
      if (key != 'R') break;
      const int chosen = screen::choose_row(ui, kUtilityEntries);
      // choose_row answers with a screen row. Entries are drawn from height 16 in steps of 8, so
      // the first stands in row 3, and row 5 means index 2.
      const std::string line = without_trailing_blanks(entries[static_cast<std::size_t>(chosen - 3)]);
      const std::string directory = screen::current_directory(ui.plat.dos());
      // Released before leave_graphics saves the panel, which is why the way out below skips the
      // button after a run.
      if (split) screen::press_button(ui, kRunProgramButton, 15, 8);
      const screen::ScreenBlock panel = leave_graphics(st);
      run_command(st, line);
      // Each command runs in a process of its own, so a "cd" in it never
      // moves the program; this only matters where the directory is shared.
      if (screen::current_directory(ui.plat.dos()) != directory) run_command(st, "CD " + directory);
      return_to_graphics(st, panel, 323);
      // The background saved on entry is out of date once the screen has been rebuilt. A small
      // corner of the new screen replaces it, so the shared put_block below does not bring the old
      // picture back.
      under = e.save_block(0, 0, 10, 10);
      ran = true;
      if (!ui.plat.link().carrier_lost()) {
        ran_with_carrier = true;
        // Drops one key that is waiting at the return, so that it is not taken as input later.
        if (ui.plat.key_waiting()) ui.plat.read_key();
      }
      break;
    }
    if (key == 'E') {
      screen::draw_panel(ui, 85, 97, 100, 12, 8, 15, kGrey, 0);
      draw_edit_label(ui);
      const int chosen = screen::choose_row(ui, kUtilityEntries);
      // A reference, so the edited text goes straight into the list; it reaches the file when the
      // menu is left.
      std::string& entry = entries[static_cast<std::size_t>(chosen - 3)];
      e.locate(chosen, 6);
      screen::xor_text(ui, "\xDB", 2, 1);
      std::string text = without_trailing_blanks(entry);
      int cursor = 6;
      screen::edit_line(ui, chosen, cursor, text, 6, 72);
      entry = padded(text);
      screen::draw_panel(ui, 85, 97, 100, 12, 15, 8, kGrey, 1);
      draw_edit_label(ui);
    }
  }
  e.put_block(0, 0, under, screen::PutMode::kCopy);
  if (split && !ran && split_layout(ui)) screen::press_button(ui, kRunProgramButton, 15, 8);
  // After a run the noted cursor place belongs to the earlier screen, so the cursor goes to 1, 1
  // instead.
  if (ran) e.locate(1, 1);
  else e.locate(row, column);
  return ran_with_carrier;
}

}  // namespace orv::config
