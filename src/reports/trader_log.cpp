/*
 * Gathers what a game log tells of other traders into a dated block, and keeps the blocks in a
 * text file that can be added to and trimmed. Lines go one by one to TraderScan::read_line, whose
 * expect_ state remembers what the next line should hold after a fighter or commerce report.
 * Sector, report time and stardate carry over from line to line, so the log must be fed in order.
 * block_lines then sorts and formats the finds, append_lines adds them to the file, and trim_point
 * later looks for the same headings to decide where the kept part starts.
 */
#include "reports/trader_log.h"

#include <algorithm>
#include <cstdio>

#include "reports/log_scanner.h"
#include "reports/report_screen.h"
#include "reports/text_columns.h"
#include "screen/files.h"
#include "screen/toolkit.h"

namespace orv::reports {

namespace {

constexpr std::size_t kNameLength = 15;
constexpr std::size_t kTimeLength = 11;  // hh:mm:ss AM
constexpr int kMinutesPerDay = 1440;
constexpr int kNoon = 720;

// A sector text as the game printed it, right-aligned in 4 characters (a
// longer text keeps its first 4, so the line keeps its columns).
std::string sector_field(std::string_view text) {
  // The cut comes first, since 4 - size() would wrap round for a longer text.
  text = text.substr(0, 4);
  return std::string(4 - text.size(), ' ') + std::string(text);
}

// The number of up to two characters, read as parse_int reads it; a
// second character that is no digit ends it.
int small_number(std::string_view text) { return screen::parse_int(text.substr(0, 2)); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// A docking line tells how long ago the trader docked, so the report's time is turned into minutes
// of the day and that age taken off. A report at 02:15:30 PM is minute 855; "docked 3 hours and 20
// minutes" takes off 200, and the 655 left gives 10:55:30 AM.
std::string docking_time(std::string_view report_time, std::string_view docking_line) {
  // Padding to 11 characters keeps the cuts at 3 and 6 inside the text; substr throws when it
  // starts past the end.
  const std::string time = padded(report_time, kTimeLength);
  int hour = screen::parse_int(time.substr(0, 2));
  // 12 counts as 0, so 12:30 AM is minute 30 and 12:30 PM, with the half day added, is 750.
  if (hour == 12) hour = 0;
  int minutes = hour * 60 + screen::parse_int(time.substr(3, 2));
  if (time.ends_with("PM")) minutes += kNoon;

  int ago = 0;
  if (docking_line.find("hours") != std::string_view::npos) {
    const std::size_t at = docking_line.find("docked ");
    if (at != std::string_view::npos) ago = small_number(docking_line.substr(at + 7)) * 60;
  }
  if (const std::size_t at = docking_line.find("minutes"); at != std::string_view::npos && at >= 2) {
    // The number ends just before the blank in front of "minutes".
    const std::size_t last = at - 2;
    // Takes one digit or two: "and 5 minutes" reads 5 because a blank stands before the digit,
    // "and 20 minutes" reads 20.
    const std::size_t first = last >= 1 && is_digit(docking_line[last - 1]) ? last - 1 : last;
    ago += screen::parse_int(docking_line.substr(first, last - first + 1));
  }
  // The game gives up to 99 hours; a docking more than a day back still
  // lands on the clock.
  int docked = (minutes - ago) % kMinutesPerDay;
  // The remainder keeps the sign of the difference: 02:15 AM less 99 hours is 135 - 5940 = -5805,
  // which leaves -45, and a day added makes 1395, shown as 11:15 PM.
  if (docked < 0) docked += kMinutesPerDay;

  int shown_hour = docked / 60;
  // Minute 30 shows as 00:30 and minute 750 as 12:30; only the hours 13 to 23 lose 12.
  if (shown_hour > 12) shown_hour -= 12;
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d:", shown_hour, docked % 60);
  // The seconds are the report's, whatever characters they are.
  return clock + time.substr(6, 2) + (docked < kNoon ? " AM" : " PM");
}

// --- the scan ----------------------------------------------------------------------

void TraderScan::add_trader(std::string_view name, std::string_view time) {
  // Once the list is full, further traders are dropped and the earlier ones stay.
  if (traders_.size() >= kTraderLineCapacity) return;
  // Each entry ends in exactly 11 characters of time, which block_lines relies on when it cuts the
  // sort key off the end.
  traders_.push_back(sector_ + ' ' + padded(name, kNameLength) + "  " + padded(time, kTimeLength));
}

// A fighter report claims the one line after it and a commerce report the next three; none of
// these goes through examine. The last piece of the log is still used in those states, because a
// report may end the log without a line end.
void TraderScan::read_line(std::string_view line, bool last) {
  if (ended_) return;
  switch (expect_) {
    case Expect::line:
      // The reader's last line is only the rest after the last line end.
      if (last) {
        ended_ = true;
        return;
      }
      examine(line);
      return;
    case Expect::fighter_name:
      // The state falls back before the tests, so a line that fits none of them cannot leave the
      // scan waiting for a name.
      expect_ = Expect::line;
      // The report's second line names the sector and the trader:
      // "... 1234: Name's ship ...".
      if (line.find("'s") != std::string_view::npos) {
        const std::size_t colon = line.find(':');
        // The sector text starts at offset 16; with an earlier colon the length colon - 16 would
        // wrap round.
        if (colon != std::string_view::npos && colon >= 16) {
          const std::string_view sector = line.substr(16, colon - 16);
          // A sector text of more than 4 characters is no sector of ours.
          if (sector.size() <= 4) {
            sector_ = sector_field(sector);
            // Steps over the colon and the blank after it, but not past the end of the line, where
            // substr would throw.
            const std::size_t from = std::min(colon + 2, line.size());
            const std::size_t quote = line.find("'s", from);
            add_trader(quote == std::string_view::npos ? std::string_view() : line.substr(from, quote - from),
                       fighter_time_);
          }
        }
      }
      if (last) {
        ended_ = true;
        return;
      }
      // The line goes on to the commerce check.
      if (begins_with(line, "Commerce")) commerce(line);
      return;
    case Expect::commerce_skip1:
    case Expect::commerce_skip2:
      // The two lines after the commerce line are passed over unread; the third is the one docking
      // reads.
      expect_ = expect_ == Expect::commerce_skip1 ? Expect::commerce_skip2 : Expect::commerce_third;
      ended_ = last;
      return;
    case Expect::commerce_third:
      expect_ = Expect::line;
      docking(line);
      ended_ = last;
      return;
  }
}

void TraderScan::examine(std::string_view line) {
  if (begins_with(line, "Sector  :")) {
    // The number runs from column 11 to the first blank and stays the current sector until another
    // sector line or a fighter report replaces it.
    const std::string_view rest = from_column(line, 11);
    sector_ = sector_field(rest.substr(0, rest.find(' ')));
  }
  if (begins_with(line, "Received from Deployed")) {
    fighter_time_ = std::string(columns(line, 36, 46));
    stardate_ = std::string(columns(line, 52, 59)) + "  " + fighter_time_;
    expect_ = Expect::fighter_name;
    return;
  }
  if (begins_with(line, "Commerce")) commerce(line);
}

void TraderScan::commerce(std::string_view line) {
  // The time is the last 11 characters; a shorter line is taken whole and padded later by
  // docking_time.
  report_time_ = std::string(line.size() > kTimeLength ? line.substr(line.size() - kTimeLength) : line);
  // Only a line ending in M, as AM and PM do, changes the stardate. The date is taken once, from
  // the first such line with a colon, and its 9 characters include the one right after the colon.
  if (ends_with(line, "M")) {
    if (date_.empty()) {
      const std::size_t colon = line.find(':');
      if (colon != std::string_view::npos) date_ = std::string(line.substr(colon + 1, 9));
    }
    stardate_ = date_ + "  " + report_time_;
  }
  expect_ = Expect::commerce_skip1;
}

void TraderScan::docking(std::string_view line) {
  // These lines name no docked trader. Without the return, one lacking " docked" would be listed
  // under a blank name.
  if (begins_with(line, "No current") || begins_with(line, "C  Shield") || ends_with(line, "left.") ||
      begins_with(line, " -----  "))
    return;
  if (const std::size_t at = line.find("day(s)"); at != std::string_view::npos) {
    if (at >= 2 && line[at - 2] == '1' && days_.size() < kDayLineCapacity)
      days_.push_back(sector_ + ' ' + std::string(line.substr(0, kMaxKeptLine)));
    return;
  }
  // The name runs up to and with the blank before "docked".
  const std::size_t at = line.find(" docked");
  const std::size_t name_length = at == std::string_view::npos ? 0 : std::min(at + 1, kNameLength);
  add_trader(line.substr(0, name_length), docking_time(report_time_, line));
}

std::vector<std::string> TraderScan::block_lines() const {
  // The stardate is set as soon as a fighter report or a timed commerce report is met, so an empty
  // one means there is no heading to write.
  if (stardate_.empty()) return {};
  std::vector<std::string> traders = traders_;
  // Times compare as text, so 02:15:30 PM sorts before 09:10:00 AM. That is why the loops below
  // take AM and PM apart; walking backwards, they give 10:55:30 AM, 09:10:00 AM, then 02:15:30 PM.
  std::stable_sort(traders.begin(), traders.end(), [](const std::string& a, const std::string& b) {
    return a.substr(a.size() - kTimeLength) < b.substr(b.size() - kTimeLength);
  });
  std::vector<std::string> out;
  out.push_back(std::string(kTraderHeading) + stardate_);
  out.insert(out.end(), days_.begin(), days_.end());
  // Morning first, each half from its latest time back.
  for (bool afternoon : {false, true})
    for (auto it = traders.rbegin(); it != traders.rend(); ++it)
      if (it->ends_with("PM") == afternoon) out.push_back(*it);
  return out;
}

std::vector<std::string> trader_block(std::span<const std::string> log) {
  TraderScan scan;
  // The final element is treated as the rest after the last line end, so the log should have the
  // form read_all_lines returns.
  for (std::size_t i = 0; i < log.size(); ++i) scan.read_line(log[i], i + 1 == log.size());
  return scan.block_lines();
}

// --- trimming ------------------------------------------------------------------------

std::string stardate_form(std::string_view date, std::string_view today) {
  const int year = screen::parse_int(columns(today, 9, 10));
  char yy[8];
  // A year ending in 24 becomes 36, and one ending in 95 gives 107, which the remainder cuts to
  // 07.
  std::snprintf(yy, sizeof yy, "%02d", (year + 12) % 100);
  return std::string(columns(date, 1, 2)) + '/' + std::string(columns(date, 4, 5)) + '/' + yy;
}

std::optional<std::size_t> trim_point(std::span<const std::string> lines, std::string_view cutoff) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (!begins_with(line, kTraderHeading)) continue;
    // The stardate follows the heading: a commerce report's date comes
    // with a blank before it, a fighter report's without.
    const std::string_view date = trim_leading(line.substr(kTraderHeading.size())).substr(0, 8);
    // A block dated on the cutoff itself is passed over. The first later one starts the kept part,
    // and what follows it stays whatever its date.
    if (date > cutoff) return i;
  }
  return std::nullopt;
}

std::string trader_file_name(std::string_view base_name) { return std::string(base_name) + ".TRD"; }

// --- on the screen ---------------------------------------------------------------------

void trader_log(ReportParts& parts) {
  screen::Ui& ui = parts.ui;
  platform::Platform& plat = ui.plat;
  platform::Dos& dos = plat.dos();
  const std::string log_name = log_file_name(parts.base_name);
  if (!screen::file_exists(dos, log_name)) {
    screen::show_message(ui, log_name + " - cannot be found to scan.", true);
    return;
  }
  screen::message_text(ui, "Now scanning .LOG file for info on other Traders.", 20, 0);
  screen::message_text(ui, "Use F1 to view .TRD file.", 428, 15);
  plat.present();
  NoticeTime notice(plat);

  TraderScan scan;
  screen::TextReader reader(dos);
  int end = 0;
  int state = 0;
  do {
    const std::string line = reader.read_text_line(log_name, end, state);
    scan.read_line(line, end != 0);
  } while (end == 0 && !scan.ended());
  const std::vector<std::string> block = scan.block_lines();
  // Returns before the file is touched, so a scan without finds adds no empty block.
  if (block.empty()) {
    screen::show_message(ui, "No Data Found", true);
    return;
  }
  const std::string name = trader_file_name(parts.base_name);
  const bool written = append_lines(dos, name, block);
  // Waiting comes before a possible error message, so the scanning notice gets its full 4 seconds
  // either way.
  notice.wait();
  if (!written) screen::show_message(ui, "Unable to write " + name, true);
}

void add_trader_reminder(ReportParts& parts) {
  screen::Ui& ui = parts.ui;
  screen::message_text(ui, "Enter Reminder: ", 7, 14);
  const std::string text = screen::input_field(ui, static_cast<int>(kReminderLength), 43, 18, 137, 132);
  screen::clear_message_line(ui);
  if (text.empty()) return;
  const std::string name = trader_file_name(parts.base_name);
  const std::string lines[] = {text};
  // The reminder becomes a plain line at the end of the file, so trimming keeps or drops it
  // together with the block above it.
  if (!append_lines(ui.plat.dos(), name, lines)) screen::show_message(ui, "Unable to write " + name, true);
}

void trim_trader_file(ReportParts& parts) {
  screen::Ui& ui = parts.ui;
  platform::Dos& dos = ui.plat.dos();
  const std::string name = trader_file_name(parts.base_name);
  if (!screen::file_exists(dos, name)) {
    screen::show_message(ui, name + " - Not found in current directory.", true);
    return;
  }
  screen::message_text(ui, "How far back do you wish to save (all previous reports will be erased):", 16, 14);
  const std::string answer = screen::input_field(ui, 2, 43, 76, 137, 600);
  // An empty answer cancels and leaves the file as it is.
  if (answer.empty()) {
    screen::clear_message_line(ui);
    return;
  }
  const std::string today = ui.plat.date_text();
  const std::string today_stardate = stardate_form(today, today);
  const std::string cutoff = stardate_form(screen::date_minus_days(today, screen::parse_int(answer)), today);
  std::optional<std::size_t> keep_from;
  std::vector<std::string> lines;
  // A cutoff equal to today leaves keep_from empty, and the file is then removed without being
  // read. The same happens when no block is later than the cutoff.
  if (cutoff != today_stardate) {
    lines = read_all_lines(dos, name);
    keep_from = trim_point(lines, cutoff);
  }
  if (!keep_from) {
    dos.remove(name);
  } else {
    std::unique_ptr<platform::OutFile> out = dos.replace(name);
    bool written = out != nullptr;
    if (out) {
      // The reader's last line is what followed the last line end: kept
      // as it was, without one.
      for (std::size_t i = *keep_from; i + 1 < lines.size(); ++i) out->write_line(lines[i]);
      // back() is valid here because keep_from is set only when a heading was found among the
      // lines.
      out->write(lines.back());
      written = out->commit();
    }
    if (!written) screen::show_message(ui, "Unable to write " + name, true);
  }
  screen::clear_message_line(ui);
}

}  // namespace orv::reports
