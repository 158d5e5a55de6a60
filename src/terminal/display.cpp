#include "terminal/display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "screen/ega.h"
#include "screen/toolkit.h"
#include "status/recogniser.h"
#include "terminal/starlog.h"

namespace orv::terminal {

namespace {

constexpr char kEsc = 27;
constexpr char kBackspace = 8;
constexpr int kColumns = 80;
// Cursor moves and positions from the game are kept within the 25 x 80
// screen the game draws for, whatever the height of the terminal window.
constexpr int kGameRows = 25;
constexpr char kBell = 7;
constexpr char kTab = 9;
// Tab stops every 8 columns, the last one at the right edge.
constexpr int kTabWidth = 8;

// --- escape sequences ---------------------------------------------------

enum class Escape : std::uint8_t {
  kPrintCollected,  // any letter without an entry below
  kUp,
  kDown,
  kRight,
  kLeft,
  kPosition,
  kSaveCursor,
  kRestoreCursor,
  kClearWindow,
  kClearToLineEnd,
  kIgnore,
  kRendition,
};

struct EscapeRow {
  char letter;
  Escape action;
};

// The final letters the terminal acts on.
constexpr EscapeRow kEscapeTable[] = {
    {'A', Escape::kUp},         {'B', Escape::kDown},          {'C', Escape::kRight},
    {'D', Escape::kLeft},       {'H', Escape::kPosition},      {'f', Escape::kPosition},
    {'s', Escape::kSaveCursor}, {'u', Escape::kRestoreCursor}, {'J', Escape::kClearWindow},
    {'K', Escape::kClearToLineEnd}, {'h', Escape::kIgnore},    {'l', Escape::kIgnore},
    {'m', Escape::kRendition},
};

constexpr std::array<Escape, 128> kEscapeByLetter = [] {
  std::array<Escape, 128> by_letter{};
  by_letter.fill(Escape::kPrintCollected);
  for (const EscapeRow& row : kEscapeTable) by_letter[static_cast<unsigned char>(row.letter)] = row.action;
  return by_letter;
}();

// --- set graphic rendition ---------------------------------------------

enum class Rendition : std::uint8_t {
  kIgnore,
  kSetBoth,          // foreground = a, background = b
  kOrForeground,     // foreground |= a
  kClearForeground,  // foreground &= ~a
  kForegroundColour, // colour bits of the foreground = a, bright and blink kept
  kBackground,       // background = a
};

struct RenditionRow {
  int number;
  Rendition effect;
  int a;
  int b;
};

constexpr RenditionRow kRenditionTable[] = {
    {0, Rendition::kSetBoth, 7, 0},
    {1, Rendition::kOrForeground, 8, 0},
    {2, Rendition::kClearForeground, 8, 0},
    {5, Rendition::kOrForeground, 16, 0},
    {7, Rendition::kSetBoth, 0, 7},
    {8, Rendition::kSetBoth, 0, 0},
    {30, Rendition::kForegroundColour, 0, 0},
    {31, Rendition::kForegroundColour, 4, 0},
    {32, Rendition::kForegroundColour, 2, 0},
    {33, Rendition::kForegroundColour, 6, 0},
    {34, Rendition::kForegroundColour, 1, 0},
    {35, Rendition::kForegroundColour, 5, 0},
    {36, Rendition::kForegroundColour, 3, 0},
    {37, Rendition::kForegroundColour, 7, 0},
    {40, Rendition::kBackground, 0, 0},
    {41, Rendition::kBackground, 4, 0},
    {42, Rendition::kBackground, 2, 0},
    {43, Rendition::kBackground, 6, 0},
    {44, Rendition::kBackground, 1, 0},
    {45, Rendition::kBackground, 5, 0},
    {46, Rendition::kBackground, 3, 0},
    {47, Rendition::kBackground, 7, 0},
};

constexpr int kRenditionNumbers = 48;
constexpr std::array<RenditionRow, kRenditionNumbers> kRenditionByNumber = [] {
  std::array<RenditionRow, kRenditionNumbers> by_number{};
  for (int n = 0; n < kRenditionNumbers; ++n) by_number[static_cast<std::size_t>(n)] = {n, Rendition::kIgnore, 0, 0};
  for (const RenditionRow& row : kRenditionTable) by_number[static_cast<std::size_t>(row.number)] = row;
  return by_number;
}();

void apply_rendition(TerminalState& t, int number) {
  if (number < 0 || number >= kRenditionNumbers) return;
  const RenditionRow& row = kRenditionByNumber[static_cast<std::size_t>(number)];
  switch (row.effect) {
    case Rendition::kIgnore: break;
    case Rendition::kSetBoth:
      t.ansi_foreground = row.a;
      t.ansi_background = row.b;
      break;
    case Rendition::kOrForeground: t.ansi_foreground |= row.a; break;
    case Rendition::kClearForeground: t.ansi_foreground &= ~row.a; break;
    case Rendition::kForegroundColour: t.ansi_foreground = (t.ansi_foreground & ~7) | row.a; break;
    case Rendition::kBackground: t.ansi_background = row.a; break;
  }
}

// Numbers separated by ";"; an empty list is the single number 0.
void set_rendition(TerminalState& t, std::string_view parameters) {
  for (;;) {
    apply_rendition(t, screen::parse_int(parameters));
    const std::size_t semicolon = parameters.find(';');
    if (semicolon == std::string_view::npos) return;
    parameters.remove_prefix(semicolon + 1);
    if (parameters.empty()) return;
  }
}

// --- drawing --------------------------------------------------------------

// While a capture runs the terminal draws nothing.
bool drawing(const DisplayParts& st) { return !st.capture.active(); }

// The lowest pixel row that clearing the window fills.
int window_bottom_y(const DisplayParts& st) { return st.status.panel.split() ? 200 : 330; }

void draw_cells(DisplayParts& st, int row, int column, std::string_view text) {
  st.status.ui.ega.draw_text(screen::kReplace, text, 8 * column - 8, 8 * row - 8, st.term.ansi_foreground,
                   st.term.ansi_background, 8);
}

constexpr std::string_view kBlankRow =
    "                                                                                ";
static_assert(kBlankRow.size() == kColumns);

// --- the line buffer ------------------------------------------------------

void append_to_line(TerminalState& t, char ch) {
  if (t.line_buffer.size() < kLineBufferLimit) {
    t.line_buffer.push_back(ch);
  } else {
    ++t.line_dropped;
  }
}

void remove_from_line(TerminalState& t) {
  if (t.line_dropped > 0) {
    --t.line_dropped;
  } else if (!t.line_buffer.empty()) {
    t.line_buffer.pop_back();
  }
}

void empty_line(TerminalState& t) {
  t.line_buffer.clear();
  t.line_dropped = 0;
}

// Console text at the cursor, kept inside the terminal window the way
// received characters are: a character that would land below the window is
// drawn on its last row, so the text never runs over the panel or scrolls
// the whole screen.
void print_in_window(DisplayParts& st, std::string_view text) {
  screen::Ega& e = st.status.ui.ega;
  for (std::size_t i = 0; i < text.size(); ++i) {
    e.locate(std::min(e.cursor_row(), st.status.panel.terminal_rows), e.cursor_column());
    e.print_text(text.substr(i, 1), false);
  }
}

// --- escape actions ---------------------------------------------------------

// A count for A, B, C and D: below 1 counts as 1.
int move_count(std::string_view parameters) { return std::max<int>(screen::parse_int(parameters), 1); }

[[gnu::noinline]] void run_escape(DisplayParts& st, char letter) {
  TerminalState& t = st.term;
  screen::Ega& e = st.status.ui.ega;
  const std::string_view collected = t.collected;
  const std::string_view parameters = collected.empty() ? collected : collected.substr(1);
  const int row = e.cursor_row(), column = e.cursor_column();
  switch (kEscapeByLetter[static_cast<unsigned char>(letter)]) {
    case Escape::kUp: e.locate(std::max(row - move_count(parameters), 1), column); break;
    case Escape::kDown: e.locate(std::min(row + move_count(parameters), kGameRows), column); break;
    case Escape::kRight: e.locate(row, std::min(column + move_count(parameters), kColumns)); break;
    case Escape::kLeft: e.locate(row, std::max(column - move_count(parameters), 1)); break;
    case Escape::kPosition: {
      const int new_row = screen::parse_int(parameters);
      const std::size_t semicolon = parameters.find(';');
      const int new_column =
          semicolon == std::string_view::npos ? 1 : screen::parse_int(parameters.substr(semicolon + 1));
      e.locate(std::clamp(new_row, 1, kGameRows), std::clamp(new_column, 1, kColumns));
      break;
    }
    case Escape::kSaveCursor:
      if (!st.capture.active()) {
        t.saved_row = row;
        t.saved_column = column;
      }
      break;
    case Escape::kRestoreCursor:
      if (t.saved_row > 0) e.locate(t.saved_row, t.saved_column);
      break;
    case Escape::kClearWindow:
      if (drawing(st)) {
        const int bottom = window_bottom_y(st);
        e.fill_rect(0, 0, screen::kWidth - 1, bottom, 0);
        screen::scatter_stars(st.status.ui, screen::kWidth, bottom - 16, 1, 100);
      }
      e.locate(1, 1);
      break;
    case Escape::kClearToLineEnd:
      if (drawing(st)) draw_cells(st, row, column, kBlankRow.substr(static_cast<std::size_t>(column - 1)));
      break;
    case Escape::kIgnore: break;
    case Escape::kRendition: set_rendition(t, parameters); break;
    case Escape::kPrintCollected:
      if (drawing(st)) print_in_window(st, collected);
      break;
  }
}

void collect(DisplayParts& st, char ch) {
  TerminalState& t = st.term;
  const auto code = static_cast<unsigned char>(ch);
  if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) {
    run_escape(st, ch);
    t.collecting = false;
    t.collected.clear();
  } else if (code <= 32 || t.collected.size() > kEscapeLimit) {
    // Broken or overlong: dropped without effect, with this character.
    t.collecting = false;
    t.collected.clear();
  } else {
    t.collected.push_back(ch);
  }
}

// --- lines ---------------------------------------------------------------------

// At the game's computer prompt the game prints lines longer than the
// screen; once the line passes 80 characters its start is taken as a line
// of its own and the window scrolls (twice the first time) to make room.
[[gnu::noinline]] void cut_long_line(DisplayParts& st) {
  TerminalState& t = st.term;
  screen::Ega& e = st.status.ui.ega;
  const int row = e.cursor_row(), column = e.cursor_column();
  write_starlog_line(st.starlog, t.line_buffer);
  add_to_history(st, t.line_buffer);
  if (t.line_listener) t.line_listener(t.line_buffer);
  empty_line(t);
  t.line_buffer.push_back(' ');
  e.scroll_text_rows(1, 1, row, kColumns, 1, false);
  if (!t.extra_scroll_done) {
    e.scroll_text_rows(1, 1, row, kColumns, 1, false);
    t.extra_scroll_done = true;
  }
  e.locate(row - 1, column);
}

void long_line_rule(DisplayParts& st) {
  TerminalState& t = st.term;
  if (st.status.game.location != status::GameLocation::kComputer) {
    t.extra_scroll_done = false;
  } else if (t.line_buffer.size() > 80 && drawing(st)) {
    // (During a capture the line goes whole to the capture, and nothing is
    // drawn.)
    cut_long_line(st);
  }
}

// The window scrolls up by one row, a few stars in the freed last row.
void scroll_window(DisplayParts& st) {
  const int rows = st.status.panel.terminal_rows;
  st.status.ui.ega.scroll_text_rows(1, 1, rows, kColumns, 1, false);
  screen::scatter_stars(st.status.ui, screen::kWidth, 8, 8 * (rows - 1), 5);
}

[[gnu::noinline]] void line_feed(DisplayParts& st) {
  TerminalState& t = st.term;
  screen::Ega& e = st.status.ui.ega;
  if (!st.capture.active()) {
    // The cursor goes to column 1 of the next row; the window scrolls
    // below, never the whole screen.
    const int row = std::min(e.cursor_row() + 1, e.text_rows());
    e.locate(row, 1);
    status::recognise_line(st.status, t.line_buffer);
    // Whatever the recogniser drew, the received text goes on from here.
    e.locate(row, 1);
    write_starlog_line(st.starlog, t.line_buffer);
    add_to_history(st, t.line_buffer);
  } else {
    if (st.capture.mode == CaptureMode::kListing) {
      if (st.capture.file) st.capture.file->write_line(t.line_buffer);
      listing_animation_step(st);
    }
    t.remembered_row = std::min(t.remembered_row, st.status.panel.terminal_rows);
    e.locate(t.remembered_row, t.remembered_column);
  }
  if (t.line_listener) t.line_listener(t.line_buffer);
  t.remembered_row = e.cursor_row();
  t.remembered_column = e.cursor_column();
  if (t.remembered_row > st.status.panel.terminal_rows) {
    scroll_window(st);
    e.locate(st.status.panel.terminal_rows, 1);
    t.remembered_row = st.status.panel.terminal_rows;
    t.remembered_column = 1;
  }
  empty_line(t);
}

// --- the listing animation -------------------------------------------------

int nearest(double v) { return static_cast<int>(std::lround(v)); }
int horizontal_speed(DisplayParts& st) { return nearest(st.status.ui.random() * 5 + 1); }
int vertical_speed(DisplayParts& st) { return nearest(st.status.ui.random() * 5 + 14); }

void draw_triangle(screen::Ega& e, ListingAnimation::Point v, int colour) {
  using A = ListingAnimation;
  e.line(v.x, v.y, A::kFixedLeftX, A::kFixedY, colour);
  e.line(v.x, v.y, A::kFixedRightX, A::kFixedY, colour);
  e.line(A::kFixedLeftX, A::kFixedY, A::kFixedRightX, A::kFixedY, colour);
}

void draw_outline(screen::Ega& e) { e.rect(0, 0, 639, 201, 7); }

// Moves one coordinate by its speed; leaving [0, limit] it is reflected
// back inside and gets a fresh speed pointing inwards.
void bounce(int& position, int& speed, int limit, int fresh_speed) {
  position += speed;
  if (position < 0) {
    position = std::min(-position, limit);
    speed = fresh_speed;
  } else if (position > limit) {
    position = std::max(2 * limit - position, 0);
    speed = -fresh_speed;
  }
}

// To the next tab stop (every 8 columns, at most the last column); the
// cells passed keep what they show. The line keeps the tab itself.
void tab(DisplayParts& st) {
  TerminalState& t = st.term;
  append_to_line(t, kTab);
  if (!drawing(st)) return;
  screen::Ega& e = st.status.ui.ega;
  const int column = std::min((e.cursor_column() - 1) / kTabWidth * kTabWidth + kTabWidth + 1, kColumns);
  t.remembered_row = std::min(e.cursor_row(), st.status.panel.terminal_rows);
  t.remembered_column = column;
  e.locate(t.remembered_row, t.remembered_column);
}

}  // namespace

