/*
 * Turns the scan report into a table of what the player has in each sector and prints it as
 * fixed-width rows. Report lines go in file order to read_report_line, a state machine: a heading
 * opens a section, a dash rule closes it, and section_ carries the state between lines. The
 * sections reach a sector's row through touch, so several of them can fill one row. listing_lines
 * is called once the last line is in. asset_listing does this in memory, build_asset_listing from
 * file to file.
 */
#include "reports/asset_listing.h"

#include <memory>

#include "database/database.h"
#include "platform/dos.h"
#include "reports/text_columns.h"
#include "screen/files.h"

namespace orv::reports {

namespace {

// The columns of the rules that carry an arrow: one over each field.
constexpr std::size_t kArrowColumns[] = {2, 8, 13, 20, 30, 37, 43};
constexpr char kDownArrow = 25;  // the PC character set's down arrow
constexpr char kUpArrow = 24;

// The arrow columns count from 1, so each is lowered by one to index the string: column 2, over
// the sector number, is line[1].
std::string rule(char arrow) {
  std::string line(kAssetRowLength, '=');
  for (const std::size_t c : kArrowColumns) line[c - 1] = arrow;
  return line;
}

// A field cut from a report line, blanks where the line is too short.
std::string field(std::string_view line, std::size_t a, std::size_t b) { return padded(columns(line, a, b), b - a + 1); }

// The integer value of a trimmed head, without wrapping.
long long value_of(std::string_view head) { return static_cast<long long>(database::sector_value(head)); }

}  // namespace

// The map makes the row on first touch. The range test comes before that, so an outside sector
// makes no row and the cast to int loses nothing. A later touch overwrites the sector text and
// keeps the other fields.
AssetTable::Row* AssetTable::touch(long long sector, std::string_view sector_text) {
  if (sector < 1 || sector > universe_size_) return nullptr;
  Row& row = rows_[static_cast<int>(sector)];
  row.sector_text = padded(sector_text, 4);
  return &row;
}

// Armid and Limpet lines: the sector in columns 1-4, the count in 14-16.
// A count of exactly 1 is passed over.
void AssetTable::mine_line(std::string_view line, bool limpet) {
  const std::string_view head = trim_leading(columns(line, 1, 4));
  const long long sector = value_of(head);
  // Both tests stand before touch, so a line passed over does not leave an otherwise blank row in
  // the listing.
  if (sector == 0 || columns(line, 14, 16) == "  1") return;
  if (Row* row = touch(sector, columns(line, 1, 4))) (limpet ? row->limpet : row->armid) = field(line, 14, 16);
}

void AssetTable::read_report_line(std::string_view line) {
  switch (section_) {
    case Section::none:
      // Only line ends are compared. The Limpet heading ends in "t Mines:" and matches none of
      // these; the armid section picks it up.
      if (ends_with(line, "d Ports:")) {
        section_ = Section::ports_skip;
      } else if (ends_with(line, "d Mines:")) {
        section_ = Section::armid_skip;
      } else if (ends_with(line, "ighters:")) {
        section_ = Section::fighters_skip;
      } else if (ends_with(line, "ocation:")) {
        section_ = Section::fleet_skip;
      } else if (ends_with(line, "Planets:")) {
        section_ = Section::planets;
      }
      break;
    case Section::ports_skip:
      section_ = Section::ports;
      break;
    case Section::ports:
      if (begins_with(line, "--")) {
        section_ = Section::none;
      } else if (const std::size_t at = line.find("Class "); at != std::string_view::npos) {
        // The class is the one character after "Class ", as the 9 in "Stardock, Class 9"; a line
        // that stops there gives a blank.
        const char digit = at + 6 < line.size() ? line[at + 6] : ' ';
        if (Row* row = touch(value_of(columns(line, 1, 4)), columns(line, 1, 4))) row->port_class = digit;
      }
      break;
    case Section::armid_skip:
      section_ = Section::armid;
      break;
    case Section::armid:
    case Section::limpet: {
      const std::string_view head = trim_leading(columns(line, 1, 4));
      // The report puts no dash rule between its two mine lists, so this heading alone moves the
      // later counts to the limpet field.
      if (section_ == Section::armid && head == "** Y") {
        section_ = Section::limpet;  // the Limpet heading inside the mines section
      } else if (head == "----") {
        section_ = Section::none;
      } else {
        mine_line(line, section_ == Section::limpet);
      }
      break;
    }
    case Section::fighters_skip:
      section_ = Section::fighters;
      break;
    case Section::fighters: {
      const std::string_view head = trim_leading(columns(line, 1, 4));
      if (head == "----") {
        section_ = Section::none;
      } else if (value_of(head) != 0 && columns(line, 11, 16) != "     1") {
        if (Row* row = touch(value_of(head), columns(line, 1, 4))) row->fighters = field(line, 12, 16);
      }
      break;
    }
    case Section::fleet_skip:
      section_ = Section::fleet;
      break;
    case Section::fleet: {
      const std::string_view head = trim_leading(columns(line, 6, 9));
      if (head == "----") {
        section_ = Section::none;
      } else if (value_of(head) != 0) {
        // A row holds one ship: with several in a sector, the last one listed stays.
        if (Row* row = touch(value_of(head), columns(line, 6, 9))) row->ship = field(line, 37, 44);
      }
      break;
    }
    case Section::planets: {
      const std::string_view head = trim_leading(columns(line, 1, 5));
      if (head == "-----") {
        section_ = Section::none;
      } else if (value_of(head) != 0) {
        // Personal and corporate planets follow each other under one heading in the report, so
        // both are counted here, one for each line.
        if (Row* row = touch(value_of(head), columns(line, 2, 5))) ++row->planets;
      }
      break;
    }
  }
}

std::vector<std::string> AssetTable::listing_lines() const {
  std::vector<std::string> out;
  out.emplace_back(kAssetHeading);
  out.push_back(rule(kDownArrow));
  for (const auto& [sector, row] : rows_) {
    std::string planets = "  ";
    if (row.planets > 0) {
      // Two digits keep the layout; no sector holds more planets than that.
      const int n = row.planets > 99 ? 99 : row.planets;
      // Seven planets print as "07" and 120 as "99"; zero keeps the two blanks.
      planets = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    }
    // Fields and separators add up to kAssetRowLength: 4+3+1+3+2+3+8+3+5+3+3+3+3+2 = 46. If a
    // width changes, kArrowColumns has to follow.
    std::string line;
    line.reserve(kAssetRowLength);
    line += row.sector_text;
    line += " : ";
    line += row.port_class;
    line += " : ";
    line += planets;
    line += " : ";
    line += row.ship;
    line += " : ";
    line += row.fighters;
    line += " : ";
    line += row.armid;
    line += " : ";
    line += row.limpet;
    line += " :";
    out.push_back(std::move(line));
  }
  out.push_back(rule(kUpArrow));
  out.emplace_back(kAssetHeading);
  return out;
}

std::vector<std::string> asset_listing(std::span<const std::string> report_lines, int universe_size) {
  AssetTable table(universe_size);
  for (const std::string& line : report_lines) table.read_report_line(line);
  return table.listing_lines();
}

std::string asset_file_name(std::string_view base_name) { return std::string(base_name) + ".AST"; }

bool build_asset_listing(platform::Dos& dos, std::string_view base_name, int universe_size) {
  const std::string report = database::report_file_name(base_name);
  if (!dos.exists(report)) return true;
  if (!dos.open_read(report)) return false;
  AssetTable table(universe_size);
  screen::TextReader reader(dos);
  int end = 0;
  int state = 0;
  // The line that comes back with the end flag is read too, hence the test at the bottom.
  do {
    table.read_report_line(reader.read_text_line(report, end, state));
  } while (end == 0);
  std::unique_ptr<platform::OutFile> out = dos.replace(asset_file_name(base_name));
  if (!out) return false;
  for (const std::string& line : table.listing_lines()) out->write_line(line);
  return out->commit();
}

}  // namespace orv::reports
