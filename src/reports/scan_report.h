// The scan report (the game's .DAT file): the busted-port section that
// every database load reads back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/ui.h"

namespace orv::reports {

inline constexpr std::string_view kBustedHeading = "** You Have Been Busted At These Ports:";

// The largest universe the settings offer; busted sectors above it are no
// sectors of any game.
inline constexpr int kLargestUniverse = 5000;

// The busted lines of the report: the flagged sectors 1 to `universe_size`
// in ascending order, then the `carried` sectors above the universe size
// (ascending), three to a line, each as 6 blanks and the sector number
// right-justified in 4 (columns 7-10, 17-20 and 27-30).
std::vector<std::string> busted_lines(const std::vector<int>& busted, int universe_size,
                                      const std::vector<int>& carried = {});

// Writes the busted-port flags into the scan report's busted section: the
// report up to its busted heading is kept as it is, what followed the
// heading is replaced; a report without the section gets it at its end,
// and a missing report is made of the section alone. Busted sectors the
// old section lists above `universe_size` are kept. Nothing is written
// when no flag is set. The report is replaced safely (written aside, then
// renamed over the old one).
void save_busted_ports(screen::Ui& ui, std::string_view base_name, const std::vector<int>& busted,
                       int universe_size);

}  // namespace orv::reports
