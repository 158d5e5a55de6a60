// The terminal window: ANSI sequences, drawing, the line buffer, the history,
// the Starlog and the capture modes, checked on the pixels and the state they
// leave behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "terminal/display.h"
#include "app/state.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using terminal::process_received;

const std::string kEsc = "\x1b";

struct Cell {
  int row;
  int column;
  char ch;
  int foreground;
  int background;
};

// A rig without stars, so that every pixel the terminal draws is known.
struct Term {
  Term() { st.settings.space_graphics = false; }
  Rig rig;
  State& st = *rig.st;
};

// Colours every cell of the screen with its own solid colour, none of them
// 0 or 7, so that any pixel the terminal touches shows.
void fill_pattern(screen::Ega& e) {
  for (int row = 1; row <= 43; ++row)
    for (int column = 1; column <= 80; ++column)
      e.fill_rect(8 * column - 8, 8 * row - 8, 8 * column - 1, 8 * row - 1, (row + column) % 5 + 10);
}

// Whether the cell holds exactly the glyph in these colours.
bool cell_is(const screen::Ega& e, int row, int column, char ch, int fg, int bg) {
  const std::uint8_t* g = e.glyph(static_cast<std::uint8_t>(ch));
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 8; ++b)
      if (e.pixel(8 * column - 8 + b, 8 * row - 8 + r) != ((g[r] & (0x80 >> b)) ? fg : bg)) return false;
  return true;
}

