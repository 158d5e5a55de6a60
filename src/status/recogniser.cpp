#include "status/recogniser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screen/toolkit.h"
#include "status/icons.h"
#include "status/panel.h"
#include "status/status_parts.h"

namespace orv::status {

namespace {

using L = GameLocation;

constexpr std::string_view kSectorLine = "Sector  :";
// The game's alert tune for ships and aliens, and for a port of a class
// the player asked to hear about.
constexpr std::string_view kContactTune = "O0MST180G8P8.MNA16P32MSB-8.P32G";
constexpr std::string_view kPortTuneSetUp = "L4<<T180MN";
constexpr std::string_view kPortTune = "MNG8MSB8>D8G8MN<";

std::string& current_sector(StatusParts& st) { return st.game.current_sector; }
std::string& last_move(StatusParts& st) { return st.game.last_move; }

std::string pad_left(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

// The newest history line that starts a sector display, as an index into
// the history; -1 when there is none.
long find_sector_line(const StatusParts& st) {
  const auto& history = st.history;
  for (long i = static_cast<long>(history.size()) - 1; i >= 0; --i)
    if (history[static_cast<std::size_t>(i)].starts_with(kSectorLine)) return i;
  return -1;
}

// True when the sector display at history index `at` came from an ether
// probe (the game prints "Probe entering sector" two lines above it): the
// ship itself did not move.
bool from_probe(const StatusParts& st, long at) {
  return at >= 2 && st.history[static_cast<std::size_t>(at - 2)].starts_with("Probe");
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

// The flags are sized to the universe: index 1 to the universe size.
bool sector_in_universe(const StatusParts& st, long n) {
  return n >= 1 && static_cast<std::size_t>(n) < st.game.busted.size();
}

void draw_last_move(StatusParts& st) {
  if (!st.panel.split()) return;
  // A longer text (a garbled sector line) is cut to the field rather than
  // drawn over the rest of the panel, keeping the newest sector.
  st.ui.ega.draw_text(screen::kReplace, screen::last_move_field_text(last_move(st)), screen::kLastMoveField.text_x,
                      screen::kLastMoveField.text_y, 14, screen::kFieldColour, 8);
}

// "Warps to": the game shows the sector the player is in; the sector
// display line a little above holds its number.
void update_sector_from_warps(StatusParts& st) {
  std::string& sector = current_sector(st);
  if (!sector.empty() && sector.back() == ' ') {
    sector.erase(sector.find_last_not_of(' ') + 1);
  } else {
    const long at = find_sector_line(st);
    if (at < 0) return;
    bool found_blank = false;
    const std::string_view number =
        sector_text(st.history[static_cast<std::size_t>(at)], found_blank);
    if (!found_blank || from_probe(st, at)) return;
    const std::string padded = pad_left(number, 4);
    if (padded != sector) {
      last_move(st) = sector + " > " + padded;
      sector = padded;
    }
  }
  draw_last_move(st);
}

void enter(StatusParts& st, GameLocation location) {
  st.game.location = location;
  st.panel.shop_hatched = false;
  draw_location_menu(st);
}

// --- alerts -----------------------------------------------------------------

// The top of an alert beside the line just completed (the cursor is on the
// row below it).
int alert_y(const StatusParts& st) {
  const int row = st.ui.ega.cursor_row();
  int y = 8 * row - 28;
  if (y == 180) y = 8 * row - 37;
  if (y <= 0) y = 1;
  return y;
}

// An alert box with its icon beside the line just completed.
void show_alert(StatusParts& st, screen::Alert alert, int y) { draw_alert(st.ui, st.panel, alert, y); }

bool sound_on(const StatusParts& st) { return st.ui.sound_on(); }

void play_contact_tune(StatusParts& st) {
  st.ui.plat.play(">>");
  st.ui.plat.play(kContactTune);
}

// Enemy mines: a siren rising and falling in two voices.
void siren(StatusParts& st) {
  for (int f = 700; f >= 40; f -= 10) {
    st.ui.plat.tone(f, 0.1);
    st.ui.plat.tone(740 - f, 0.1);
  }
}

void planet_chirp(StatusParts& st) {
  st.ui.plat.tone(6000, 4);
  st.ui.plat.tone(5000, 2);
}

// Lift-off: bursts of random low tones, each burst a little deeper.
void rumble(StatusParts& st) {
  int f = 2400;
  for (int burst = 0; burst < 18; ++burst) {
    for (int i = 0; i < 31; ++i) st.ui.plat.tone(static_cast<int>(std::lround(st.ui.random() * f + 37)), 0.06);
    f = static_cast<int>(std::lround(f * 0.7));
  }
}

// A lost fight: falling sweeps, then one long fall.
void falling_sweeps(StatusParts& st) {
  for (int n = 0; n < 5; ++n)
    for (int f = 1000; f >= 400; f -= 10) st.ui.plat.tone(f, 0.025);
  for (int f = 399; f >= 109; f -= 10) st.ui.plat.tone(f, 0.03);
}

void rings(StatusParts& st, int x, int y, int colour) {
  for (int r = 1; r <= 50; ++r) st.ui.ega.circle(x, y, r, colour);
  for (int r = 1; r <= 50; ++r) st.ui.ega.circle(x, y, r, 0);
}

void show_busted(StatusParts& st) {
  const int row = st.ui.ega.cursor_row();
  screen::draw_panel(st.ui, 309, 8 * row - 17, 83, 8, 14, 14, 14, 0);
  st.ui.ega.locate(row - 1, 40);
  st.ui.ega.print_text("<<BUSTED>>", false);
}

// "Ports   :": notes the port's class, marks a sector where the player was
// busted, follows the move to this sector (unless the sector display came
// from an ether probe) and raises the port alert for the chosen classes.
void port_report(StatusParts& st, std::string_view line, int y) {
  const std::size_t class_at = line.size() > 11 ? line.find("Class", 11) : std::string_view::npos;
  if (class_at != std::string_view::npos) st.game.port_class = std::string(line.substr(class_at, 7));
  st.ui.ega.set_text_colour(143);
  const long at = find_sector_line(st);
  if (at >= 0) {
    const auto& history = st.history;
    bool found_blank = false;
    const std::string_view number = sector_text(history[static_cast<std::size_t>(at)], found_blank);
    const long n = sector_number(number);
    if (sector_in_universe(st, n) && st.game.busted[static_cast<std::size_t>(n)] != 0) show_busted(st);
    const std::string padded = pad_left(number, 4);
    if (!from_probe(st, at)) {
      last_move(st) = current_sector(st) + " > " + padded;
      current_sector(st) = padded;
    }
  }
  const std::string& port_class = st.game.port_class;
  if (port_class == st.alerts.first || port_class == st.alerts.second) {
    show_alert(st, screen::Alert::kPortClass, y);
    if (sound_on(st)) {
      st.ui.plat.play(kPortTuneSetUp);
      st.ui.plat.play(kPortTune);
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

void recognise_prompt(StatusParts& st, std::string_view line_start) {
  const std::string_view l = line_start.substr(0, 8);
  switch (st.game.location) {
    case L::kCommand:
      if (l == "Computer") enter(st, L::kComputer);
      else if (l == "Planet #") enter(st, L::kPlanet);
      else if (l == "<StarDoc") enter(st, L::kStarDock);
      else if (l == "Corporat") enter(st, L::kCorporate);
      else if (l == "Warps to") update_sector_from_warps(st);
      break;
    case L::kComputer:
    case L::kCorporate:
      if (l == "Command ") enter(st, L::kCommand);
      else if (l == "Citadel ") enter(st, L::kCitadel);
      break;
    case L::kPlanet:
      if (l == "Command ") enter(st, L::kCommand);
      else if (l == "<Enter C") enter(st, L::kCitadel);
      break;
    case L::kStarDock:
      if (l == "Command ") {
        enter(st, L::kCommand);
      } else if (l == "<Hardwar") {
        enter(st, L::kShop);
      } else if (l == "<Tavern>") {
        enter(st, L::kTavern);
      } else if (l.starts_with("<") && l != "<StarDoc") {
        // Another shop: the panel has no list for it.
        st.game.location = L::kShop;
        st.panel.shop_hatched = true;
        hatch_location_menu(st);
      }
      break;
    case L::kCitadel:
      if (l == "Planet c") enter(st, L::kPlanet);
      else if (l == "Corporat") enter(st, L::kCorporate);
      else if (l == "Computer") enter(st, L::kComputer);
      break;
    case L::kShop:
    case L::kTavern:
      if (l == "<StarDoc") enter(st, L::kStarDock);
      else if (l == "Command ") enter(st, L::kCommand);
      break;
    case L::kUnknown:
      if (l == "Command ") enter(st, L::kCommand);
      else if (l == "Computer") enter(st, L::kComputer);
      else if (l == "Planet c") enter(st, L::kPlanet);
      else if (l == "<StarDoc") enter(st, L::kStarDock);
      else if (l == "Corporat") enter(st, L::kCorporate);
      break;
    default: break;
  }
}

void recognise_line(StatusParts& st, std::string_view line) {
  if (!preselected(line)) return;
  const int y = alert_y(st);
  if (line.starts_with("Ships  ")) {
    show_alert(st, screen::Alert::kShips, y);
    if (sound_on(st)) play_contact_tune(st);
  } else if (line.starts_with("Mines") && line.ends_with("(NOT yours!)")) {
    show_alert(st, screen::Alert::kMines, y);
    if (sound_on(st)) siren(st);
  } else if (line.starts_with("Ports   :")) {
    port_report(st, line, y);
  } else if (line.starts_with("Traders") || line.starts_with("Ferreng") || line.starts_with("Aliens ")) {
    if (st.game.location == L::kCommand) {
      show_alert(st, screen::Alert::kAliens, y);
      if (sound_on(st)) play_contact_tune(st);
    }
  } else if (line.starts_with("Planets")) {
    if (sound_on(st)) planet_chirp(st);
    show_alert(st, screen::Alert::kPlanets, y);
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
    if (sector_in_universe(st, n)) st.game.busted[static_cast<std::size_t>(n)] = 1;
  }
}

}  // namespace orv::status
