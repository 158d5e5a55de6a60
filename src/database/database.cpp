#include "database/database.h"

#include <cstdio>
#include <vector>

#include "screen/files.h"
#include "screen/toolkit.h"

namespace orv::database {

namespace {

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Columns a to b (from 1) of the line equal `text` exactly.
bool columns_are(std::string_view line, std::size_t a, std::string_view text) {
  return line.size() >= a - 1 + text.size() && line.substr(a - 1, text.size()) == text;
}

// The sector number in columns 1-4 of a line (0 when there is none).
int leading_sector(std::string_view line) { return screen::parse_int(line.substr(0, 4)); }

// count / size x 100 in whole percent, a half going to the even neighbour.
int percent_of(std::int64_t count, int size) {
  if (size <= 0) return 0;
  const std::int64_t n = count * 100;
  std::int64_t q = n / size;
  const std::int64_t twice_rest = 2 * (n % size);
  if (twice_rest > size || (twice_rest == size && q % 2 != 0)) ++q;
  return static_cast<int>(q);
}

void set_flags_from_busted_line(std::string_view line, std::vector<int>& busted, int size) {
  std::vector<int> sectors;
  busted_line_sectors(line, size, sectors);
  for (int s : sectors) busted[static_cast<std::size_t>(s)] = 1;
}

// Takes the busted ports, the Class 0 sectors and the StarDock sector from
// the scan report. The found list runs from its heading to the next line
// ending with "---"; the busted list from its heading to the end of the file.
void read_report_marks(DatabaseParts& db, const std::string& name, int size) {
  Universe& u = db.universe;
  // The report names the Class 0 sectors afresh each time it is read.
  u.class0_sectors = {};
  screen::TextReader reader(db.ui.plat.dos());
  int end = 0;
  int state = 0;
  while (end == 0) {
    const std::string line = reader.read_text_line(name, end, state);
    if (columns_are(line, 18, "e Pla")) {
      int counted = 0;
      while (end == 0) {
        const std::string entry = reader.read_text_line(name, end, state);
        if (ends_with(entry, "---")) break;
        if (columns_are(entry, 8, "Stardock, Class 9")) {
          u.stardock_sector = entry.substr(0, 4);
        } else if (entry.find("Class 0") != std::string::npos) {
          if (counted < kMaxClass0) u.class0_sectors[static_cast<std::size_t>(counted)] = leading_sector(entry);
          ++counted;
        }
      }
    } else if (ends_with(line, "e Ports:")) {
      while (end == 0) set_flags_from_busted_line(reader.read_text_line(name, end, state), db.busted, size);
    }
  }
}

}  // namespace

void read_scan_report_marks(DatabaseParts& db, std::string_view base_name) {
  const std::string report = report_file_name(base_name);
  if (screen::file_exists(db.ui.plat.dos(), report)) read_report_marks(db, report, db.universe_size);
}

void busted_line_sectors(std::string_view line, int largest, std::vector<int>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i == start) break;
    const std::int64_t v = sector_value(line.substr(start, i - start));
    if (v >= 1 && v <= largest) out.push_back(static_cast<int>(v));
  }
}

std::string sector_file_name(std::string_view base_name) { return std::string(base_name) + ".SCT"; }
std::string port_file_name(std::string_view base_name) { return std::string(base_name) + ".PRT"; }
std::string report_file_name(std::string_view base_name) { return std::string(base_name) + ".DAT"; }

std::string sector_text(int sector) {
  std::string digits = std::to_string(sector);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), ' ');
  return digits;
}

std::int64_t sector_value(std::string_view text) {
  constexpr std::int64_t kCeiling = 1'000'000'000;
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < kCeiling) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

std::string_view port_code_of_line(std::string_view line) {
  auto buys = [&](std::size_t column) { return line.size() >= column && line[column - 1] == '-'; };
  if (line.size() < 6 || (line[5] != '-' && line[5] != ' ')) return "  ";
  static constexpr std::string_view kCodes[2][2][2] = {
      // fuel ore sold: organics sold / bought, equipment sold / bought
      {{"P7", "P4"}, {"P5", "P3"}},
      // fuel ore bought
      {{"P6", "P2"}, {"P1", "P8"}},
  };
  return kCodes[buys(6)][buys(18)][buys(30)];
}

void LoadProgressBar::start(std::int64_t file_length) {
  bytes_per_column_ = file_length > 0 ? file_length / 81 : 0;
  pending_ = 0;
  columns_ = 0;
}