bool cell_same(const screen::Ega& a, const screen::Ega& b, int row, int column) {
  for (int y = 8 * row - 8; y < 8 * row; ++y)
    for (int x = 8 * column - 8; x < 8 * column; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

bool screens_equal(const screen::Ega& a, const screen::Ega& b) {
  for (int y = 0; y < screen::kHeight; ++y)
    for (int x = 0; x < screen::kWidth; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// Ways of cutting the received bytes into calls: whole, one character per
// call, and pieces of two (which split every sequence somewhere).
enum class Split { kWhole, kSingle, kPairs };

void feed(State& st, const std::string& text, Split split) {
  switch (split) {
    case Split::kWhole: process_received(st.display_parts, text); break;
    case Split::kSingle:
      for (char c : text) process_received(st.display_parts, std::string_view(&c, 1));
      break;
    case Split::kPairs:
      for (std::size_t i = 0; i < text.size(); i += 2) process_received(st.display_parts, std::string_view(text).substr(i, 2));
      break;
  }
}

// A run of text drawn from (row, column) on in one pair of colours.
std::vector<Cell> text_cells(int row, int column, const std::string& text, int fg = 7, int bg = 0) {
  std::vector<Cell> cells;
  for (char c : text) cells.push_back({row, column++, c, fg, bg});
  return cells;
}

struct AnsiCase {
  const char* name;
  int terminal_rows;
  int start_row;
  int start_column;
  std::string input;
  int row;  // cursor afterwards
  int column;
  std::vector<Cell> cells;  // the only cells that change
  int clear_to_y = -1;      // rows 0..y filled with 0 (a window clear)
  std::string line_buffer;
  int foreground = 7;
  int background = 0;
};

std::vector<AnsiCase> ansi_cases() {
  const std::string row_of_80 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,-./:<=>?";
  std::vector<Cell> wrapped = text_cells(3, 1, row_of_80);
  wrapped.push_back({4, 1, '~', 7, 0});
  std::vector<Cell> erased = text_cells(3, 75, "      ", 7, 1);
  const std::string esc = kEsc;
  return {
      {"clear with 2", 24, 10, 10, esc + "[2J", 1, 1, {}, 200, ""},
      {"clear without parameters, full layout", 40, 30, 10, esc + "[J", 1, 1, {}, 330, ""},
      {"clear then text", 24, 10, 10, esc + "[2JA", 1, 2, {{1, 1, 'A', 7, 0}}, 200, "A"},
      {"bright brown is yellow, m alone resets", 24, 1, 1, esc + "[1;33mX" + esc + "[mY", 1, 3,
       {{1, 1, 'X', 14, 0}, {1, 2, 'Y', 7, 0}}, -1, "XY"},
      {"red on blue", 24, 1, 1, esc + "[44;31mA", 1, 2, {{1, 1, 'A', 4, 1}}, -1, "A", 4, 1},
      {"order of numbers", 24, 1, 1, esc + "[31;1;42mZ", 1, 2, {{1, 1, 'Z', 12, 2}}, -1, "Z", 12, 2},
      {"blink does not show", 24, 1, 1, esc + "[1;5;34mB", 1, 2, {{1, 1, 'B', 9, 0}}, -1, "B", 25, 0},
      {"2 keeps blink, drops bright", 24, 1, 1, esc + "[1;5;36m" + esc + "[2mC", 1, 2, {{1, 1, 'C', 3, 0}},
       -1, "C", 19, 0},
      {"30 keeps bright", 24, 1, 1, esc + "[1;30mD", 1, 2, {{1, 1, 'D', 8, 0}}, -1, "D", 8, 0},
      {"37 sets all colour bits", 24, 1, 1, esc + "[34;37mE", 1, 2, {{1, 1, 'E', 7, 0}}, -1, "E", 7, 0},
      {"reverse", 24, 1, 1, esc + "[1;32m" + esc + "[7mR", 1, 2, {{1, 1, 'R', 0, 7}}, -1, "R", 0, 7},
      {"hidden", 24, 1, 1, esc + "[46m" + esc + "[8mH", 1, 2, {{1, 1, 'H', 0, 0}}, -1, "H", 0, 0},
      {"40 and unknown numbers", 24, 1, 1, esc + "[41m" + esc + "[40;99;-1;3mU", 1, 2, {{1, 1, 'U', 7, 0}}, -1,
       "U"},
      {"empty first number resets", 24, 1, 1, esc + "[33m" + esc + "[;1mV", 1, 2, {{1, 1, 'V', 15, 0}}, -1, "V",
       15, 0},
      {"H within the screen", 24, 1, 1, esc + "[10;85H", 10, 80, {}, -1, ""},
      {"H zero", 24, 9, 9, esc + "[0;0H", 1, 1, {}, -1, ""},
      {"H alone homes", 24, 9, 9, esc + "[H", 1, 1, {}, -1, ""},
      {"H below 25 rows", 24, 1, 1, esc + "[30;90H", 25, 80, {}, -1, ""},
      {"H row only", 24, 1, 9, esc + "[12H", 12, 1, {}, -1, ""},
      {"f like H", 24, 1, 1, esc + "[5;20f", 5, 20, {}, -1, ""},
      {"H negative", 24, 9, 9, esc + "[-3;-9H", 1, 1, {}, -1, ""},
      // Read as 16-bit numbers: 99999999 wraps below 1, 70000 to 4464.
      {"H huge", 24, 9, 9, esc + "[99999999;99999999H", 1, 1, {}, -1, ""},
      {"H large", 24, 9, 9, esc + "[70000;70000H", 25, 80, {}, -1, ""},
      {"B stops at 25", 24, 23, 5, esc + "[5B", 25, 5, {}, -1, ""},
      {"B stops at 25 in the full layout", 40, 23, 5, esc + "[5B", 25, 5, {}, -1, ""},
      {"B below row 25 in the full layout", 40, 30, 5, esc + "[B", 25, 5, {}, -1, ""},
      {"A stops at 1", 24, 3, 5, esc + "[9A", 1, 5, {}, -1, ""},
      {"A zero counts 1", 24, 3, 5, esc + "[0A", 2, 5, {}, -1, ""},
      {"C stops at 80", 24, 1, 75, esc + "[10C", 1, 80, {}, -1, ""},
      {"D stops at 1", 24, 1, 5, esc + "[9D", 1, 1, {}, -1, ""},
      {"D without count", 24, 1, 5, esc + "[D", 1, 4, {}, -1, ""},
      {"save and restore", 24, 1, 1, esc + "[5;6H" + esc + "[s" + esc + "[1;1H" + esc + "[u", 5, 6, {}, -1, ""},
      {"restore with nothing saved", 24, 7, 8, esc + "[u", 7, 8, {}, -1, ""},
      {"K to the end of the row", 24, 3, 75, esc + "[44m" + esc + "[K", 3, 75, erased, -1, "", 7, 1},
      {"K ignores parameters", 24, 3, 75, esc + "[44m" + esc + "[1K", 3, 75, erased, -1, "", 7, 1},
      {"h ignored", 24, 4, 4, esc + "[?7h", 4, 4, {}, -1, ""},
      {"l ignored", 24, 4, 4, esc + "[=7l", 4, 4, {}, -1, ""},
      {"unknown letter prints the collected text", 24, 2, 3, esc + "[Z", 2, 4, {{2, 3, '[', 7, 0}}, -1, ""},
      {"unknown letter with parameters", 24, 2, 3, esc + "[1;2Mx", 2, 8, text_cells(2, 3, "[1;2x"), -1, "x"},
      {"unknown letter text stays in the window", 24, 24, 78, esc + "[1234567Z", 24, 6, [] {
         auto c = text_cells(24, 78, "[12");
         for (const Cell& x : text_cells(24, 1, "34567")) c.push_back(x);
         return c;
       }(), -1, ""},
      {"ESC and a letter", 24, 2, 3, esc + "D", 2, 2, {}, -1, ""},
      {"61 collected characters still act", 24, 1, 1, esc + "[" + std::string(59, '0') + "1mX", 1, 2,
       {{1, 1, 'X', 15, 0}}, -1, "X", 15, 0},
      {"one more abandons the sequence and its character", 24, 1, 1, esc + "[" + std::string(60, '0') + "1mX", 1,
       3, text_cells(1, 1, "mX"), -1, "mX"},
      {"a blank abandons the sequence", 24, 1, 1, esc + "[1 mX", 1, 3, text_cells(1, 1, "mX"), -1, "mX"},
      {"a control character abandons the sequence", 24, 1, 1, esc + "[1\x01mX", 1, 3, text_cells(1, 1, "mX"), -1,
       "mX"},
      {"a second ESC abandons the first", 24, 1, 1, esc + esc + "[1m", 1, 4, text_cells(1, 1, "[1m"), -1, "[1m"},
      {"backspace at column 1 draws nothing", 24, 1, 1, "AB" + esc + "[5;1H\b", 5, 1, text_cells(1, 1, "AB"), -1,
       "A"},
      {"backspace blanks the cell before", 24, 1, 1, esc + "[44mABC\b", 1, 3,
       {{1, 1, 'A', 7, 1}, {1, 2, 'B', 7, 1}, {1, 3, ' ', 7, 1}}, -1, "AB", 7, 1},
      {"81st character on the next row", 24, 3, 1, row_of_80 + "~", 4, 2, wrapped, -1, row_of_80 + "~"},
      {"carriage return is ignored", 24, 1, 1, "AB\rC", 1, 4, text_cells(1, 1, "ABC"), -1, "ABC"},
      {"line feed goes to column 1", 24, 1, 5, "AB\r\nCD", 2, 3, [] {
         auto c = text_cells(1, 5, "AB");
         for (const Cell& x : text_cells(2, 1, "CD")) c.push_back(x);
         return c;
       }(), -1, "CD"},
      {"NUL is a character", 24, 1, 1, std::string("A\0B", 3), 1, 4, text_cells(1, 1, std::string("A\0B", 3)), -1,
       std::string("A\0B", 3)},
  };
}

TEST(Ansi, SequencesDrawAndMoveAsGivenHoweverTheyAreSplit) {
  for (const AnsiCase& c : ansi_cases()) {
    for (Split split : {Split::kWhole, Split::kSingle, Split::kPairs}) {
      SCOPED_TRACE(std::string(c.name) + " / split " + std::to_string(static_cast<int>(split)));
      Term t;
      t.st.panel.terminal_rows = c.terminal_rows;
      fill_pattern(t.st.ega);
      t.st.ega.locate(c.start_row, c.start_column);
      const screen::Ega before = t.st.ega;
      feed(t.st, c.input, split);
      EXPECT_EQ(t.st.ega.cursor_row(), c.row);
      EXPECT_EQ(t.st.ega.cursor_column(), c.column);
      EXPECT_EQ(t.st.term.line_buffer, c.line_buffer);
      EXPECT_EQ(t.st.term.ansi_foreground, c.foreground);
      EXPECT_EQ(t.st.term.ansi_background, c.background);
      EXPECT_FALSE(t.st.term.collecting);
      std::map<std::pair<int, int>, Cell> expected;
      for (const Cell& cell : c.cells) expected[{cell.row, cell.column}] = cell;
      int wrong = 0;
      for (int row = 1; row <= 43; ++row) {
        for (int column = 1; column <= 80; ++column) {
          const auto it = expected.find({row, column});
          bool ok = true;
          if (it != expected.end()) {
            ok = cell_is(t.st.ega, row, column, it->second.ch, it->second.foreground, it->second.background);
          } else {
            for (int y = 8 * row - 8; y < 8 * row; ++y)
              for (int x = 8 * column - 8; x < 8 * column; ++x)
                ok = ok && t.st.ega.pixel(x, y) == (y <= c.clear_to_y ? 0 : before.pixel(x, y));
          }
          if (!ok && wrong++ < 3) ADD_FAILURE() << "cell " << row << "," << column;
        }
      }
      if (c.clear_to_y >= 0) {
        // The clear ends at the given pixel row, inside a text row.
        EXPECT_EQ(t.st.ega.pixel(639, c.clear_to_y), 0);
        EXPECT_EQ(t.st.ega.pixel(639, c.clear_to_y + 1), before.pixel(639, c.clear_to_y + 1));
      }
    }
  }
}

TEST(Ansi, ClearScattersStarsInTheWindow) {
  Term t;
  t.st.settings.space_graphics = true;
  fill_pattern(t.st.ega);
  process_received(t.st.display_parts, kEsc + "[2J");
  int stars = 0;
  for (int y = 0; y < screen::kHeight; ++y)
    for (int x = 0; x < screen::kWidth; ++x)
      if (y <= 200 && t.st.ega.pixel(x, y) != 0) {
        ++stars;
        EXPECT_GE(y, 1);
        EXPECT_LE(y, 184);
      }
  EXPECT_GT(stars, 0);
  EXPECT_LE(stars, 100);
}

// The 81st character on the last row of the window goes on a new row: the
// window scrolls as for a line feed at its foot, nothing is overwritten.
TEST(Lines, WrapOnTheLastRowScrollsTheWindow) {
  const std::string row_of_80 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,-./:<=>?";
  for (int rows : {24, 40}) {
    SCOPED_TRACE(rows);
    Term t;
    t.st.panel.terminal_rows = rows;
    fill_pattern(t.st.ega);
    const screen::Ega before = t.st.ega;
    t.st.ega.locate(rows, 1);
    process_received(t.st.display_parts, row_of_80 + "~!");
    for (int c = 1; c <= 80; ++c)
      EXPECT_TRUE(cell_is(t.st.ega, rows - 1, c, row_of_80[static_cast<std::size_t>(c - 1)], 7, 0)) << c;
    EXPECT_TRUE(cell_is(t.st.ega, rows, 1, '~', 7, 0));
    EXPECT_TRUE(cell_is(t.st.ega, rows, 2, '!', 7, 0));
    EXPECT_TRUE(cell_is(t.st.ega, rows, 3, ' ', 0, 0));  // the freed row is black
    EXPECT_TRUE(cell_same(t.st.ega, before, rows + 1, 1));  // below the window nothing moved
    EXPECT_EQ(t.st.ega.cursor_row(), rows);
    EXPECT_EQ(t.st.ega.cursor_column(), 3);
    EXPECT_EQ(t.st.term.line_buffer, row_of_80 + "~!");
  }
}

// A tab goes to the next multiple-of-8 column (the last column at most),
// keeping what the cells passed show; a bell beeps when sound is on and
// draws nothing. Neither is drawn as a glyph.
TEST(Lines, TabMovesToTheNextStopAndBellBeeps) {
  struct Case {
    int from;
    int to;
  } cases[] = {{1, 9}, {8, 9}, {9, 17}, {72, 73}, {73, 80}, {79, 80}, {80, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Term t;
    fill_pattern(t.st.ega);
    const screen::Ega before = t.st.ega;
    t.st.ega.locate(5, c.from);
    process_received(t.st.display_parts, "\t");
    EXPECT_EQ(t.st.ega.cursor_row(), 5);
    EXPECT_EQ(t.st.ega.cursor_column(), c.to);
    for (int col = 1; col <= 80; ++col) EXPECT_TRUE(cell_same(t.st.ega, before, 5, col)) << col;
  }
  for (bool sound : {true, false}) {
    Term t;
    t.st.settings.sound = sound;
    fill_pattern(t.st.ega);
    const screen::Ega before = t.st.ega;
    t.st.ega.locate(2, 4);
    process_received(t.st.display_parts, "\a");
    EXPECT_EQ(t.st.plat.played().empty(), !sound);
    EXPECT_TRUE(cell_same(t.st.ega, before, 2, 4));
    EXPECT_EQ(t.st.ega.cursor_column(), 4);
    EXPECT_EQ(t.st.term.line_buffer, "");
  }
  Term t;
  process_received(t.st.display_parts, "a\tb\r\n");
  EXPECT_EQ(t.st.term.history.back(), "a\tb");
}

TEST(Lines, LineFeedOnTheLastRowScrollsOnlyTheWindow) {
  for (int rows : {24, 40}) {
    SCOPED_TRACE(rows);
    Term t;
    t.st.panel.terminal_rows = rows;
    fill_pattern(t.st.ega);
    const screen::Ega before = t.st.ega;
    t.st.ega.locate(rows, 1);
    process_received(t.st.display_parts, "M\r\nN");
    EXPECT_TRUE(cell_is(t.st.ega, rows - 1, 1, 'M', 7, 0));
    EXPECT_TRUE(cell_is(t.st.ega, rows, 1, 'N', 7, 0));
    EXPECT_TRUE(cell_is(t.st.ega, rows, 2, ' ', 0, 0));  // the freed row is black
    EXPECT_TRUE(cell_same(t.st.ega, before, rows + 1, 1));
    EXPECT_TRUE(cell_same(t.st.ega, before, rows + 1, 80));
    // Row 2 moved to row 1.
    EXPECT_TRUE(cell_same(t.st.ega, [&] {
      screen::Ega moved = before;
      moved.scroll_text_rows(1, 1, rows, 80, 1, false);
      return moved;
    }(), 1, 7));
    EXPECT_EQ(t.st.ega.cursor_row(), rows);
    EXPECT_EQ(t.st.ega.cursor_column(), 2);
  }
}

TEST(Lines, HistoryKeepsTheLast100CompletedLines) {
  Term t;
  for (int i = 0; i < 105; ++i) process_received(t.st.display_parts, "line " + std::to_string(i) + "\r\n");
  ASSERT_EQ(t.st.term.history.size(), 100u);
  EXPECT_EQ(t.st.term.history.front(), "line 5");
  EXPECT_EQ(t.st.term.history.back(), "line 104");
  EXPECT_TRUE(t.st.term.line_buffer.empty());
}

TEST(Lines, StarlogGetsThePlainLinesWhileOn) {
  Term t;
  t.st.starlog.on = true;
  t.st.starlog.file = t.st.plat.dos().create("TEST.LOG");
  process_received(t.st.display_parts, "AB" + kEsc + "[1;33mC\bD\r\n");
  process_received(t.st.display_parts, "second\r\n");
  t.st.starlog.on = false;
  process_received(t.st.display_parts, "not logged\r\n");
  t.st.starlog.file.reset();
  EXPECT_EQ(t.rig.dir.read("TEST.LOG"), "ABD\r\nsecond\r\n");
  EXPECT_EQ(t.st.term.history, (std::deque<std::string>{"ABD", "second", "not logged"}));
}

TEST(Lines, PlayedBackPieceStartsAfterItsLineEnd) {
  Term t;
  process_received(t.st.display_parts, "XY\n\rCD");
  EXPECT_TRUE(cell_is(t.st.ega, 1, 1, 'C', 7, 0));
  EXPECT_TRUE(cell_is(t.st.ega, 1, 2, 'D', 7, 0));
  EXPECT_TRUE(t.st.term.history.empty());
  EXPECT_EQ(t.st.term.line_buffer, "CD");
  // Two characters are taken as they are.
  process_received(t.st.display_parts, "\n\r");
  EXPECT_EQ(t.st.term.history, (std::deque<std::string>{"CD"}));
  EXPECT_EQ(t.st.ega.cursor_row(), 2);
  EXPECT_EQ(t.st.ega.cursor_column(), 1);
}

TEST(Lines, EndlessLineKeepsABoundedBufferAndBackspacesStayInStep) {
  Term t;
  const std::string chunk(4096, 'x');
  for (int i = 0; i < 256; ++i) process_received(t.st.display_parts, chunk);  // a megabyte, no line feed
  EXPECT_EQ(t.st.term.line_buffer.size(), terminal::kLineBufferLimit);
  EXPECT_GE(t.st.ega.cursor_row(), 1);
  EXPECT_LE(t.st.ega.cursor_row(), t.st.panel.terminal_rows + 1);
  // Backspaces take back the characters that were not kept first.
  Term u;
  process_received(u.st.display_parts, std::string(terminal::kLineBufferLimit, 'a') + "bcdefghij");
  process_received(u.st.display_parts, std::string(11, '\b'));
  EXPECT_EQ(u.st.term.line_buffer, std::string(terminal::kLineBufferLimit - 2, 'a'));
  process_received(u.st.display_parts, "\n");
  EXPECT_EQ(u.st.term.history.back().size(), terminal::kLineBufferLimit - 2);
  EXPECT_TRUE(u.st.term.line_buffer.empty());
}

// The row at which the marker glyph 'Q' in column 1 now is, 0 if gone.
int marker_row(const screen::Ega& e) {
  for (int row = 1; row <= 24; ++row)
    if (cell_is(e, row, 1, 'Q', 7, 0)) return row;
  return 0;
}

TEST(Lines, LongLineAtTheComputerPromptScrollsTwiceThenOnce) {
  Term t;
  process_received(t.st.display_parts, kEsc + "[5;1HQ\r\n" + kEsc + "[10;1H");
  t.st.game.location = static_cast<orv::status::GameLocation>(2);
  process_received(t.st.display_parts, std::string(81, 'a'));
  EXPECT_EQ(marker_row(t.st.ega), 5);  // 81 characters are still one line
  process_received(t.st.display_parts, "b");
  EXPECT_EQ(marker_row(t.st.ega), 3);
  EXPECT_EQ(t.st.term.history.back(), std::string(81, 'a'));
  EXPECT_EQ(t.st.term.line_buffer, " b");
  EXPECT_EQ(t.st.ega.cursor_row(), 10);
  EXPECT_EQ(t.st.ega.cursor_column(), 3);
  process_received(t.st.display_parts, std::string(79, 'c') + "d");
  EXPECT_EQ(marker_row(t.st.ega), 2);  // once more: the extra scroll is done
  EXPECT_EQ(t.st.term.history.back(), " b" + std::string(79, 'c'));
  EXPECT_EQ(t.st.term.line_buffer, " d");
  // Away from the prompt the flag clears, and lines are not cut.
  t.st.game.location = static_cast<orv::status::GameLocation>(1);
  process_received(t.st.display_parts, "\r\n" + std::string(200, 'e'));
  EXPECT_EQ(t.st.term.line_buffer, std::string(200, 'e'));
  EXPECT_TRUE(t.st.term.extra_scroll_done == false);
}

TEST(Lines, LongLineIsNotCutDuringACapture) {
  Term t;
  t.st.game.location = static_cast<orv::status::GameLocation>(2);
  t.st.capture.mode = static_cast<orv::terminal::CaptureMode>(6);
  const screen::Ega before = t.st.ega;
  process_received(t.st.display_parts, std::string(200, 'p'));
  EXPECT_EQ(t.st.term.line_buffer, std::string(200, 'p'));
  EXPECT_TRUE(screens_equal(t.st.ega, before));
}

TEST(Capture, NothingIsDrawnAndOnlyListingModeWritesTheCaptureFile) {
  const std::string input =
      "HELLO\r\n" + kEsc + "[2J" + kEsc + "[1;31m" + kEsc + "[K" + kEsc + "[Zxy\b\r\nWORLD\r\n" + kEsc + "[s";
  for (int mode : {12, 6}) {
    SCOPED_TRACE(mode);
    Term t;
    t.st.capture.mode = static_cast<orv::terminal::CaptureMode>(mode);
    t.st.capture.file = t.st.plat.dos().create("CAPTURE.SCT");
    fill_pattern(t.st.ega);
    // A twin that receives only the line feeds shows what the animation
    // alone draws (same random numbers).
    Term twin;
    twin.st.capture.mode = static_cast<orv::terminal::CaptureMode>(mode);
    fill_pattern(twin.st.ega);
    process_received(t.st.display_parts, input);
    process_received(twin.st.display_parts, "\n\n\n");
    EXPECT_TRUE(screens_equal(t.st.ega, twin.st.ega));
    t.st.capture.file.reset();
    EXPECT_EQ(t.rig.dir.read("CAPTURE.SCT"), mode == 12 ? "HELLO\r\nx\r\nWORLD\r\n" : "");
    EXPECT_TRUE(t.st.term.history.empty());
    EXPECT_TRUE(t.st.term.line_buffer.empty());
    EXPECT_EQ(t.st.term.saved_row, 0);
    EXPECT_EQ(t.st.term.ansi_foreground, 12);  // colours still follow
    if (mode == 12) {
      EXPECT_EQ(t.st.ega.pixel(0, 0), 7);  // the figure's outline
      EXPECT_EQ(t.st.ega.pixel(639, 201), 7);
    } else {
      screen::Ega untouched;
      fill_pattern(untouched);
      EXPECT_TRUE(screens_equal(t.st.ega, untouched));
    }
  }
}

TEST(Capture, ListingFigureKeepsATrailOf20InsideItsArea) {
  Term t;
  t.st.capture.mode = static_cast<orv::terminal::CaptureMode>(12);
  std::set<int> colours;
  for (int step = 1; step <= 400; ++step) {
    process_received(t.st.display_parts, "\n");
    const auto& a = t.st.term.listing;
    ASSERT_GE(a.vertex.x, 0);
    ASSERT_LE(a.vertex.x, 639);
    ASSERT_GE(a.vertex.y, 0);
    ASSERT_LE(a.vertex.y, 200);
    ASSERT_GE(std::abs(a.velocity.x), 1);
    ASSERT_LE(std::abs(a.velocity.x), 6);
    ASSERT_GE(std::abs(a.velocity.y), 14);
    ASSERT_LE(std::abs(a.velocity.y), 19);
    ASSERT_EQ(a.drawn, std::min(step, 20));
    colours.insert(a.colour);
    if (step < 76) {
      ASSERT_EQ(a.colour, 14);
    }
  }
  for (int c : colours) {
    EXPECT_GE(c, 2);
    EXPECT_LE(c, 15);
  }
  EXPECT_GE(colours.size(), 2u);  // new colours every 76 steps
  // Every lit pixel inside the outline belongs to one of the last 20
  // triangles: older ones were erased.
  screen::Ega trail;
  for (const auto& p : t.st.term.listing.trail) {
    trail.line(p.x, p.y, 260, 200, 1);
    trail.line(p.x, p.y, 380, 200, 1);
  }
  trail.line(260, 200, 380, 200, 1);
  int stray = 0;
  for (int y = 1; y <= 200; ++y)
    for (int x = 1; x <= 638; ++x)
      if (t.st.ega.pixel(x, y) != 0 && trail.pixel(x, y) == 0) ++stray;
  EXPECT_EQ(stray, 0);
  // Leaving the listing mode and coming back starts a fresh figure.
  t.st.capture.mode = static_cast<orv::terminal::CaptureMode>(0);
  process_received(t.st.display_parts, "");
  t.st.capture.mode = static_cast<orv::terminal::CaptureMode>(12);
  process_received(t.st.display_parts, "\n");
  EXPECT_EQ(t.st.term.listing.drawn, 1);
}

// --- the recogniser behind the terminal -------------------------------------

struct PromptCase {
  const char* name;
  int location;  // before
  int capture_mode;
  std::string input;
  int expected;  // location afterwards
};

TEST(Recogniser, LineStartIsLookedAtWhenTheLineHoldsExactly8Characters) {
  const std::string esc = kEsc;
  const std::vector<PromptCase> cases = {
      {"the 8th character", 0, 0, "Command ", 1},
      {"colour changes are not characters", 0, 0, esc + "[1;36mComm" + esc + "[0mand ", 1},
      {"carriage returns are not characters", 0, 0, "Comm\rand ", 1},
      {"a fresh line after a line feed", 0, 0, "Sector\r\nCommand ", 1},
      {"8 again after a backspace", 0, 0, "CommandX\b ", 1},
      {"the start of the line, not its end", 0, 0, "xCommand ", 0},
      // At the StarDock any other text starting with "<" is a shop: a look
      // at fewer than 8 characters would take "<StarDo" for one.
      {"not at 7", 4, 0, "<StarDo", 4},
      {"not at 7, nor at the line feed", 4, 0, "<StarDo\r\n", 4},
      {"another shop at 8", 4, 0, "<Shipyar", 7},
      {"one line start after another", 0, 0, "Computer command\r\nCommand [TL=00:00:00]\r\nPlanet #3 in sector 5", 3},
      {"not during a listing capture", 0, 12, "Command ", 0},
      {"not during a path capture", 0, 6, "Command ", 0},
  };
  for (const PromptCase& c : cases) {
    for (Split split : {Split::kWhole, Split::kSingle}) {
      SCOPED_TRACE(c.name);
      Term t;
      t.st.game.location = static_cast<orv::status::GameLocation>(c.location);
      t.st.capture.mode = static_cast<orv::terminal::CaptureMode>(c.capture_mode);
      feed(t.st, c.input, split);
      EXPECT_EQ(orv::status::location_number(t.st.game.location), c.expected);
    }
  }
}

TEST(Recogniser, LineStartIsNotLookedAtAgainPast8Characters) {
  // "Warps to" follows the newest sector display in the history: which one
  // it found shows when the line start was looked at.
  Term t;
  t.st.game.location = static_cast<orv::status::GameLocation>(1);
  process_received(t.st.display_parts, "Warps to");
  EXPECT_EQ(t.st.macro_var[18], "");  // looked at, but no sector display yet
  terminal::add_to_history(t.st.display_parts, "Sector  : 1234 in The Sphere");
  process_received(t.st.display_parts, "X");
  EXPECT_EQ(t.st.macro_var[18], "");  // 9 characters: not looked at
  process_received(t.st.display_parts, "Y");
  EXPECT_EQ(t.st.macro_var[18], "");
  process_received(t.st.display_parts, "\b\b");  // back to 8
  EXPECT_EQ(t.st.macro_var[18], "1234");
  EXPECT_EQ(t.st.macro_var[15], " > 1234");
}

TEST(Recogniser, EveryLineFeedHandsOverTheLineAsReceived) {
  Term t;
  t.st.game.busted.assign(1001, 0);
  // Colour changes and backspaces are gone from the line the recogniser
  // sees; each line is looked at before the next one arrives.
  process_received(t.st.display_parts, "Sector  : 512 in uno\r\n" + kEsc + "[35mPorts   " + kEsc +
                             "[1;33m: Trade, Class 3 (BBS)\r\nThe port X\bGuards seize you!\r\nSector  : 77 in "
                             "dos\r\nPorts   : Trade, Class 5 (SBS)\r\n");
  EXPECT_EQ(t.st.game.busted[512], 1);
  EXPECT_EQ(t.st.macro_var[19], "Class 5");
  EXPECT_EQ(t.st.macro_var[18], "  77");
  EXPECT_EQ(t.st.macro_var[15], " 512 >   77");
}

TEST(Recogniser, AlertSitsBesideTheLineJustCompleted) {
  // The line is looked at after its line feed was printed: the alert's
  // position follows the row below the line.
  Term t;
  t.st.ega.locate(10, 1);
  process_received(t.st.display_parts, "Ships   : Merchant Cruiser\r\n");
  const int top = 8 * 11 - 28 - 2;
  EXPECT_EQ(t.st.ega.pixel(514, top), 15);
  EXPECT_EQ(t.st.ega.pixel(514, top - 1), 0);
}

TEST(Recogniser, TextGoesOnBelowTheLineWhateverTheRecogniserPrinted) {
  // A port report in a sector where the player was busted prints its mark
  // beside the line; the next received text still starts the row below.
  Term t;
  t.st.game.busted.assign(1001, 0);
  t.st.game.busted[512] = 1;
  t.st.ega.locate(10, 1);
  process_received(t.st.display_parts, "Sector  : 512 in uno\r\nPorts   : Trade, Class 3 (BBS)\r\nN");
  EXPECT_TRUE(cell_is(t.st.ega, 12, 1, 'N', 7, 0));
  EXPECT_EQ(t.st.ega.cursor_row(), 12);
  EXPECT_EQ(t.st.ega.cursor_column(), 2);
  EXPECT_EQ(t.st.term.remembered_row, 12);
}

TEST(Recogniser, NoLineIsLookedAtDuringACapture) {
  for (int mode : {12, 6}) {
    SCOPED_TRACE(mode);
    Term t;
    t.st.game.busted.assign(1001, 0);
    t.st.macro_var[18] = " 512";
    t.st.capture.mode = static_cast<orv::terminal::CaptureMode>(mode);
    process_received(t.st.display_parts, "The port Guards seize you!\r\nPorts   : Trade, Class 3 (BBS)\r\n");
    EXPECT_EQ(t.st.game.busted[512], 0);
    EXPECT_EQ(t.st.macro_var[19], "");
  }
}

}  // namespace
}  // namespace orv::test