void listing_animation_step(DisplayParts& st) {
  ListingAnimation& a = st.term.listing;
  screen::Ega& e = st.status.ui.ega;
  if (!a.running) {
    a = ListingAnimation{};
    a.running = true;
    a.vertex = {nearest(st.status.ui.random() * ListingAnimation::kRight), nearest(st.status.ui.random() * ListingAnimation::kBottom)};
    a.velocity = {horizontal_speed(st), vertical_speed(st)};
    if (st.status.ui.random() > 0.5) a.velocity.x = -a.velocity.x;
    if (st.status.ui.random() > 0.5) a.velocity.y = -a.velocity.y;
    draw_outline(e);
  }
  if (++a.steps > 75) {
    a.steps = 0;
    a.colour = nearest(st.status.ui.random() * 13 + 2);
    screen::scatter_stars(st.status.ui, 639, 162, 30, 7);
    draw_outline(e);
  }
  draw_triangle(e, a.vertex, a.colour);
  // The trail keeps the last 20 triangles drawn; the one that falls out of
  // it is erased.
  const ListingAnimation::Point leaving = a.trail[static_cast<std::size_t>(a.oldest)];
  const bool trail_full = a.drawn == ListingAnimation::kTrail;
  a.trail[static_cast<std::size_t>(a.oldest)] = a.vertex;
  a.oldest = (a.oldest + 1) % ListingAnimation::kTrail;
  if (!trail_full) ++a.drawn;
  bounce(a.vertex.x, a.velocity.x, ListingAnimation::kRight, horizontal_speed(st));
  bounce(a.vertex.y, a.velocity.y, ListingAnimation::kBottom, vertical_speed(st));
  if (trail_full) draw_triangle(e, leaving, 0);
}

