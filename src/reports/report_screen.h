// Pieces the reports share on the screen and on disk: the report window in
// the lower part of the screen, entries shown four to a row with "<MORE>"
// paging, the shortest time a report's notice stays up, and adding lines to
// a data file through the safe replacement.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "screen/ui.h"

namespace orv::reports {

// The report window: an outer light-grey frame and the blue inside.
void draw_report_window(screen::Ui& ui);
// The blue inside alone (a new page of entries).
void draw_report_inside(screen::Ui& ui);
// A title over the entries, at x on the window's top line.
void draw_report_title(screen::Ui& ui, std::string_view title, int x);

// Where entry `index` (from 0) of a page of `per_page` entries stands: four
// to a text row at columns 3, 23, 43 and 63, from `first_row` on.
struct EntryCell {
  int row;
  int column;
};
EntryCell entry_cell(std::size_t index, int first_row, int per_page);

// Shows the entries four to a row from `first_row`, white on the window's
// blue. After each `per_page` entries with more to come it prints "<MORE>"
// at row 24, column 67, waits for a key, calls `new_page` (which redraws
// the inside) and goes on from the top.
void show_entries(screen::Ui& ui, std::span<const std::string> entries, int first_row, int per_page,
                  const std::function<void()>& new_page);

// The moment a report's notice may be taken down: 4 seconds after it went
// up, so that the player can read it however quick the work was. Measured
// on the program's clock, so midnight does not cut it short.
class NoticeTime {
 public:
  static constexpr std::int64_t kShowMs = 4000;
  explicit NoticeTime(platform::Platform& plat) : plat_(plat), until_ms_(plat.now_ms() + kShowMs) {}
  // Waits for what is left of the 4 seconds (nothing when they are over).
  void wait();

 private:
  platform::Platform& plat_;
  std::int64_t until_ms_;
};

// Adds the lines (each ended by CR LF) at the end of the file, creating it
// when missing; the file's earlier bytes are kept as they are. Written
// aside and renamed over the old file, so a failure leaves it whole.
// False when the old file cannot be read or the new one not written.
bool append_lines(platform::Dos& dos, std::string_view name, std::span<const std::string> lines);

// Every line of a text file as the text reader gives them, the last one
// (returned with the end of the file, often empty) included.
std::vector<std::string> read_all_lines(const platform::Dos& dos, std::string_view name);

// A sector number as text right-aligned in 4 characters and followed by a
// blank: the form in which a warp text lists it.
std::string warp_entry_text(int sector);

}  // namespace orv::reports
