#include "status/recogniser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screen/toolkit.h"
#include "status/icons.h"
#include "status/panel.h"
#include "terminal/state.h"

namespace orv::status {

namespace {

// The game's menus, as game locations.
enum Location : int {
  kUnknown = 0,
  kMainPrompt = 1,
  kComputer = 2,
  kPlanet = 3,
  kStarDock = 4,
  kCorporate = 5,
  kCitadel = 6,
  kShop = 7,
  kTavern = 8,
};

constexpr std::string_view kSectorLine = "Sector  :";
// The game's alert tune for ships and aliens, and for a port of a class
// the player asked to hear about.
constexpr std::string_view kContactTune = "O0MST180G8P8.MNA16P32MSB-8.P32G";
constexpr std::string_view kPortTuneSetUp = "L4<<T180MN";
constexpr std::string_view kPortTune = "MNG8MSB8>D8G8MN<";

std::string& current_sector(State& st) { return st.macro_var[18]; }
std::string& last_move(State& st) { return st.macro_var[15]; }

std::string pad_left(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

// The newest history line that starts a sector display, as an index into
// the history; -1 when there is none.
long find_sector_line(const State& st) {
  const auto& history = st.term.history;
  for (long i = static_cast<long>(history.size()) - 1; i >= 0; --i)
    if (history[static_cast<std::size_t>(i)].starts_with(kSectorLine)) return i;
  return -1;
}

// The sector number text of a sector display line: from its 11th
// character up to the first blank. `found_blank` tells whether the cut was
// made at a blank.
std::string_view sector_text(std::string_view line, bool& found_blank) {
  const std::string_view rest = line.size() > 10 ? line.substr(10) : std::string_view{};
  const std::size_t blank = rest.find(' ');
  found_blank = blank != std::string_view::npos;
  return found_blank ? rest.substr(0, blank) : rest;
}

bool split_layout(const State& st) { return st.terminal_rows == kSplitRows; }

// A sector number out of text, read the way integers are read (leading
// blanks and control characters skipped, an optional "-", the digits) but
// without wrapping at 16 bits: a number too big for the universe must not
// come out as some other sector and mark it busted. Saturates.
long sector_number(std::string_view text) {
  constexpr long kCeiling = 1'000'000'000;
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min(v * 10 + (text[i] - '0'), kCeiling);
  return negative ? -v : v;
}

bool sector_in_universe(const State& st, long n) {
  return n >= 1 && n <= st.settings.universe_size && static_cast<std::size_t>(n) < st.busted.size();
}

void draw_last_move(State& st) {
  if (!split_layout(st)) return;
  // The field holds 11 characters; a longer text (a garbled sector line)
  // is cut there rather than drawn over the rest of the panel.
  st.ega.draw_text(screen::kReplace, pad_left(last_move(st), 11).substr(0, 11), 183, 272, 14, 3, 8);
}

// "Warps to": the game shows the sector the player is in; the sector
// display line a little above holds its number.
void update_sector_from_warps(State& st) {
  std::string& sector = current_sector(st);
  if (!sector.empty() && sector.back() == ' ') {
    sector.erase(sector.find_last_not_of(' ') + 1);
  } else {
    const long at = find_sector_line(st);
    if (at < 0) return;
    bool found_blank = false;
    const std::string_view number =
        sector_text(st.term.history[static_cast<std::size_t>(at)], found_blank);
    if (!found_blank) return;
    const std::string padded = pad_left(number, 4);
    if (padded != sector) {
      last_move(st) = sector + " > " + padded;
      sector = padded;
    }
  }
  draw_last_move(st);
}

void enter(State& st, int location) {
  st.game_location = location;
  draw_location_menu(st);
}

// --- alerts -----------------------------------------------------------------

// The top of an alert beside the line just completed (the cursor is on the
// row below it).
int alert_y(const State& st) {
  const int row = st.ega.cursor_row();
  int y = 8 * row - 28;
  if (y == 180) y = 8 * row - 37;
  if (y <= 0) y = 1;
  return y;
}

void alert_box(State& st, int x, int y, int width, int border, int fill) {
  screen::draw_panel(st.ui, x, y - 2, width, 21, border, 8, fill, 0);
}

void put_icon(State& st, IconId id, int x, int y, screen::PutMode how) {
  if (id < st.icons.size()) st.ega.put_block(x, y, st.icons[id], how);
}

bool sound_on(const State& st) { return st.settings.sound; }

void play_contact_tune(State& st) {
  st.plat.play(">>");
  st.plat.play(kContactTune);
}

// Enemy mines: a siren rising and falling in two voices.
void siren(State& st) {
  for (int f = 700; f >= 40; f -= 10) {
    st.plat.tone(f, 0.1);
    st.plat.tone(740 - f, 0.1);
  }
}

void planet_chirp(State& st) {
  st.plat.tone(6000, 4);
  st.plat.tone(5000, 2);
}

// Lift-off: bursts of random low tones, each burst a little deeper.
void rumble(State& st) {
  int f = 2400;
  for (int burst = 0; burst < 18; ++burst) {
    for (int i = 0; i < 31; ++i) st.plat.tone(static_cast<int>(std::lround(st.random() * f + 37)), 0.06);
    f = static_cast<int>(std::lround(f * 0.7));
  }
}

// A lost fight: falling sweeps, then one long fall.
void falling_sweeps(State& st) {
  for (int n = 0; n < 5; ++n)
    for (int f = 1000; f >= 400; f -= 10) st.plat.tone(f, 0.025);
  for (int f = 399; f >= 109; f -= 10) st.plat.tone(f, 0.03);
}

void rings(State& st, int x, int y, int colour) {
  for (int r = 1; r <= 50; ++r) st.ega.circle(x, y, r, colour);
  for (int r = 1; r <= 50; ++r) st.ega.circle(x, y, r, 0);
}

void show_busted(State& st) {
  const int row = st.ega.cursor_row();
  screen::draw_panel(st.ui, 309, 8 * row - 17, 83, 8, 14, 14, 14, 0);
  st.ega.locate(row - 1, 40);
  st.ega.print_text("<<BUSTED>>", false);
}

// "Ports   :": notes the port's class, marks a sector where the player was
// busted, follows the move to this sector (unless the sector display came
// from an ether probe) and raises the port alert for the chosen classes.
void port_report(State& st, std::string_view line, int y) {
  const std::size_t class_at = line.size() > 11 ? line.find("Class", 11) : std::string_view::npos;
  if (class_at != std::string_view::npos) st.macro_var[19] = std::string(line.substr(class_at, 7));
  st.ega.set_text_colour(143);
  const long at = find_sector_line(st);
  if (at >= 0) {
    const auto& history = st.term.history;
    bool found_blank = false;
    const std::string_view number = sector_text(history[static_cast<std::size_t>(at)], found_blank);
    const long n = sector_number(number);
    if (sector_in_universe(st, n) && st.busted[static_cast<std::size_t>(n)] != 0) show_busted(st);
    const std::string padded = pad_left(number, 4);
    const bool probe = at >= 2 && history[static_cast<std::size_t>(at - 2)].starts_with("Probe");
    if (!probe) {
      last_move(st) = current_sector(st) + " > " + padded;
      current_sector(st) = padded;
    }
  }
  const std::string& port_class = st.macro_var[19];
  if (port_class == st.settings.port_alert_1 || port_class == st.settings.port_alert_2) {
    alert_box(st, 616, y, 22, 11, 10);
    put_icon(st, kIconPortAlert, 617, y - 1, screen::PutMode::kCopy);
    if (sound_on(st)) {
      st.plat.play(kPortTuneSetUp);
      st.plat.play(kPortTune);
    }
  }
}

// Only lines that start like one of the reports below are looked at.
bool preselected(std::string_view line) {
  if (line.empty()) return false;
  constexpr std::string_view kStarts = "PoPlYoTrMiBlDiAlShFe";
  return kStarts.find(line.substr(0, 2)) != std::string_view::npos || line.starts_with("The port G");
}

}  // namespace

void recognise_prompt(State& st, std::string_view line_start) {
  if (st.capture_mode != 0) return;
  const std::string_view l = line_start.substr(0, 8);
  switch (st.game_location) {
    case kMainPrompt:
      if (l == "Computer") enter(st, kComputer);
      else if (l == "Planet #") enter(st, kPlanet);
      else if (l == "<StarDoc") enter(st, kStarDock);
      else if (l == "Corporat") enter(st, kCorporate);
      else if (l == "Warps to") update_sector_from_warps(st);
      break;
    case kComputer:
    case kCorporate:
      if (l == "Command ") enter(st, kMainPrompt);
      else if (l == "Citadel ") enter(st, kCitadel);
      break;
    case kPlanet:
      if (l == "Command ") enter(st, kMainPrompt);
      else if (l == "<Enter C") enter(st, kCitadel);
      break;
    case kStarDock:
      if (l == "Command ") {
        enter(st, kMainPrompt);
      } else if (l == "<Hardwar") {
        enter(st, kShop);
      } else if (l == "<Tavern>") {
        enter(st, kTavern);
      } else if (l.starts_with("<") && l != "<StarDoc") {
        // Another shop: the panel has no list for it.
        st.game_location = kShop;
        hatch_location_menu(st);
      }
      break;
    case kCitadel:
      if (l == "Planet c") enter(st, kPlanet);
      else if (l == "Corporat") enter(st, kCorporate);
      else if (l == "Computer") enter(st, kComputer);
      break;
    case kShop:
    case kTavern:
      if (l == "<StarDoc") enter(st, kStarDock);
      else if (l == "Command ") enter(st, kMainPrompt);
      break;
    case kUnknown:
      if (l == "Command ") enter(st, kMainPrompt);
      else if (l == "Computer") enter(st, kComputer);
      else if (l == "Planet c") enter(st, kPlanet);
      else if (l == "<StarDoc") enter(st, kStarDock);
      else if (l == "Corporat") enter(st, kCorporate);
      break;
    default: break;
  }
}

void recognise_line(State& st, std::string_view line) {
  if (st.capture_mode != 0 || !preselected(line)) return;
  const int y = alert_y(st);
  if (line.starts_with("Ships  ")) {
    alert_box(st, 514, y, 32, 15, 9);
    put_icon(st, kIconShipControl, 515, y - 1, screen::PutMode::kXor);
    if (sound_on(st)) play_contact_tune(st);
  } else if (line.starts_with("Mines") && line.ends_with("(NOT yours!)")) {
    alert_box(st, 547, y, 22, 15, 4);
    put_icon(st, kIconMines, 548, y - 1, screen::PutMode::kXor);
    if (sound_on(st)) siren(st);
  } else if (line.starts_with("Ports   :")) {
    port_report(st, line, y);
  } else if (line.starts_with("Traders") || line.starts_with("Ferreng") || line.starts_with("Aliens ")) {
    if (st.game_location == kMainPrompt) {
      alert_box(st, 570, y, 22, 10, 2);
      put_icon(st, kIconAliens, 572, y, screen::PutMode::kCopy);
      if (sound_on(st)) play_contact_tune(st);
    }
  } else if (line.starts_with("Planets")) {
    if (sound_on(st)) planet_chirp(st);
    alert_box(st, 593, y, 22, 7, 10);
    put_icon(st, kIconPlanets, 594, y - 1, screen::PutMode::kXor);
    if (sound_on(st)) planet_chirp(st);
  } else if (line.starts_with("Blasting off")) {
    if (sound_on(st)) rumble(st);
  } else if (line.starts_with("You lost")) {
    if (sound_on(st)) falling_sweeps(st);
  } else if (line.starts_with("Disruptor launched")) {
    for (int n = 0; n < 2; ++n) {
      rings(st, 550, 110, 4);
      rings(st, 540, 120, 12);
    }
  } else if (line.starts_with("The port G")) {
    const long n = sector_number(current_sector(st));
    if (sector_in_universe(st, n)) st.busted[static_cast<std::size_t>(n)] = 1;
  }
}

}  // namespace orv::status
