// Loading the universe database: the sector table from the sector file
// (".SCT") and the port file (".PRT"), and the busted ports, the Class 0
// sectors and the StarDock sector from the scan report (".DAT").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <vector>

#include "database/universe.h"
#include "screen/ui.h"

namespace orv::database {

// What the database load works on.
struct DatabaseParts {
  screen::Ui& ui;                 // the files, the message line, the progress bar
  Universe& universe;
  std::vector<int>& busted;       // the busted-port flags, index 1 to the size
  const int& universe_size;       // the configured universe size
};

// The notice printed when a sector file does not fit the universe size.
inline constexpr std::string_view kUniverseSizeNotice =
    "Program aborted! You have specified an incorrect number\n"
    "of sectors for this universe. Use Configuration Menu to\n"
    "specify the correct amount.\n";

std::string sector_file_name(std::string_view base_name);  // base + ".SCT"
std::string port_file_name(std::string_view base_name);    // base + ".PRT"
std::string report_file_name(std::string_view base_name);  // base + ".DAT"

// A sector number as text, right-justified in 4 characters ("   7").
std::string sector_text(int sector);

// The integer value of a sector-number text, read as `parse_int` reads
// (leading blanks and control characters skipped, an optional "-", digits
// up to the first non-digit) but without wrapping at 16 bits, so that a
// number too big for the universe stays too big. Saturates far above any
// universe size.
std::int64_t sector_value(std::string_view text);

// The sector numbers of a line of the scan report's busted section: the
// texts between blanks, read as sector numbers, those from 1 to `largest`
// appended to `out` in order.
void busted_line_sectors(std::string_view line, int largest, std::vector<int>& out);

// The port code a port line gives: "P1" to "P8" from the trade directions
// in columns 6, 18 and 30 ("-" buys, blank sells), or two blanks when
// column 6 is neither (the sector's port code is then removed).
std::string_view port_code_of_line(std::string_view line);

// Rebuilds the sector table, the busted-port flags, the Class 0 sectors and
// (when the scan report names one) the StarDock sector from the game's
// files; sets `database_loaded` and the explored percent, and returns that
// percent. Callers save the busted flags first. Shows a message and, when
// `progress_bar` is set (the split layout), the load progress bar.
//
// A sector file that lists a sector above the universe size ends the
// program: the load throws platform::ProgramExit (status 1, the notice
// above, no files saved), which the program carries out.
int load_database(DatabaseParts& db, std::string_view base_name, bool progress_bar);

// Reads the busted-port flags, the Class 0 sectors and the StarDock sector
// from the scan report, when there is one. The flags are set, never
// cleared: callers size and clear them first.
void read_scan_report_marks(DatabaseParts& db, std::string_view base_name);

// The load progress bar: 83 one-pixel columns at x = 185 to 267, each a
// line from y = 212 to 222 in colour 12 on the panel's colour 3, advanced by
// the length of the lines read against the file's length. A bar made with
// no screen draws nothing but still counts its columns.
class LoadProgressBar {
 public:
  static constexpr int kLeft = 185;
  static constexpr int kColumns = 83;

  LoadProgressBar(screen::Ega* ega, platform::Platform* plat) : ega_(ega), plat_(plat) {}
  void start(std::int64_t file_length);
  void advance(std::string_view line);
  void finish();
  int columns() const { return columns_; }

 private:
  void draw_column();

  screen::Ega* ega_;
  platform::Platform* plat_;
  std::int64_t bytes_per_column_ = 0;
  std::int64_t pending_ = 0;  // length of the text not yet shown
  int columns_ = 0;
  std::int64_t last_present_ms_ = 0;
};

}  // namespace orv::database