void process_received(DisplayParts& st, std::string_view text) {
  // A played-back piece that carries a line end (line feed, carriage
  // return) starts after it: that line feed was already acted on.
  if (text.size() > 2) {
    const std::size_t pair = text.find("\n\r");
    if (pair != std::string_view::npos) text.remove_prefix(pair + 1);
  }
  process_received_bytes(st, text);
}

void process_received_bytes(DisplayParts& st, std::string_view text) {
  TerminalState& t = st.term;
  if (st.capture.mode != CaptureMode::kListing) t.listing.running = false;
  for (const char ch : text) {
    if (t.collecting) {
      collect(st, ch);
    } else if (ch == kEsc) {
      t.collecting = true;
      t.collected.clear();
    } else {
      long_line_rule(st);
      if (ch == '\n') {
        line_feed(st);
      } else if (ch == kBell) {
        // The game's attention signal: the standard beep, nothing drawn.
        if (st.status.ui.sound_on()) st.status.ui.plat.beep();
      } else if (ch == kTab) {
        tab(st);
      } else if (ch != '\r') {
        put_terminal_char(st, ch);
        if (!st.capture.active() && t.line_buffer.size() == 8) status::recognise_prompt(st.status, t.line_buffer);
        st.status.ui.ega.locate(t.remembered_row, t.remembered_column);
      }
    }
  }
}

