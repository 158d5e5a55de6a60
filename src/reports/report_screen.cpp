/*
 * Draws the report window, pages entries through it and does the file work that reports share.
 * draw_report_window calls draw_report_inside, which can also run alone to clear a page, and
 * show_entries asks entry_cell for each place on the screen. append_lines copies the old bytes and
 * the new lines into a replacement that counts only once its commit succeeds, while read_all_lines
 * collects a file line by line.
 */
#include "reports/report_screen.h"

#include <memory>

#include "database/database.h"
#include "screen/files.h"
#include "screen/toolkit.h"

namespace orv::reports {

namespace {

constexpr int kWindowBlue = 9;
// Text colour 134 draws by exclusive-or with colour 6, which shows white on
// the window's blue.
constexpr int kEntryColour = 134;
constexpr int kMoreColour = 11;
constexpr int kMoreRow = 24;
constexpr int kMoreColumn = 67;
constexpr int kColumns[] = {3, 23, 43, 63};

}  // namespace

void draw_report_window(screen::Ui& ui) {
  screen::draw_panel(ui, 0, 130, 639, 70, 15, 8, 7, 0);
  draw_report_inside(ui);
}

void draw_report_inside(screen::Ui& ui) { screen::draw_panel(ui, 3, 133, 633, 64, 8, 15, kWindowBlue, 0); }

void draw_report_title(screen::Ui& ui, std::string_view title, int x) {
  ui.ega.draw_text(screen::kReplace, title, x, 138, 0, kWindowBlue, 8);
}

// The index wraps at each page: with 40 to a page from row 19, entry 45 is number 5 on its page
// and lands on row 20, column 23.
EntryCell entry_cell(std::size_t index, int first_row, int per_page) {
  const std::size_t on_page = index % static_cast<std::size_t>(per_page);
  return {first_row + static_cast<int>(on_page / 4), kColumns[on_page % 4]};
}

void show_entries(screen::Ui& ui, std::span<const std::string> entries, int first_row, int per_page,
                  const std::function<void()>& new_page) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const EntryCell cell = entry_cell(i, first_row, per_page);
    ui.ega.locate(cell.row, cell.column);
    ui.ega.set_text_colour(kEntryColour);
    ui.ega.print_text(entries[i], false);
    const bool page_full = (i + 1) % static_cast<std::size_t>(per_page) == 0;
    // A "<MORE>" with nothing more to show would only ask for a key.
    if (page_full && i + 1 < entries.size()) {
      ui.ega.locate(kMoreRow, kMoreColumn);
      ui.ega.set_text_colour(kMoreColour);
      ui.ega.print_text("<MORE>", false);
      ui.plat.present();
      ui.wait_key();
      // With an empty new_page the next entries simply print over the old page.
      if (new_page) new_page();
    }
  }
  ui.plat.present();
}

void NoticeTime::wait() {
  // A notice put up at 10000 ms runs to 14000, so at 11500 there are 2500 left.
  const std::int64_t left = until_ms_ - plat_.now_ms();
  if (left > 0) plat_.pause_ms(static_cast<int>(left), false);
}

bool append_lines(platform::Dos& dos, std::string_view name, std::span<const std::string> lines) {
  std::string old;
  if (dos.exists_any(name)) {
    std::unique_ptr<platform::InFile> in = dos.open_read(name);
    // Going on without the old bytes would replace the file by the new lines alone.
    if (!in) return false;
    char block[4096];
    for (std::size_t got; (got = in->read(block, sizeof block)) > 0;) old.append(block, got);
  }
  std::unique_ptr<platform::OutFile> out = dos.replace(name);
  if (!out) return false;
  out->write(old);
  for (const std::string& line : lines) out->write_line(line);
  return out->commit();
}

std::vector<std::string> read_all_lines(const platform::Dos& dos, std::string_view name) {
  screen::TextReader reader(dos);
  std::vector<std::string> lines;
  int end = 0;
  int state = 0;
  // Runs once even for an empty file, so the result has at least one element.
  do {
    lines.push_back(reader.read_text_line(name, end, state));
  } while (end == 0);
  return lines;
}

std::string warp_entry_text(int sector) { return database::sector_text(sector) + ' '; }

}  // namespace orv::reports
