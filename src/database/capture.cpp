#include "database/capture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "screen/toolkit.h"
#include "status/panel.h"
#include "terminal/black_box.h"

namespace orv::database {

namespace {

constexpr char kEscape = 27;
// Received bytes handled between two looks at the keyboard.
constexpr int kReceiveBudget = 4096;
// How long a wait rests on the link and the keyboard when nothing came.
constexpr int kRestMs = 20;
// The listing bar: columns 184-267 of the panel's bar window.
constexpr int kBarFirstColumn = 184;
constexpr int kBarLastColumn = 267;
constexpr int kListingButton = 12;

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The game's "... Ds? " question inside a listing asks to go on.
constexpr std::string_view kGoOnQuestion = "ds? ";

void advance_listing_bar(CaptureParts& cp, CaptureRun& run) {
  if (++run.line_counter < run.lines_per_column) return;
  run.line_counter = 0;
  run.column = std::min(run.column + 1, kBarLastColumn);
  cp.display.status.ui.ega.line(run.column, 213, run.column, 220, screen::colour(screen::Colour::kLightRed));
}

void on_carriage_return(CaptureParts& cp, CaptureRun& run) {
  switch (cp.display.capture.mode) {
    case terminal::CaptureMode::kListing: advance_listing_bar(cp, run); break;
    case terminal::CaptureMode::kPath: handle_path_line(cp, run, cp.display.term.line_buffer); break;
    case terminal::CaptureMode::kNormal:
    case terminal::CaptureMode::kQuiet: break;
  }
}

// A sector number of a path: the text before a ">", in parentheses when
// the game does not know the sector yet.
std::int64_t path_sector(std::string_view item) {
  while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
  if (!item.empty() && item.front() == '(') {
    item.remove_prefix(1);
    const std::size_t close = item.find(')');
    if (close != std::string_view::npos) item = item.substr(0, close);
  }
  return sector_value(item);
}

void write_capture_line(CaptureParts& cp, std::string_view line) {
  if (cp.display.capture.file) cp.display.capture.file->write_line(line);
}

// Closes the capture file, keeping what it holds.
void close_capture_file(CaptureParts& cp) {
  terminal::Capture& c = cp.display.capture;
  if (!c.file) return;
  const bool ok = c.file->commit();
  c.file.reset();
  if (!ok) screen::show_message(cp.display.status.ui, "Unable to write the capture file", true);
}

}  // namespace

bool CaptureRun::escaped() const { return last_key.size() == 1 && last_key[0] == kEscape; }

int lines_per_column(int universe_size) {
  return static_cast<int>(std::lround(1.4 * universe_size)) / 80;
}

std::string plot_course_text(std::string_view from, std::string_view to) {
  return "{send F}{FM >}{send " + std::string(from) + ";}{TO >}{send " + std::string(to) + ";}{:}";
}

void run_capture_dialogue(CaptureParts& cp, CaptureRun& run, std::string_view macro) {
  screen::Ui& ui = cp.display.status.ui;
  platform::Platform& plat = ui.plat;
  const std::string& line = cp.display.term.line_buffer;
  const std::string full(macro);
  std::size_t position = 0;
  bool used_up = full.empty();
  for (;;) {
    bool waiting = false;
    std::string wait;
    (void)plat.read_key();  // a key typed before the step is dropped
    // The go-on question is answered once each time it is asked.
    bool answered = false;
    do {
      if (!waiting && !used_up) {
        const DialogueStep s = cp.step(full, position, line);
        position = s.next;
        used_up = s.ended || position >= full.size();
        wait = s.wait;
        if (!s.send.empty()) {
          plat.link().send(s.send);
          waiting = true;
        }
        if (wait.empty()) waiting = false;
      }
      if (plat.link().carrier_lost()) terminal::show_no_carrier(cp.display, plat.link().lost_reason());
      if (run.escaped()) return;
      if (!answered && ends_with(line, kGoOnQuestion)) {
        plat.link().send("\r");
        answered = true;
      }
      run.last_key = plat.read_key();
      platform::Link& link = plat.link();
      link.pump();
      std::array<std::uint8_t, kReceiveBudget> bytes;
      const std::size_t count = link.read_some(bytes.data(), bytes.size());
      const bool received = count > 0;
      terminal::record_received(cp.display.black_box,
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), count));
      for (std::size_t n = 0; n < count; ++n) {
        const char c = static_cast<char>(bytes[n]);
        terminal::process_received_bytes(cp.display, std::string_view(&c, 1));
        if (c == '\r') on_carriage_return(cp, run);
        if (c == '\n') answered = false;
        if (waiting && ends_with(line, wait)) waiting = false;
      }
      plat.present();
      // Nothing came and nothing was typed: rest until something does.
      if (waiting && !received && run.last_key.empty()) plat.wait_for_input(kRestMs, true);
    } while (waiting);
    if (run.escaped() || used_up) return;
  }
}

