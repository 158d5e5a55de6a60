// The ship's library (F1): the reading room for what the program has
// collected. It shows the scroll-back buffer, the sections of the scan
// report, the report files, the planet and ship catalogues or any file
// the user names in a scrolling viewer, the port class table and a help
// page on the panel's icons.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "screen/ega.h"
#include "screen/ui.h"

namespace orv::config {

// What the library works on (all borrowed, read only).
struct LibraryParts {
  screen::Ui& ui;
  const std::deque<std::string>& history;         // the terminal's line history, oldest first
  const std::string& game_name;
  const std::vector<screen::ScreenBlock>& icons;  // the panel's icons by status::IconId
};

void ships_library(LibraryParts& st);

// --- the pieces, for the library and its tests --------------------------------

// A viewed file holds at most this many lines.
inline constexpr int kMaxViewedLines = 850;
// The scroll-back buffer's size: the terminal keeps 100 lines.
inline constexpr int kScrollBackLines = 100;

// A section of the scan report: the key, the last 8 characters of its
// heading, the most entries shown (with the heading).
struct ReportSection {
  char key;
  std::string_view heading_tail;
  int most_lines;
};
inline constexpr ReportSection kReportSections[] = {
    {'X', "e Ports:", 50},  {'I', "ventory:", 25},  {'P', "Planets:", 200},
    {'L', "ocation:", 50},  {'F', "ighters:", 300}, {'M', "d Mines:", 300},
};

// Where the viewer starts and how far it may scroll (entries of the name
// list, from 1).
struct ViewerRange {
  int top = 1;
  int bottom = 1;
  int last = 1;
};

// Fills entries 1-100 with the history, the newest line in entry 100 and
// blanks before the oldest when fewer than 100 lines were received; the
// viewer starts on the newest 22.
ViewerRange fill_scroll_back(screen::NameList& names, const std::deque<std::string>& history);

enum class ReadResult { kRead, kNoFile, kNoSection };

// Reads the section whose heading ends with `section.heading_tail` from
// the scan report `file` of `dos`: the heading in entry 1, then its lines
// up to the section's end (a "--------" line, kept in the last entry, which
// the viewer does not reach) or the section's limit.
ReadResult read_report_section(const platform::Dos& dos, std::string_view file,
                               const ReportSection& section, screen::NameList& names,
                               ViewerRange& range);

// Reads a whole text file (at most 850 lines, each cut to 76 characters)
// into entries 1 on.
ReadResult read_whole_file(const platform::Dos& dos, std::string_view file,
                           screen::NameList& names, ViewerRange& range);

// The library's own catalogues, installed with the program.
inline constexpr std::string_view kPlanetCatalogue = "OVPLANET.LIB";
inline constexpr std::string_view kShipCatalogue = "OVSHIP.LIB";

}  // namespace orv::config
