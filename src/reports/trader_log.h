// The trader findings file (the game's .TRD file): when and where other
// traders were seen, gathered from the game's reports in a log (traders that
// hit the player's deployed fighters, traders that docked at a port), with
// the player's own reminders between the blocks. It only grows, until the
// player trims the old blocks away.
//
// Its lines: a block heading ("Trader Log for past 24 hours. Ending
// Stardate:" and the stardate), the block's day lines (the sector text, a
// blank and the game's line about a docking one day ago), its trader lines
// (sector text, blank, the name in 15, 2 blanks, hh:mm:ss AM/PM: 33
// characters), and reminders of up to 60 characters.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_parts.h"

namespace orv::reports {

inline constexpr std::string_view kTraderHeading = "Trader Log for past 24 hours. Ending Stardate:";
inline constexpr std::size_t kTraderLineCapacity = 100;
inline constexpr std::size_t kDayLineCapacity = 20;
inline constexpr std::size_t kReminderLength = 60;

// When a trader docked, from the time of the port's commerce report
// ("hh:mm:ss AM") and the game's docking line ("Name docked 2 hours and 15
// minutes ago."): that time less the hours and minutes the line gives, on a
// 12-hour clock whose hour after midnight is written 00 ("00:25:00 AM").
std::string docking_time(std::string_view report_time, std::string_view docking_line);

// One scan of a log for the findings. The log's lines go in in order; the
// reader's end flag comes with the last one. The scan never fails and
// keeps at most the capacities above; later lines are dropped.
class TraderScan {
 public:
  // One line of the log. `last`: the reader returned it with the end of
  // the log. Such a line is used only when a report being read needs it;
  // lines after it are ignored.
  void read_line(std::string_view line, bool last);
  bool ended() const { return ended_; }

  // The stardate of the block (empty: nothing was found).
  const std::string& stardate() const { return stardate_; }
  // The block: the heading, the day lines as found, then the trader lines
  // by time: those of the morning from the latest back, then those of the
  // afternoon from the latest back. Empty when the stardate is.
  std::vector<std::string> block_lines() const;

 private:
  enum class Expect { line, fighter_name, commerce_skip1, commerce_skip2, commerce_third };
  void examine(std::string_view line);
  void commerce(std::string_view line);
  void docking(std::string_view line);
  void add_trader(std::string_view name, std::string_view time);

  Expect expect_ = Expect::line;
  bool ended_ = false;
  std::string sector_ = "    ";  // the sector text last seen; blanks before any
  std::string stardate_;
  std::string date_;           // the first commerce report's date
  std::string report_time_;    // the latest commerce report's time
  std::string fighter_time_;   // the fighter report being read
  std::vector<std::string> traders_;
  std::vector<std::string> days_;
};

// The whole scan over lines in memory (the last one ends the log).
std::vector<std::string> trader_block(std::span<const std::string> log);

// The game's stardate form of a date MM-DD-YYYY: MM/DD/YY, the year taken
// from `current_year` (MM-DD-YYYY of today) and run 12 years ahead as the
// game's calendar runs (1994 gives 06).
std::string stardate_form(std::string_view date, std::string_view today);

// Where Trim cuts the trader file (its lines as read): the index of the
// first block heading whose stardate is later than `cutoff` (MM/DD/YY,
// compared as text), or none.
std::optional<std::size_t> trim_point(std::span<const std::string> lines, std::string_view cutoff);

std::string trader_file_name(std::string_view base_name);  // base + ".TRD"

// The data menu's "Find/Save Traders": scans the game's .LOG file and adds a
// block to the .TRD file, or says "No Data Found". A missing log is
// reported (" - cannot be found to scan.").
void trader_log(ReportParts& parts);
// "Add Reminder To Trader File": a line of the player's text (up to 60).
void add_trader_reminder(ReportParts& parts);
// "Delete Old Trader Reports": keeps the blocks of the last N days the
// player gives; 0 or no number deletes the file.
void trim_trader_file(ReportParts& parts);

}  // namespace orv::reports
