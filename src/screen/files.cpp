#include "screen/files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace orv::screen {

// --- text reader -------------------------------------------------------------

void TextReader::open(std::string_view file_name) {
  close();
  file_ = dos_.open_read(file_name);
  unread_ = file_ ? file_->size() : 0;
  open_ = true;
}

void TextReader::close() {
  file_.reset();
  open_ = false;
  overlong_ = false;
  held_.clear();
  buffer_.clear();
  pos_ = scan_ = 0;
  unread_ = 0;
}

// Drops the lines already returned and appends up to one block of the file.
void TextReader::refill() {
  buffer_.erase(0, pos_);
  scan_ -= pos_;
  pos_ = 0;
  const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(unread_, static_cast<std::int64_t>(block_size_)));
  const std::size_t old = buffer_.size();
  buffer_.resize(old + want);
  const std::size_t got = file_ ? file_->read(buffer_.data() + old, want) : 0;
  buffer_.resize(old + got);
  // A file that turns out shorter than its size said simply ends here.
  unread_ = got == 0 ? 0 : unread_ - static_cast<std::int64_t>(got);
}

namespace {

// The first carriage return or line feed in data[from, size), else size.
// One pass, eight bytes at a time: a word holds one of the two bytes when
// it XORed with that byte repeated has a zero byte (the test below may
// also flag bytes after the first zero, never miss one, so the bytes of a
// flagged word are then looked at one by one).
std::size_t find_line_end(const char* data, std::size_t from, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  constexpr std::uint64_t kCarriageReturns = kOnes * '\r';
  constexpr std::uint64_t kLineFeeds = kOnes * '\n';
  std::size_t i = from;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    const std::uint64_t cr = word ^ kCarriageReturns;
    const std::uint64_t lf = word ^ kLineFeeds;
    if ((((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs) break;
  }
  for (; i < size; ++i)
    if (data[i] == '\r' || data[i] == '\n') return i;
  return size;
}

}  // namespace

std::string TextReader::read_text_line(std::string_view file_name, int& end_flag, int& state) {
  std::string line;
  read_text_line(file_name, line, end_flag, state);
  return line;
}

void TextReader::read_text_line(std::string_view file_name, std::string& line, int& end_flag, int& state) {
  if (state != -1 || !open_) {
    open(file_name);
    state = -1;
    end_flag = 0;
  }
  for (;;) {
    const char* data = buffer_.data();
    const std::size_t size = buffer_.size();
    // The line ends at the first carriage return or line feed.
    const std::size_t end = scan_ < size ? find_line_end(data, scan_, size) : size;
    if (end < size) {
      // A carriage return is the line end together with a line feed after
      // it; when it is the last byte read so far, look at the next one first.
      if (data[end] == '\r' && end + 1 == size && unread_ > 0) {
        scan_ = end;
        refill();
        continue;
      }
      // A line that outgrew the limit only in the block just read is cut
      // here; one that outgrew it before keeps what was held.
      if (overlong_) line.swap(held_);
      else line.assign(data + pos_, std::min(end - pos_, kMaxLineLength));
      overlong_ = false;
      std::size_t next = end + 1;
      if (data[end] == '\r' && next < size && data[next] == '\n') ++next;
      pos_ = scan_ = next;
      return;
    }
    if (unread_ > 0) {
      // A line longer than any of our formats needs keeps its first
      // kMaxLineLength characters; the rest up to its end is dropped as it
      // is read, so memory stays bounded whatever the file holds.
      if (!overlong_ && size - pos_ > kMaxLineLength) {
        held_.assign(data + pos_, kMaxLineLength);
        overlong_ = true;
      }
      if (overlong_) pos_ = size;
      scan_ = size;
      refill();
      continue;
    }
    if (overlong_) line.swap(held_);
    else line.assign(data + pos_, std::min(size - pos_, kMaxLineLength));
    overlong_ = false;
    if (!line.empty() && line.back() == '\x1a') line.pop_back();
    close();
    end_flag = 1;
    state = 0;
    return;
  }
}

// --- files and directories ---------------------------------------------------

bool write_lines(const platform::Dos& dos, std::string_view name, const std::vector<std::string>& lines,
                 bool private_file) {
  std::unique_ptr<platform::OutFile> out = dos.replace(name, private_file);
  if (!out) return false;
  for (const std::string& line : lines) out->write_line(line);
  return out->commit();
}

bool file_exists(const platform::Dos& dos, std::string_view name) { return dos.exists(name); }

std::string find_file(platform::Dos& dos, std::string_view pattern) { return dos.find_file(pattern); }

// The game directory as a DOS user expects to see it: drive C, then the
// real path with backslashes ("/home/pat/tw" shows as "C:\home\pat\tw",
// the root as "C:\").
std::string current_directory(const platform::Dos& dos) {
  std::filesystem::path dir(dos.current_directory());
  std::error_code ec;
  if (dir.is_relative()) {
    const std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    if (!ec) dir = abs;
  }
  std::string out = "C:\\";
  bool first = true;
  for (const auto& part : dir.lexically_normal().relative_path()) {
    const std::string s = part.string();
    if (s.empty()) continue;  // a trailing separator
    if (!first) out += '\\';
    out += s;
    first = false;
  }
  return out;
}

// --- name list ----------------------------------------------------------------

namespace {

unsigned char upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

bool upper_less(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = upper(a[i]), y = upper(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

void sort_names(NameList& names, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, names.last());
  if (first >= last) return;
  auto& e = names.entries();
  std::sort(e.begin() + first, e.begin() + last + 1, upper_less);
}

void list_files(Ui& ui) {
  constexpr int kMaxNames = 88;
  constexpr int kPerColumn = 19;
  constexpr int kTopRow = 3;
  ui.names.reset(kMaxNames);
  ui.ega.set_text_colour(143);

  platform::Dos& dos = ui.plat.dos();
  int n = 0;
  for (std::string name = find_file(dos, "*.*"); !name.empty() && n < kMaxNames; name = find_file(dos, ""))
    ui.names.set(++n, name);
  sort_names(ui.names, 1, n);

  int column = 6;
  if (n <= 18) column = 34;
  else if (n <= 37) column = 24;
  else if (n <= 56) column = 16;
  int index = 1;
  for (; column < 62; column += 18) {
    for (int row = kTopRow; row < kTopRow + kPerColumn; ++row, ++index) {
      ui.ega.locate(row, column);
      ui.ega.print_text(std::string_view(ui.names.get(index)).substr(0, 12), false);
    }
  }
}

bool printer_ready(platform::Platform& plat) { return plat.printer_ready(); }

// --- dates ----------------------------------------------------------------------
// Every step is a separate single-precision value, so that each one is
// rounded to float exactly as the stored day numbers were computed.

long date_to_day_number(std::string_view date) {
  auto field = [&](std::size_t at, std::size_t len) {
    return at < date.size() ? static_cast<float>(parse_int(date.substr(at, len))) : 0.0f;
  };
  const float m = field(0, 2), d = field(3, 2), y = field(6, 4);
  const float month_part = (m - 2.85f) / 12.0f;
  const float t = y + month_part;
  const float whole_years = std::floor(t);
  const float days_in_years = std::floor(367.0f * t);
  const float quarter = 0.75f * whole_years;
  const float x = days_in_years - whole_years - quarter + d;
  const float n = std::floor(std::floor(x) - 1.5f) + 1721115.0f;
  return static_cast<long>(n);
}

std::string day_number_to_date(long n) {
  // Far outside any date; keeps the arithmetic below defined.
  n = std::clamp(n, -1000000000L, 1000000000L);
  const float a = static_cast<float>(n - 1721117);
  const float b = std::floor((a - 0.2f) / 365.25f);
  const float year_days = std::floor(365.25f * b);
  const float c = a - year_days;
  const float e = std::floor((c - 0.5f) / 30.6f);
  const float month_days = 30.6f * e;
  const float day = std::floor(c - month_days + 0.5f);
  const bool next_year = e > 9.0f;
  const long month = static_cast<long>(next_year ? e - 9.0f : e + 3.0f);
  const long year = static_cast<long>(next_year ? b + 1.0f : b);
  char out[48];
  std::snprintf(out, sizeof out, "%02ld-%02ld-%04ld", month, static_cast<long>(day), year);
  return out;
}

std::string date_minus_days(std::string_view date, long days) {
  return day_number_to_date(date_to_day_number(date) - days);
}

}  // namespace orv::screen
