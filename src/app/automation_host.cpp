#include "app/automation_host.h"

#include <algorithm>

#include "app/state.h"
#include "screen/toolkit.h"

namespace orv::app {

bool ProgramAutomationHost::start(const platform::Key& key) {
  // Every run starts afresh; the Alt key is the run's first key, so that
  // Escape pressed meanwhile carries from one run of the automation to the
  // next.
  run_ = macros::MacroRun{};
  run_.last_key = key;
  // A lost carrier ends the automation as Escape would: every later wait
  // could only last until Escape.
  run_.end_on_carrier_loss = true;
  return macros::start_automation(*this, memory_, key);
}

void ProgramAutomationHost::run(std::string_view macro, int haggle_mode, macros::HaggleSign sign) {
  run_.mode = static_cast<macros::HaggleMode>(haggle_mode);
  run_.sign = sign;
  macros::run_macro(st_.macro_parts.runner, run_, macro);
}

const std::deque<std::string>& ProgramAutomationHost::history() const { return st_.term.history; }
std::string_view ProgramAutomationHost::current_line() const { return st_.term.line_buffer; }
status::GameLocation ProgramAutomationHost::location() const { return st_.game.location; }
macros::MacroVariables& ProgramAutomationHost::vars() { return st_.macro_var; }
int ProgramAutomationHost::universe_size() const { return st_.settings.universe_size; }
bool ProgramAutomationHost::port_busted(int sector) const { return st_.macro_host.port_busted(sector); }

void ProgramAutomationHost::message_text(std::string_view text, int x, int colour) {
  screen::message_text(st_.ui, text, x, colour);
}
void ProgramAutomationHost::clear_message_line() { screen::clear_message_line(st_.ui); }
void ProgramAutomationHost::show_message(std::string_view text, bool beep) {
  screen::show_message(st_.ui, text, beep);
}
std::string ProgramAutomationHost::wait_key() { return st_.ui.wait_key(); }
std::string ProgramAutomationHost::input_field(int max_length, int row, int column, int colour, int clear_x) {
  return screen::input_field(st_.ui, max_length, row, column, colour, clear_x);
}
std::string ProgramAutomationHost::ask_yes_no(std::string_view question, int x) {
  return screen::ask_yes_no(st_.ui, question, x);
}
bool ProgramAutomationHost::sound_on() const { return st_.ui.sound_on(); }
void ProgramAutomationHost::beep() { st_.plat.beep(); }

void ProgramAutomationHost::save_cursor() {
  saved_row_ = st_.ega.cursor_row();
  saved_column_ = st_.ega.cursor_column();
}
void ProgramAutomationHost::restore_cursor() { st_.ega.locate(saved_row_, saved_column_); }

// A line of the program's own in the terminal window, at the cursor's row;
// the window scrolls at its foot as for received text.
void ProgramAutomationHost::print_line(std::string_view text, int foreground, int background) {
  screen::Ega& e = st_.ega;
  const int rows = st_.panel.terminal_rows;
  int row = std::min(e.cursor_row(), rows);
  e.draw_text(screen::kReplace, text.substr(0, 80), 0, 8 * row - 8, foreground, background, 8);
  if (row == rows) {
    e.scroll_text_rows(1, 1, rows, 80, 1, false);
  } else {
    ++row;
  }
  e.locate(row, 1);
  st_.term.remembered_row = row;
  st_.term.remembered_column = 1;
}

double ProgramAutomationHost::random() { return st_.ui.random(); }

void ProgramAutomationHost::begin_quiet() {
  st_.capture.mode = terminal::CaptureMode::kQuiet;
  st_.black_box.paused = true;
}
void ProgramAutomationHost::end_quiet() {
  st_.capture.mode = terminal::CaptureMode::kNormal;
  st_.black_box.paused = false;
}
void ProgramAutomationHost::begin_private() {
  starlog_was_on_ = st_.starlog.on;
  st_.starlog.on = false;
  st_.black_box.paused = true;
}
void ProgramAutomationHost::end_private() {
  st_.starlog.on = starlog_was_on_;
  st_.black_box.paused = false;
}

}  // namespace orv::app
