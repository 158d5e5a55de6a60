#include "reports/log_scanner.h"

#include <algorithm>
#include <array>
#include <memory>

#include "database/database.h"
#include "platform/dos.h"
#include "reports/asset_listing.h"
#include "reports/scan_report.h"
#include "reports/text_columns.h"
#include "screen/files.h"

namespace orv::reports {

namespace {

// The StarDock's description, whatever the game's port line says: the data
// load finds the StarDock sector by "Stardock, Class 9" in columns 8-24.
constexpr std::string_view kStardockDescription = " Stardock, Class 9           :";
static_assert(kStardockDescription.size() == 30);

constexpr std::string_view kNoWarps = "No warps found";

// Columns 11-13 of a sector display line that shows a planet: its class
// letter in parentheses, or "<<<" before a planet being shielded.
constexpr std::array<std::string_view, 8> kPlanetMarks = {"<<<", "(M)", "(K)", "(L)", "(O)", "(C)", "(H)", "(U)"};

// One character of each rule's text at its place: most lines of a log
// (prompts, port reports, traders) fail all of them at once.
bool may_start_block(std::string_view line) {
  if (line.empty()) return false;
  const char first = line[0];
  if (first == 'S' || first == 'T' || first == '<') return true;
  const std::size_t n = line.size();
  if (n >= 21 && (line[9] == 'C' || line[11] == 'F')) return true;  // "Current Stats", "  Fighters  "
  if (n >= 27 && (line[16] == 'L' || line[17] == 'M')) return true;      // "Limpet  Scan", "Mine  Scan"
  return n >= 47 && (line[36] == 'P' || line[37] == 'P');                // "Planet Scan"
}

bool planet_mark(std::string_view line) {
  if (line.size() < 13 || (line[10] != '(' && line[10] != '<')) return false;
  const std::string_view mark = line.substr(10, 3);
  return std::find(kPlanetMarks.begin(), kPlanetMarks.end(), mark) != kPlanetMarks.end();
}

// An entry has no warps when its text from column 37 on, less leading
// blanks, begins with "No warps found".
bool has_no_warps(std::string_view entry) { return begins_with(trim_leading(from_column(entry, 37)), kNoWarps); }

std::string kept(std::string_view line) { return std::string(line.substr(0, kMaxKeptLine)); }

// A number as the report prints numbers: a sign place (blank or "-"), the
// digits, a trailing blank.
std::string printed_number(std::int64_t n) {
  const std::uint64_t magnitude = n < 0 ? 0u - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  return (n < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

const std::string& dashes() {
  static const std::string line(78, '-');
  return line;
}

std::string or_not_found(const std::string& text) { return text.empty() ? std::string("Not Found") : text; }

// A list is printed up to its first empty entry; an empty list (first entry
// empty) is printed as `none`. Either way an empty line follows.
void put_list(std::vector<std::string>& out, const std::vector<std::string>& list, std::string_view none,
              std::size_t width = std::string::npos) {
  if (list.empty() || list.front().empty()) {
    out.emplace_back(none);
  } else {
    for (const std::string& line : list) {
      if (line.empty()) break;
      out.push_back(line.substr(0, width));
    }
  }
  out.emplace_back();
}

}  // namespace

std::int64_t citadel_count(std::string_view planets_text, std::string_view percentage_text) {
  if (!ends_with(percentage_text, "%")) return 0;
  const std::int64_t product =
      database::sector_value(planets_text) * database::sector_value(percentage_text.substr(0, 3));
  // Round product / 100 to the nearest whole number, halves to even, the
  // same way on both sides of zero.
  const std::uint64_t magnitude =
      product < 0 ? 0u - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
  std::uint64_t q = magnitude / 100;
  const std::uint64_t rest = magnitude % 100;
  if (rest > 50 || (rest == 50 && q % 2 != 0)) ++q;
  const auto count = static_cast<std::int64_t>(q);
  return product < 0 ? -count : count;
}

LogScanner::LogScanner(int universe_size, std::vector<int>& busted)
    : universe_size_(universe_size), busted_(busted), sector_block_(kSectorBlockCapacity) {}

void LogScanner::set_busted(std::int64_t sector) {
  if (sector >= 1 && sector <= universe_size_ && static_cast<std::uint64_t>(sector) < busted_.size())
    busted_[static_cast<std::size_t>(sector)] = 1;
}

// --- the log -------------------------------------------------------------------

void LogScanner::read_log_line(std::string_view line, bool last) {
  if (log_ended_) return;
  switch (block_) {
    case Block::none:
      start_block(line);
      break;
    case Block::personal_planets:
    case Block::corporate_planets:
      planet_line(line, last);
      break;
    case Block::sector:
      sector_line(line, last);
      break;
    case Block::fighters:
    case Block::armid:
    case Block::limpet:
      deployed_line(line, last);
      break;
    case Block::stats_skip:
      block_ = Block::stats;
      break;
    case Block::stats:
      // The empty line and the log's last line end the statistics unread.
      if (line.empty() || last) {
        block_ = Block::none;
      } else {
        stats_line(line);
      }
      break;
    case Block::inventory_skip:
      inventory_.clear();
      block_ = Block::inventory;
      break;
    case Block::inventory:
      list_line(inventory_, kInventoryCapacity, line, last);
      break;
    case Block::fleet_wait:
      if (begins_with(line, "----")) {
        fleet_.clear();
        block_ = Block::fleet;
      }
      break;
    case Block::fleet:
      list_line(fleet_, kFleetCapacity, line, last);
      break;
  }
  if (last) end_log();
}

void LogScanner::end_log() {
  if (log_ended_) return;
  if (block_ == Block::sector) finish_sector();
  block_ = Block::none;
  log_ended_ = true;
}

// Tests a line outside any block against the rules, in their order; the
// first that matches starts its block.
void LogScanner::start_block(std::string_view line) {
  if (!may_start_block(line)) return;
  if (columns_are(line, 37, "Planet Scan") || columns_are(line, 38, "Planet Scan")) {
    const bool personal = columns_are(line, 37, "Planet Scan");
    std::vector<std::string>& list = personal ? personal_ : corporate_;
    list.clear();
    // The heading line is kept like the lines after it.
    if (!line.empty()) list.push_back(kept(line.front() == ' ' ? line.substr(1) : line));
    block_ = personal ? Block::personal_planets : Block::corporate_planets;
  } else if (begins_with(line, "Sector  :")) {
    // "Sector  : 1234 in The Federation.": the sector number stands from
    // two characters after the colon up to " in ", right-justified to 4.
    // Blanks around it are dropped so that the number lines up. A line
    // without " in ", or with more than four characters there (beyond any
    // universe), gives no sector: its display is read but records nothing,
    // and a busted notice after it is not put on an earlier sector.
    const std::size_t in = line.find(" in ");
    std::string_view number;
    if (in != std::string_view::npos && in > 10) {
      number = trim_leading(line.substr(10, in - 10));
      while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    }
    sector_usable_ = !number.empty() && number.size() <= 4;
    current_sector_.clear();
    if (sector_usable_) {
      current_sector_.assign(4 - number.size(), ' ');
      current_sector_.append(number);
    }
    sector_block_[0].assign(line.substr(0, kMaxKeptLine));
    sector_lines_ = 1;
    block_ = Block::sector;
  } else if (begins_with(line, "The port G")) {
    // The port's guards busted the player in the sector last displayed.
    if (!current_sector_.empty()) set_busted(database::sector_value(current_sector_));
  } else if (columns_are(line, 10, "  Fighters  ")) {
    fighters_.clear();
    block_ = Block::fighters;
  } else if (columns_are(line, 10, "Current Stats")) {
    stats_title_ = kept(line);
    block_ = Block::stats_skip;
  } else if (columns_are(line, 18, "Mine  Scan")) {
    armid_.clear();
    block_ = Block::armid;
  } else if (columns_are(line, 17, "Limpet  Scan")) {
    limpet_.clear();
    block_ = Block::limpet;
  } else if (begins_with(line, "<Info>")) {
    block_ = Block::inventory_skip;
  } else if (begins_with(line, "<Transport to Ship>") || begins_with(line, "<Active Ship Scan>")) {
    block_ = Block::fleet_wait;
  }
}

// A planet scan runs to its "Total" line or its "No P..." line, which is
// kept as it is, as is the log's last line; the lines before lose one
// leading blank. One slot is held back for the closing line.
void LogScanner::planet_line(std::string_view line, bool last) {
  std::vector<std::string>& list = block_ == Block::personal_planets ? personal_ : corporate_;
  if (columns_are(line, 52, "Total") || begins_with(line, "No P") || last) {
    list.push_back(kept(line));
    block_ = Block::none;
  } else if (!line.empty() && list.size() + 1 < kPlanetCapacity) {
    list.push_back(kept(line.front() == ' ' ? line.substr(1) : line));
  }
}

// The sector display runs to the first empty line. When it is longer than
// the block holds, the latest line takes the last slot, so that the warps
// line that closes the display is always there.
void LogScanner::sector_line(std::string_view line, bool last) {
  (void)last;
  if (line.empty()) {
    finish_sector();
    block_ = Block::none;
    return;
  }
  const std::size_t slot = std::min(sector_lines_, kSectorBlockCapacity - 1);
  sector_block_[slot].assign(line.substr(0, kMaxKeptLine));
  sector_lines_ = slot + 1;
}

void LogScanner::finish_sector() {
  if (!sector_usable_ || sector_lines_ == 0) return;
  // "Warps to Sector(s) :  12 - 301": the warp list as the game printed it.
  const std::string_view last_line = sector_block_[sector_lines_ - 1];
  bool has_warps = false;
  std::string_view warps;
  if (begins_with(last_line, "Warps t")) {
    const std::size_t colon = last_line.find(':');
    if (colon != std::string_view::npos) {
      has_warps = true;
      warps = trim_leading(last_line.substr(colon + 1));
    }
  }
  for (std::size_t i = 1; i < sector_lines_; ++i) {
    const std::string_view line = sector_block_[i];
    std::string entry = current_sector_ + " :";
    if (planet_mark(line)) {
      entry += padded(columns(line, 10, 37), 29);
      entry += ": ";
      entry += has_warps ? warps : std::string_view(" No warps found ");
    } else if (begins_with(line, "Ports   :") && (ends_with(line, "(Special)") || ends_with(line, "(StarDock)"))) {
      if (ends_with(line, "(Special)")) {
        entry += padded(columns(line, 10, 37), 29);
        entry += ':';
      } else {
        entry += kStardockDescription;
      }
      if (has_warps) {
        entry += ' ';
        entry += warps;
      } else {
        entry += " No warps found ";
      }
    } else {
      continue;
    }
    store_found(padded(entry, kFoundEntryLength));
  }
}

// An entry of a sector already in the list replaces the one there, unless
// it has no warps and so would lose what is known.
void LogScanner::store_found(std::string entry) {
  const std::string_view key = std::string_view(entry).substr(0, kFoundKeyLength);
  for (std::string& present : found_) {
    if (std::string_view(present).substr(0, kFoundKeyLength) != key) continue;
    if (!has_no_warps(entry)) present = std::move(entry);
    return;
  }
  if (found_.size() < kFoundCapacity) found_.push_back(std::move(entry));
}

// Fighter and mine scans: the list lines of the player's own ("Personal")
// and the corporation's deployments, up to the "Total" line. When the list
// is one short of full, later list lines take the last place but one, so
// that the closing line always fits.
void LogScanner::deployed_line(std::string_view line, bool last) {
  const bool fighters = block_ == Block::fighters;
  std::vector<std::string>& list = fighters ? fighters_ : block_ == Block::armid ? armid_ : limpet_;
  const bool owned = columns_are(line, fighters ? 28 : 25, "Corp") || columns_are(line, 28, "rson");
  // The fighter scan's closing line is cut to columns 3-24, the mine scans'
  // kept from column 3 on.
  const std::string_view closing = fighters ? columns(line, 3, 24) : from_column(line, 3);
  if (owned) {
    std::string item = kept(from_column(line, 3));
    if (list.size() + 1 < kDeployedCapacity) {
      list.push_back(std::move(item));
    } else {
      list[kDeployedCapacity - 2] = std::move(item);
    }
    if (last) block_ = Block::none;
  } else if (begins_with(line, fighters ? "No f" : "No m")) {
    list.clear();
    block_ = Block::none;
  } else if (columns_are(line, 20, "Total") || last) {
    list.push_back(kept(closing));
    block_ = Block::none;
  }
}

// The statistics lines that carry the report's pieces. A line that lacks
// the text a piece is cut at leaves that piece as it was.
void LogScanner::stats_line(std::string_view line) {
  if (columns_are(line, 16, "open")) {
    // "... worth of 1,234,567 credits.": from the blank after "of", less
    // the closing full stop.
    const std::size_t of = line.find("h of");
    if (of == std::string_view::npos) return;
    std::string_view credits = line.substr(of + 4);
    if (!credits.empty()) credits.remove_suffix(1);
    credits_text_ = kept(credits);
  } else if (ends_with(line, "Citadels.")) {
    const std::size_t planets = line.find("planets");
    const std::size_t percent = line.find('%');
    if (planets == std::string_view::npos || percent == std::string_view::npos) return;
    planets_text_ = kept(line.substr(0, planets));
    // The four characters ending with the "%"; ", 5%" is a one-digit share.
    const std::size_t from = percent >= 3 ? percent - 3 : 0;
    std::string_view share = line.substr(from, percent + 1 - from);
    if (begins_with(share, ",")) share.remove_prefix(std::min<std::size_t>(2, share.size()));
    percentage_text_ = std::string(share);
  } else if (ends_with(line, "Universe.")) {
    const std::size_t fighters = line.find("Fighters");
    if (fighters != std::string_view::npos) fighters_text_ = kept(line.substr(0, fighters));
    const std::size_t conj = line.find("and ");
    const std::size_t mines = line.find("Mines");
    if (conj != std::string_view::npos && mines != std::string_view::npos && mines >= conj + 3)
      mines_text_ = kept(line.substr(conj + 3, mines - (conj + 3)));
  }
}

// Inventory and fleet lists: every line up to and including the first empty
// one; the log's last line is not taken.
void LogScanner::list_line(std::vector<std::string>& list, std::size_t capacity, std::string_view line, bool last) {
  if (last) {
    block_ = Block::none;
    return;
  }
  if (list.size() < capacity) list.push_back(kept(line));
  if (line.empty()) block_ = Block::none;
}

// --- the previous report -------------------------------------------------------

void LogScanner::read_report_line(std::string_view line) {
  end_log();
  switch (section_) {
    case ReportSection::none:
      if (ends_with(line, "d Ports:")) {
        section_ = ReportSection::found_skip;
      } else if (ends_with(line, "e Ports:")) {
        section_ = ReportSection::busted_skip;
      }
      break;
    case ReportSection::found_skip:
      section_ = ReportSection::found;
      break;
    case ReportSection::found:
      if (line.empty() || columns_are(line, 4, "None")) {
        section_ = ReportSection::none;
      } else {
        store_found(padded(line, kFoundEntryLength));
      }
      break;
    case ReportSection::busted_skip:
      section_ = ReportSection::busted;
      break;
    case ReportSection::busted:
      if (line.empty()) {
        section_ = ReportSection::none;
      } else {
        for (const std::size_t column : {7u, 17u, 27u})
          set_busted(database::sector_value(columns(line, column, column + 3)));
      }
      break;
  }
}

// --- the new report ------------------------------------------------------------

std::vector<std::string> LogScanner::report_lines() {
  end_log();
  std::vector<std::string> out;
  out.push_back("        " + stats_title_);
  out.emplace_back(" ");
  out.push_back(dashes());
  out.emplace_back(" ");
  out.push_back("     Planets in the game: " + or_not_found(planets_text_));
  const std::int64_t citadels = citadel_count(planets_text_, percentage_text_);
  if (citadels != 0) out.push_back("  How many with Citadels: " + printed_number(citadels));
  out.push_back("    Fighters in the game: " + or_not_found(fighters_text_));
  out.push_back("       Mines in the game: " + or_not_found(mines_text_));
  out.push_back("  Credits on hand to rob: " + or_not_found(credits_text_));
  out.emplace_back(" ");
  out.push_back(dashes());
  out.emplace_back("** You Found These Planets And Ports:");
  out.emplace_back(" ");
  if (found_.empty()) {
    out.emplace_back("   None Found");
    out.emplace_back(" ");
  } else {
    // By sector text, which orders the right-justified numbers; entries of
    // one sector keep their order.
    std::vector<std::string> sorted = found_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
      return std::string_view(a).substr(0, 4) < std::string_view(b).substr(0, 4);
    });
    for (const std::string& entry : sorted) {
      const bool special = entry.find("Class 0") != std::string::npos || entry.find("Class 9") != std::string::npos;
      if (!special) {
        // A planet already in the personal planet list is not listed twice.
        const std::string_view sector = std::string_view(entry).substr(0, 4);
        bool listed = false;
        for (const std::string& planet : personal_) {
          if (planet.empty()) break;
          const std::string_view p = planet;
          if (p.substr(0, 4) == sector || (p.size() > 1 && p.substr(1, 4) == sector)) {
            listed = true;
            break;
          }
        }
        if (listed) continue;
      }
      out.push_back(entry);
    }
    out.emplace_back();
  }
  out.push_back(dashes());
  out.emplace_back("** You Have These Planets:");
  out.emplace_back(" ");
  put_list(out, personal_, "   No Personal Planets Found");
  put_list(out, corporate_, "   No Corporate Planets Found");
  out.push_back(dashes());
  out.emplace_back("** Fleet Location:");
  out.emplace_back();
  put_list(out, fleet_, "   No Ships Found", 74);
  out.push_back(dashes());
  out.emplace_back("** Ship Inventory:");
  out.emplace_back();
  put_list(out, inventory_, "   Ship Inventory Not Found");
  out.push_back(dashes());
  out.emplace_back("** You Have These Deployed Fighters:");
  out.emplace_back();
  put_list(out, fighters_, "   No Fighters Found");
  out.push_back(dashes());
  out.emplace_back("** You Have These Deployed Armid Mines:");
  out.emplace_back();
  put_list(out, armid_, "   No Mines Found");
  out.emplace_back("** You Have These Deployed Limpet Mines:");
  out.emplace_back();
  put_list(out, limpet_, "   No Mines Found");
  out.push_back(dashes());
  std::vector<std::string> busted = busted_lines(busted_, universe_size_);
  if (!busted.empty()) {
    out.emplace_back(kBustedHeading);
    out.emplace_back();
    for (std::string& line : busted) out.push_back(std::move(line));
  }
  out.emplace_back();
  out.emplace_back();
  return out;
}

// --- whole scans -----------------------------------------------------------------

std::vector<std::string> scan_log(std::span<const std::string> log, std::span<const std::string> previous_report,
                                  int universe_size, std::vector<int>& busted) {
  LogScanner scanner(universe_size, busted);
  for (std::size_t i = 0; i < log.size(); ++i) scanner.read_log_line(log[i], i + 1 == log.size());
  scanner.end_log();
  for (const std::string& line : previous_report) scanner.read_report_line(line);
  return scanner.report_lines();
}

std::string log_file_name(std::string_view base_name) { return std::string(base_name) + ".LOG"; }

bool scan_log_file(platform::Dos& dos, std::string_view base_name, std::string_view log_name, int universe_size,
                   std::vector<int>& busted) {
  const std::string report = database::report_file_name(base_name);
  // A log that cannot be read would empty every list of the report, and a
  // report that cannot be read would lose its found list: neither is
  // replaced then.
  if (!dos.open_read(log_name)) return false;
  const bool had_report = dos.exists(report);
  if (had_report && !dos.open_read(report)) return false;

  LogScanner scanner(universe_size, busted);
  screen::TextReader reader(dos);
  int end = 0;
  int state = 0;
  // One line's storage for the whole log: a long log makes no string per line.
  std::string line;
  do {
    reader.read_text_line(log_name, line, end, state);
    scanner.read_log_line(line, end != 0);
  } while (end == 0);
  scanner.end_log();
  if (had_report) {
    end = 0;
    state = 0;
    do {
      reader.read_text_line(report, line, end, state);
      scanner.read_report_line(line);
    } while (end == 0);
  }
  const std::vector<std::string> lines = scanner.report_lines();
  std::unique_ptr<platform::OutFile> out = dos.replace(report);
  if (!out) return false;
  for (const std::string& text : lines) out->write_line(text);
  if (!out->commit()) return false;
  return build_asset_listing(dos, base_name, universe_size);
}

}  // namespace orv::reports