bool enter_interrogation(CaptureParts& cp, CaptureRun& run) {
  const status::GameLocation where = cp.display.status.game.location;
  screen::Ega& e = cp.display.status.ui.ega;
  if (where != status::GameLocation::kComputer && where != status::GameLocation::kCommand) {
    const int row = e.cursor_row(), column = e.cursor_column();
    screen::show_message(cp.display.status.ui, kNeedPrompt, true);
    e.locate(row, column);
    return false;
  }
  if (where == status::GameLocation::kCommand) {
    run_capture_dialogue(cp, run, "{send c}{%9}");
    if (run.escaped()) return false;
  }
  run_capture_dialogue(cp, run, "{send " + std::string(kInterrogationEntry) + "}{:}");
  run.cursor_row = e.cursor_row();
  run.cursor_column = e.cursor_column();
  return !run.escaped();
}

void download_universe(CaptureParts& cp, std::string_view base_name) {
  screen::Ui& ui = cp.display.status.ui;
  screen::Ega& e = ui.ega;
  platform::Platform& plat = ui.plat;
  terminal::Capture& capture = cp.display.capture;
  if (plat.link().carrier_lost()) {
    screen::show_message(ui, kNeedOnline, true);
    return;
  }
  CaptureRun run;
  if (!enter_interrogation(cp, run)) {
    // Escape while getting there: the game is left where it is.
    return;
  }
  capture.mode = terminal::CaptureMode::kListing;
  run.lines_per_column = lines_per_column(cp.db.universe_size);
  // The listing bar lives in the panel.
  if (!cp.display.status.panel.split()) status::toggle_layout(cp.display.status, cp.panel_fields());
  screen::press_button(ui, kListingButton, 8, 15);
  const screen::ScreenBlock saved = e.save_block(0, 0, 639, 200);
  e.fill_rect(0, 0, 639, 200, 0);
  screen::scatter_stars(ui, 640, 192, 0, 90);
  screen::message_text(ui, "Please wait while your universe is being scanned.", 110);

  close_capture_file(cp);
  capture.file = plat.dos().replace(sector_file_name(base_name));
  // The interrogation prompt still in the line buffer is not part of the
  // listing: it would be the file's first line.
  cp.display.term.line_buffer.clear();
  cp.display.term.line_dropped = 0;
  run.line_counter = 0;
  run.column = kBarFirstColumn;
  run_capture_dialogue(cp, run, "{send I}{:}");
  close_capture_file(cp);
  if (!run.escaped()) {
    capture.file = plat.dos().replace(port_file_name(base_name));
    cp.display.term.line_buffer.clear();
    cp.display.term.line_dropped = 0;
    run_capture_dialogue(cp, run, "{send R}{:}");
    close_capture_file(cp);
    if (ui.sound_on())
      for (int f = 500; f <= 2000; f += 250) plat.tone(f, 1);
    e.fill_rect(185, 213, 267, 220, screen::kFieldColour);
  }
  capture.mode = terminal::CaptureMode::kNormal;
  e.put_block(0, 0, saved, screen::PutMode::kCopy);
  screen::clear_message_line(ui);
  e.locate(run.cursor_row, run.cursor_column);
  // The mode is left in any case; after an Escape without waiting for the
  // game's answer, which the terminal then shows.
  run_capture_dialogue(cp, run, "{send Q}{%9}");
  screen::press_button(ui, kListingButton, 15, 8);
  cp.display.term.ansi_foreground = 7;
  cp.display.term.ansi_background = 0;
  e.set_text_colour(7);
  close_capture_file(cp);
}

void handle_path_line(CaptureParts& cp, CaptureRun& run, std::string_view line) {
  // The echoes of the plot prompts: a new plot, whose path starts afresh.
  if (line.starts_with("FM") || (line.size() >= 4 && line.substr(2, 2) == "TO")) {
    run.path_continues = false;
    return;
  }
  const std::size_t first = line.find('>');
  if (first == std::string_view::npos) {
    if (!line.empty() && line.front() != ':') write_capture_line(cp, line);
    run.path_continues = false;
    return;
  }
  write_capture_line(cp, line);
  std::string_view rest = line;
  // The first sector of a path is where it starts; a line that goes on
  // from the line before starts inside the path, so its first sector
  // counts like the others.
  if (!run.path_continues) rest.remove_prefix(std::min(first + 2, rest.size()));
  for (std::size_t gt = rest.find('>'); gt != std::string_view::npos; gt = rest.find('>')) {
    const std::int64_t s = path_sector(rest.substr(0, gt));
    if (s >= 1 && s < static_cast<std::int64_t>(run.visited.size())) run.visited[static_cast<std::size_t>(s)] = 1;
    rest.remove_prefix(std::min(gt + 2, rest.size()));
  }
  std::string_view trimmed = line;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  run.path_continues = !trimmed.empty() && trimmed.back() == '>';
}

}  // namespace orv::database
