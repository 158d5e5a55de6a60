/*
 * Switches a line log on and off with one toggle and appends lines to it in between. A typed name
 * must first pass through starlog_file_name, where an empty result means refusal, before a file is
 * created. The Starlog passed in carries the open file from the toggle to the line writer.
 */
#include "terminal/starlog.h"

#include "screen/toolkit.h"

namespace orv::terminal {

namespace {

constexpr int kCaptureButton = 3;
constexpr std::size_t kNameLength = 8;

bool split_layout(const screen::Ui& ui) { return ui.panel_shown && ui.panel_shown(); }

}  // namespace

std::string starlog_file_name(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  std::string_view name = first == std::string_view::npos ? std::string_view{} : typed.substr(first);
  name = name.substr(0, kNameLength);
  // The length cut comes before the dot cut: "  visit.one" becomes "visit.on", then "visit",
  // giving "visit.LOG".
  name = name.substr(0, name.find('.'));
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos) return {};
  return std::string(name) + ".LOG";
}

void toggle_starlog(screen::Ui& ui, Starlog& log) {
  screen::Ega& e = ui.ega;
  const int row = e.cursor_row(), column = e.cursor_column();
  if (log.on) {
    log.on = false;
    log.name.clear();
    // The result of commit is taken before the file is dropped; the log ends up off even when it
    // fails.
    const bool written = !log.file || log.file->commit();
    log.file.reset();
    if (!written) screen::show_message(ui, "The Starlog could not be written in full.", true);
  } else {
    log.on = true;
    if (split_layout(ui)) screen::press_button(ui, kCaptureButton, 8, 15);
    screen::message_text(ui, kStarlogQuestion, 14);
    const std::string typed = screen::input_field(ui, static_cast<int>(kNameLength), 43, 71, 137, 555);
    screen::clear_message_line(ui);
    if (!typed.empty()) {
      const std::string file_name = starlog_file_name(typed);
      if (file_name.empty()) {
        screen::show_message(ui, kStarlogNotPlain, true);
      } else if ((log.file = ui.plat.dos().create(file_name)) == nullptr) {
        screen::show_message(ui, "Unable to create " + file_name, true);
      } else {
        log.name = file_name;
        log.file->write_line(ui.plat.date_text() + std::string(kStarlogDateStars));
      }
    }
    // An empty name, a refused one and a failed create all leave the file null, so this one test
    // undoes the early switch-on.
    if (!log.file) {
      log.on = false;
      log.name.clear();
    }
  }
  if (!log.on && split_layout(ui)) screen::press_button(ui, kCaptureButton, 15, 8);
  e.locate(row, column);
}

void write_starlog_line(Starlog& log, std::string_view line) {
  // Both are tested because the flag is already set while the name is being asked for, before a
  // file exists.
  if (!log.on || !log.file) return;
  log.file->write_line(line);
}

}  // namespace orv::terminal
