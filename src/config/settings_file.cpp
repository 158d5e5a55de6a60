/*
 * Turns the settings and ship data into four text lines and back, and lets the user change the
 * settings in a menu. load_settings drives start-up: the defaults, then the file or else the menu,
 * then the busted flags, which have to be sized to the universe before the scan report's marks are
 * read into them. configuration_menu changes the shared Settings directly and writes the file on
 * leaving. file_unreadable, set while reading, keeps write_settings from replacing a file whose
 * contents were not seen.
 */
#include "config/settings_file.h"

#include <cctype>
#include <charconv>

#include "database/database.h"
#include "screen/files.h"
#include "screen/toolkit.h"
#include "screen/vector_font.h"
#include "reports/scan_report.h"

namespace orv::config {

namespace {

constexpr std::size_t kZone = 14;

// A number as the settings file prints it: a sign place, the digits, a blank.
std::string number_field(long v) { return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " "; }

// Joins fields, each but the last padded to the start of the next zone.
std::string zoned(std::initializer_list<std::string> fields) {
  std::string line;
  std::size_t i = 0;
  for (const std::string& f : fields) {
    line += f;
    if (++i < fields.size()) {
      // " 1 " is 3 long, so next is (3 / 14 + 1) * 14 = 14. A field that ends exactly on 14 moves
      // on to 28, which leaves at least one blank between two fields.
      const std::size_t next = (line.size() / kZone + 1) * kZone;
      line.resize(next, ' ');
    }
  }
  return line;
}

// Reads whole numbers one after another out of a line, as the file's
// reader has always done: blanks separate them.
class Fields {
 public:
  // Holds a view, so the line must outlive this object; parse_settings passes elements of its own
  // argument.
  explicit Fields(std::string_view line) : line_(line) {}
  // The next number, or false (position unchanged) when there is none.
  bool number(long& out) {
    // Works on a copy of the position, so that after a failure rest() or the next call starts at
    // the same place.
    std::size_t p = pos_;
    while (p < line_.size() && line_[p] == ' ') ++p;
    std::size_t q = p;
    if (q < line_.size() && (line_[q] == '-' || line_[q] == '+')) ++q;
    const std::size_t digits = q;
    while (q < line_.size() && std::isdigit(static_cast<unsigned char>(line_[q]))) ++q;
    // A number has to end at a blank or at the end of the line: "12x" is refused as a whole
    // instead of giving 12.
    if (q == digits || (q < line_.size() && line_[q] != ' ')) return false;
    long v = 0;
    // from_chars accepts a minus but no plus, so a leading plus is stepped over.
    const char* b = line_.data() + (line_[p] == '+' ? p + 1 : p);
    // Digits too large for a long end here, with out and the position untouched.
    if (std::from_chars(b, line_.data() + q, v).ec != std::errc()) return false;
    out = v;
    pos_ = q;
    return true;
  }
  // The rest of the line with its leading blanks removed.
  std::string rest() const {
    std::size_t p = pos_;
    while (p < line_.size() && line_[p] == ' ') ++p;
    return std::string(line_.substr(p));
  }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

std::string mid(const std::string& s, std::size_t from1, std::size_t count = std::string::npos) {
  if (from1 - 1 >= s.size()) return {};
  return s.substr(from1 - 1, count);
}

std::string file_name(const ConfigParts& st) { return st.game_name + ".cfg"; }

// The extra entry lets the flags be indexed from 1 up to the universe size, with entry 0 spare.
// assign also clears them, so flags worth keeping must be saved or moved away before the call.
void size_busted(ConfigParts& st) {
  st.busted.assign(static_cast<std::size_t>(st.settings.universe_size) + 1, 0);
}

database::DatabaseParts database_parts(ConfigParts& st) {
  return {st.ui, st.universe, st.busted, st.settings.universe_size};
}

// A field of the file without control characters, at most `limit` long.
std::string printable(std::string_view text, std::size_t limit = std::string::npos) {
  std::string out;
  for (const char c : text) {
    if (out.size() >= limit) break;
    // The cast keeps codes 128 and up: as a signed char they would be negative and fail the
    // comparison with 32.
    if (static_cast<unsigned char>(c) >= 32 && c != 127) out += c;
  }
  return out;
}

bool is_port_alert(std::string_view text) {
  // The length is tested first, which makes reading text[6] valid.
  return text.size() == 7 && text.starts_with("Class ") && text[6] >= '0' && text[6] <= '9';
}

}  // namespace

std::array<std::string, 4> format_settings(const Settings& s, const ShipData& ship) {
  return {
      zoned({number_field(s.sound ? 1 : 0), number_field(s.space_graphics ? 1 : 0), s.printer_port}),
      zoned({number_field(s.comm_port), number_field(s.handshake), s.port_alert_1, s.port_alert_2}),
      zoned({number_field(s.irq), number_field(s.baud_bps), number_field(s.universe_size)}),
      zoned({ship.planet_scanner, ship.transwarp, ship.password}),
  };
}

bool parse_settings(const std::array<std::string, 4>& lines, int line_count, Settings& s,
                    ShipData& ship) {
  // Fewer than four lines already count as damage, yet the lines that are there are still used.
  bool whole = line_count >= 4;
  // Values the program could not work with are as unreadable as letters.
  auto take = [&](Fields& f, auto& field, long lo, long hi) {
    // A number outside the range is consumed and the next field is read as usual, so a comm port
    // of 9 does not disturb the handshake. Text that is no number stays in place and stops the
    // later numbers of that line too.
    long v = 0;
    if (f.number(v) && v >= lo && v <= hi) {
      field = static_cast<std::remove_reference_t<decltype(field)>>(v);
    } else {
      whole = false;
    }
  };
  if (line_count >= 1) {
    Fields f(lines[0]);
    long sound = 0;
    long space = 0;
    // Both numbers have to be readable before either is taken over.
    if (f.number(sound) && f.number(space)) {
      s.sound = sound != 0;
      s.space_graphics = space != 0;
      const std::string port = f.rest();
      if (port == "LPT1" || port == "LPT2") s.printer_port = port;
      else if (!port.empty()) whole = false;
    } else {
      whole = false;
    }
  }
  if (line_count >= 2) {
    Fields f(lines[1]);
    take(f, s.comm_port, 0, 4);
    take(f, s.handshake, 0, 3);
    const std::string rest = f.rest();
    // Cutting the first and the last 7 characters makes the width of the gap between the alerts
    // irrelevant. The two are taken over together or not at all.
    const std::string first = rest.size() >= 7 ? rest.substr(0, 7) : std::string();
    const std::string second = rest.size() >= 7 ? rest.substr(rest.size() - 7) : std::string();
    if (is_port_alert(first) && is_port_alert(second)) {
      s.port_alert_1 = first;
      s.port_alert_2 = second;
    } else {
      whole = false;
    }
  }
  if (line_count >= 3) {
    Fields f(lines[2]);
    // Wider than the menu's 2 to 7: a 10 in the file is accepted, and the menu's next step from
    // there is 2.
    take(f, s.irq, 0, 15);
    take(f, s.baud_bps, 1, 4000000);
    // The range also bounds memory: size_busted then makes between 1001 and 5001 entries.
    take(f, s.universe_size, 1000, 5000);
  }
  if (line_count >= 4) {
    ship.planet_scanner = printable(mid(lines[3], 1, 3));
    ship.transwarp = printable(mid(lines[3], 15, 3));
    const std::string password = mid(lines[3], 29);
    ship.password = printable(password, kPasswordLength);
    // A difference means that characters were dropped or cut off. The shortened text is kept all
    // the same.
    if (ship.password != password) whole = false;
  }
  return whole;
}

// The result tells whether the file exists, not whether it was good: an unreadable or damaged one
// gives true as well, which keeps load_settings from opening the menu.
bool read_settings(ConfigParts& st) {
  const platform::Dos& dos = st.ui.plat.dos();
  // Anything of that name (a directory too) is the settings file; one that
  // cannot be opened for reading keeps what it holds.
  if (!dos.exists(file_name(st)) && !dos.exists_any(file_name(st))) return false;
  if (!dos.open_read(file_name(st))) {
    st.file_unreadable = true;
    screen::show_message(st.ui, "Cannot read " + file_name(st) + ": defaults used, the file is left alone", true);
    return true;
  }
  st.file_unreadable = false;
  screen::TextReader reader(dos);
  std::array<std::string, 4> lines;
  int count = 0;
  int end = 0;
  int state = 0;
  while (count < 4 && end == 0) {
    lines[static_cast<std::size_t>(count)] = reader.read_text_line(file_name(st), end, state);
    ++count;
  }
  // A last empty line read at the end of the file is no line at all.
  if (count > 0 && end != 0 && lines[static_cast<std::size_t>(count - 1)].empty()) --count;
  const bool whole = parse_settings(lines, count, st.settings, st.ship);
  // Done straight after parsing, for a damaged file too, and before the next message, because the
  // password must stay out of the trace.
  st.ui.plat.set_trace_secret(st.ship.password);
  if (!whole) {
    screen::show_message(st.ui, "Settings file damaged: defaults used where unreadable", true);
  }
  return true;
}

void write_settings(ConfigParts& st) {
  // This covers the menu as well: its changes then hold for the run without reaching the file.
  if (st.file_unreadable) return;
  auto out = st.ui.plat.dos().replace(file_name(st), true);
  if (!out) {
    screen::show_message(st.ui, "Cannot write " + file_name(st), true);
    return;
  }
  for (const std::string& line : format_settings(st.settings, st.ship)) out->write_line(line);
  if (!out->commit()) screen::show_message(st.ui, "Cannot write " + file_name(st), true);
}

void load_settings(ConfigParts& st) {
  const bool space = st.settings.space_graphics;
  st.settings = Settings{};
  st.settings.space_graphics = space;
  // Sized for the defaults first, because the menu may save or copy the flags before it is left.
  size_busted(st);
  if (!read_settings(st)) configuration_menu(st);
  // The file or the menu may have brought another size, and the marks have to go into flags of
  // that size.
  size_busted(st);
  database::DatabaseParts db = database_parts(st);
  database::read_scan_report_marks(db, st.game_name);
}

namespace {

constexpr const char* kLabels[10] = {
    ") ...Printer Port:", ") ......Comm Port:", ") ....Handshaking:", ") ............IRQ:",
    ") ......Baud Rate:", ") ..Universe Size:", ") ...Port Alert 1:", ") ...Port Alert 2:",
    ") ..........Sound:", ") .Space Graphics:"};
constexpr const char* kHandshakes[4] = {"NONE", "XON/XOFF", "CTS/RTS", "ALL"};

// Item i (1-9, then 0 as the tenth) sits in the left column for 1-5.
int item_x(int slot) { return slot < 5 ? 90 : 320; }
// Slots 0 to 4 give 43, 58, 73, 88 and 103; slots 5 to 9 repeat these heights.
int item_y(int slot) { return 43 + 15 * (slot % 5); }

void draw_values(ConfigParts& st) {
  const Settings& s = st.settings;
  // The closing blank of number_field is cut off while its sign place stays. The handshake is
  // checked before it serves as an index, so a value outside 0 to 3 shows as "?".
  const std::string values[10] = {
      s.printer_port,
      number_field(s.comm_port).substr(0, number_field(s.comm_port).size() - 1),
      s.handshake >= 0 && s.handshake <= 3 ? kHandshakes[s.handshake] : "?",
      number_field(s.irq).substr(0, number_field(s.irq).size() - 1),
      std::to_string(s.baud_bps),
      number_field(s.universe_size).substr(0, number_field(s.universe_size).size() - 1),
      s.port_alert_1,
      s.port_alert_2,
      s.sound ? "  ON " : "  OFF",
      s.space_graphics ? "  ON " : "  OFF",
  };
  for (int slot = 0; slot < 10; ++slot)
    st.ui.ega.draw_text(screen::kReplace, values[slot], slot < 5 ? 258 : 488, item_y(slot), 4, 7, 8);
}

std::string next_alert(const std::string& alert) {
  // Just the last character counts: "Class 9" goes on to "Class 0", and an empty alert is treated
  // as 0 and becomes "Class 1".
  const int d = alert.empty() ? 0 : screen::parse_int(alert.substr(alert.size() - 1));
  const int n = d >= 9 ? 0 : d + 1;
  return "Class " + std::to_string(n);
}

}  // namespace

// Changes go into st.settings as the keys are pressed and cannot be cancelled: ENTER is the only
// way out, and it saves.
void configuration_menu(ConfigParts& st) {
  screen::Ui& ui = st.ui;
  const screen::ScreenBlock under = st.ui.ega.save_block(77, 0, 563, 140);
  screen::draw_raised_box(ui, 77, 0, 486, 139, 15, 8, 7);
  screen::draw_panel(ui, 84, 6, 473, 127, 8, 15, 7, 0);
  screen::draw_panel(ui, 104, 10, 193, 18, 8, 15, 7, 0);
  screen::draw_panel(ui, 344, 10, 193, 18, 8, 15, 7, 0);
  screen::draw_vector_text(ui, 123, 22, "CONFIGURATION MENU", 9);
  // The same title one pixel further right makes the strokes thicker.
  screen::draw_vector_text(ui, 124, 22, "CONFIGURATION MENU", 9);
  st.ui.ega.draw_text(screen::kReplace, "Game Name :", 364, 16, 6, 7, 8);
  std::string shown = st.game_name;
  // Right-aligns a short name in 8 places: one of 5 characters gets 3 blanks in front.
  if (shown.size() < 8) shown.insert(0, 8 - shown.size(), ' ');
  st.ui.ega.draw_text(screen::kReplace, shown, 464, 16, 0, 7, 8);
  for (int slot = 0; slot < 10; ++slot) {
    // Slot 9 gives (9 + 1) % 10 = 0, so the tenth item answers to key 0.
    const char digit = static_cast<char>('0' + (slot + 1) % 10);
    st.ui.ega.draw_text(screen::kReplace, std::string(" ") + digit, item_x(slot), item_y(slot), 0, 7, 8);
    st.ui.ega.draw_text(screen::kReplace, kLabels[slot], item_x(slot) + 20, item_y(slot), 8, 7, 8);
  }
  st.ui.ega.draw_text(screen::kReplace, "Choose a number or <ENTER> to Exit", 150, 121, 9, 7, 10);
  draw_values(st);
  bool size_changed = false;
  for (;;) {
    const platform::Key k = ui.wait_key();
    if (k.size() != 1) continue;
    if (k[0] == 13) break;
    if (!std::isdigit(static_cast<unsigned char>(k[0]))) continue;
    const int item = k[0] - '0';
    Settings& s = st.settings;
    switch (item) {
      case 1: s.printer_port = s.printer_port == "LPT1" ? "LPT2" : "LPT1"; break;
      case 2: s.comm_port = s.comm_port >= 4 ? 0 : s.comm_port + 1; break;
      case 3: s.handshake = s.handshake >= 3 ? 0 : s.handshake + 1; break;
      case 4: s.irq = s.irq >= 7 ? 2 : s.irq + 1; break;
      case 5: {
        constexpr std::int32_t kSpeeds[] = {2400, 9600, 14400, 19200, 38400, 57600};
        for (std::size_t i = 0; i < std::size(kSpeeds); ++i) {
          if (s.baud_bps == kSpeeds[i]) {
            s.baud_bps = kSpeeds[(i + 1) % std::size(kSpeeds)];
            // Without leaving the loop here the new rate would match the next entry in turn, and
            // each press would run through the table and end at 2400. A rate that is not in the
            // table stays as it is.
            break;
          }
        }
        break;
      }
      case 6:
        // The flags are cleared when the size changes; the scan report
        // keeps them, and they are read back below.
        if (!size_changed) reports::save_busted_ports(st.ui, st.game_name, st.busted, s.universe_size);
        // Only the first press saves the flags: from then on universe_size has moved while
        // st.busted still has its old length.
        size_changed = true;
        s.universe_size = s.universe_size + 500 > 5000 ? 1000 : s.universe_size + 500;
        break;
      case 7: s.port_alert_1 = next_alert(s.port_alert_1); break;
      case 8: s.port_alert_2 = next_alert(s.port_alert_2); break;
      case 9: s.sound = !s.sound; break;
      case 0: s.space_graphics = !s.space_graphics; break;
      default: break;
    }
    // The column's old values are wiped first, since a new one may be shorter, as "CTS/RTS" is
    // after "XON/XOFF". Item 0 belongs to the right column with 6 to 9.
    if (item >= 1 && item <= 5) st.ui.ega.fill_rect(260, 40, 321, 116, 7);
    else st.ui.ega.fill_rect(480, 40, 545, 116, 7);
    draw_values(st);
  }
  while (!st.game_name.empty() && st.game_name.front() == ' ') st.game_name.erase(0, 1);
  st.ui.ega.put_block(77, 0, under, screen::PutMode::kCopy);
  // Comes after the leading blanks are stripped from the game name, because the file's name is
  // built from it.
  write_settings(st);
  // Busted ports recorded during this run must survive the resizing: they
  // went into the scan report first (or are still in it) and come back.
  if (size_changed) {
    size_busted(st);
    database::DatabaseParts db = database_parts(st);
    database::read_scan_report_marks(db, st.game_name);
  } else {
    // The flags are moved out because size_busted clears them, then copied back from entry 1 up to
    // the shorter of the two lengths.
    std::vector<int> keep = std::move(st.busted);
    size_busted(st);
    for (std::size_t i = 1; i < keep.size() && i < st.busted.size(); ++i) st.busted[i] = keep[i];
  }
}

}  // namespace orv::config