void put_terminal_char(DisplayParts& st, char c) {
  TerminalState& t = st.term;
  screen::Ega& e = st.status.ui.ega;
  int row = e.cursor_row(), column = e.cursor_column();
  if (c != kBackspace) {
    append_to_line(t, c);
    if (!drawing(st)) return;
    // Past the window (after the last row wrapped) the last row is reused.
    row = std::min(row, st.status.panel.terminal_rows);
    draw_cells(st, row, column, std::string_view(&c, 1));
    ++column;
  } else {
    if (column > 1) {
      --column;
      if (drawing(st)) draw_cells(st, row, column, " ");
    }
    remove_from_line(t);
  }
  if (column == kColumns + 1) {
    // The 81st character goes on a new row; at the foot of the window the
    // window scrolls as it does for a line feed there.
    column = 1;
    ++row;
    if (drawing(st) && row > st.status.panel.terminal_rows) {
      scroll_window(st);
      row = st.status.panel.terminal_rows;
    }
  }
  t.remembered_row = row;
  t.remembered_column = column;
}

void show_no_carrier(DisplayParts& st, std::string_view reason) {
  TerminalState& t = st.term;
  if (t.no_carrier_shown) return;
  t.no_carrier_shown = true;
  if (!reason.empty()) screen::draw_message(st.status.ui, reason);
  screen::Ega& e = st.status.ui.ega;
  const int rows = st.status.panel.terminal_rows;
  e.set_text_colour(131);
  // One row below the cursor, but never below the terminal window: at its
  // foot the window scrolls instead of writing over the panel.
  int row = e.cursor_row() + 1;
  if (row > rows) {
    e.scroll_text_rows(1, 1, rows, kColumns, 1, false);
    row = rows;
  }
  e.locate(row, 1);
  e.print_text("NO CARRIER", false);
  // The line is ended: what arrives after the notice starts below it, the
  // window scrolling at its foot so that the notice stays readable.
  if (row == rows) {
    e.scroll_text_rows(1, 1, rows, kColumns, 1, false);
    e.locate(rows, 1);
  } else {
    e.locate(row + 1, 1);
  }
  t.remembered_row = e.cursor_row();
  t.remembered_column = e.cursor_column();
}

void add_to_history(DisplayParts& st, std::string_view line) {
  auto& history = st.term.history;
  if (history.size() < kHistoryLines) {
    history.emplace_back(line);
    return;
  }
  // Reuse the oldest line's storage for the newest.
  std::string recycled = std::move(history.front());
  history.pop_front();
  recycled.assign(line);
  history.push_back(std::move(recycled));
}

}  // namespace orv::terminal