void LoadProgressBar::advance(std::string_view line) {
  const auto n = static_cast<std::int64_t>(line.size());
  if (bytes_per_column_ == 0) {
    // A file shorter than 81 bytes: one column per non-empty line.
    if (n > 0) {
      pending_ += n;
      draw_column();
    }
    return;
  }
  pending_ += n;
  if (pending_ > bytes_per_column_) {
    const std::int64_t excess = pending_ - bytes_per_column_;
    draw_column();
    pending_ = excess + 1;
  }
}

void LoadProgressBar::finish() {
  if (pending_ > 0)
    while (columns_ < kColumns) draw_column();
  if (ega_) {
    ega_->fill_rect(kLeft, 212, kLeft + kColumns - 1, 222, 3);
    if (plat_) plat_->present();
  }
  pending_ = 0;
  columns_ = 0;
}

void LoadProgressBar::draw_column() {
  // The bar never grows past its 83 columns, whatever the lines add up to.
  if (columns_ >= kColumns) return;
  if (ega_) {
    const int x = kLeft + columns_;
    ega_->line(x, 212, x, 222, 12);
    // Show the growing bar now and then; a load is over in moments.
    if (plat_) {
      const std::int64_t now = plat_->now_ms();
      if (now - last_present_ms_ >= 40) {
        plat_->present();
        last_present_ms_ = now;
      }
    }
  }
  ++columns_;
}

int load_database(DatabaseParts& db, std::string_view base_name, bool progress_bar) {
  Universe& u = db.universe;
  const platform::Dos& dos = db.ui.plat.dos();
  const int size = db.universe_size > 0 ? db.universe_size : 0;
  LoadProgressBar bar(progress_bar ? &db.ui.ega : nullptr, &db.ui.plat);

  u.database_loaded = false;
  int percent = 0;
  const std::string sct = sector_file_name(base_name);
  if (screen::file_exists(dos, sct)) {
    screen::message_text(db.ui, "Data Now Being Loaded - Please wait...", 171);
    db.ui.plat.present();
    u.create_unexplored(size);
    u.database_loaded = true;
    // A sector listed twice counts once: the percent is a share of the
    // universe and never passes 100.
    std::vector<char> listed(static_cast<std::size_t>(size) + 1, 0);
    std::int64_t explored = 0;
    bar.start(dos.file_size(sct));
    screen::TextReader reader(dos);
    int end = 0;
    int state = 0;
    for (;;) {
      const std::string line = reader.read_text_line(sct, end, state);
      // Text after the last line end is an unfinished line: not read.
      if (end != 0) break;
      bar.advance(line);
      const int s = leading_sector(line);
      if (s <= 0) continue;
      if (s > size) {
        u.database_loaded = false;
        u.clear_table();
        u.explored_percent = 0;
        throw platform::ProgramExit{1, false, std::string(kUniverseSizeNotice)};
      }
      if (!listed[static_cast<std::size_t>(s)]) {
        listed[static_cast<std::size_t>(s)] = 1;
        ++explored;
      }
      u.set_record(s, std::string_view(line).substr(line.size() < 5 ? line.size() : 5, kWarpTextLength));
    }
    bar.finish();
    percent = percent_of(explored, size);
  } else {
    u.clear_table();
  }

  db.busted.assign(static_cast<std::size_t>(size) + 1, 0);
  u.class0_sectors = {};
  const std::string report = report_file_name(base_name);
  if (screen::file_exists(dos, report)) read_report_marks(db, report, size);

  if (u.database_loaded) {
    for (int c : u.class0_sectors)
      if (u.has(c)) u.set_port_code(c, "P0");
    u.set_port_code(1, "P0");
    const std::string prt = port_file_name(base_name);
    if (screen::file_exists(dos, prt)) {
      bar.start(dos.file_size(prt));
      screen::TextReader reader(dos);
      int end = 0;
      int state = 0;
      for (;;) {
        const std::string line = reader.read_text_line(prt, end, state);
        if (end != 0) break;
        bar.advance(line);
        const int s = leading_sector(line);
        if (u.has(s)) u.set_port_code(s, port_code_of_line(line));
      }
      bar.finish();
    }
    screen::clear_message_line(db.ui);
  }
  u.explored_percent = percent;
  return percent;
}

}  // namespace orv::database
