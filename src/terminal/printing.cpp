#include "terminal/printing.h"

#include "screen/files.h"
#include "screen/toolkit.h"

namespace orv::terminal {

namespace {

constexpr int kPrinterButton = 13;

bool split_layout(const screen::Ui& ui) { return ui.panel_shown && ui.panel_shown(); }

}  // namespace

std::vector<std::string> print_job_lines(const platform::Dos& dos, std::string_view file_name) {
  std::vector<std::string> lines;
  screen::TextReader reader(dos);
  int end = 0;
  int state = 0;
  do {
    lines.push_back(reader.read_text_line(file_name, end, state));
  } while (end == 0);
  // The reader gives an empty last line after a final line break (and for
  // an empty file): that is no line of the file.
  if (lines.back().empty()) lines.pop_back();
  lines.emplace_back();
  return lines;
}

void print_file(screen::Ui& ui, std::string_view printer_port) {
  screen::Ega& e = ui.ega;
  platform::Platform& plat = ui.plat;
  const int row = e.cursor_row(), column = e.cursor_column();
  if (split_layout(ui)) screen::press_button(ui, kPrinterButton, 8, 15);
  const screen::ScreenBlock saved = e.save_block(0, 0, 639, 200);
  screen::draw_raised_box(ui, 0, 0, 640, 201, 15, 8, 7);
  screen::draw_panel(ui, 7, 6, 627, 189, 8, 15, 7, 0);
  screen::list_files(ui);
  e.draw_text(screen::kReplace, "List of files in current directory.", 176, 182, 4, 7, 8);
  for (;;) {
    screen::clear_message_line(ui);
    screen::message_text(ui, kPrintQuestion, 138);
    const std::string name = screen::input_field(ui, 12, 43, 49, 137, 371);
    if (name.empty()) break;
    if (!screen::file_exists(plat.dos(), name)) {
      screen::show_message(ui, kPrintFileNotFound);
    } else if (!screen::printer_ready(plat)) {
      screen::show_message(ui, kPrinterNotReady, true);
    } else if (!plat.print_lines(printer_port, print_job_lines(plat.dos(), name))) {
      // The spooler would not take the job: the printer is not ready
      // after all, and the user should know the file was not printed.
      screen::show_message(ui, kPrinterNotReady, true);
    }
  }
  e.fill_rect(0, 0, 639, 201, 0);
  e.put_block(0, 0, saved, screen::PutMode::kCopy);
  screen::clear_message_line(ui);
  if (split_layout(ui)) screen::press_button(ui, kPrinterButton, 15, 8);
  e.locate(row, column);
}

}  // namespace orv::terminal
