// The screen's primitives: the results other code relies on, checked at
// the pixels they fix.
#include <gtest/gtest.h>

#include "screen/ega.h"

namespace orv::screen {
namespace {

TEST(ParseInt, ReadsLikeTheGameNumbersAreRead) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"123abc", 123}, {"  -42", -42}, {"-", 0},      {"letters", 0}, {"", 0},
      {"   ", 0},      {"70000", 4464}, {"\t\r 17", 17}, {"+5", 0},     {"--3", 0},
      {"32767", 32767}, {"32768", -32768}, {"-0", 0},   {"12 34", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_int(c.text), c.value) << '"' << c.text << '"';
}

// Fills the top rows with a pattern so that untouched pixels are visible.
void fill_pattern(Ega& e) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) e.plot_pixel(kReplace, (x + y) % 5 + 9, x, y);
}

TEST(DrawText, AtAnyXTouchesOnlyTheCellsPixels) {
  Ega e;
  fill_pattern(e);
  Ega before = e;
  const int end = e.draw_text(kReplace, "AB", 3, 0, 15, 1, 8);
  EXPECT_EQ(end, 19);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool inside = x >= 3 && x <= 18 && y < 8;
      if (!inside) {
        EXPECT_EQ(e.pixel(x, y), before.pixel(x, y)) << x << "," << y;
      } else {
        EXPECT_TRUE(e.pixel(x, y) == 15 || e.pixel(x, y) == 1) << x << "," << y;
      }
    }
  }
  // The cells hold exactly the glyphs.
  for (int i = 0; i < 2; ++i) {
    const std::uint8_t* g = e.glyph(static_cast<std::uint8_t>("AB"[i]));
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b)
        EXPECT_EQ(e.pixel(3 + 8 * i + b, r), (g[r] & (0x80 >> b)) ? 15 : 1);
  }
}

TEST(DrawText, RasterOpsCombineBothColoursWithTheScreen) {
  const struct {
    int mode;
    int (*op)(int old, int colour);
  } modes[] = {
      {kReplace, [](int, int c) { return c; }},
      {kAnd, [](int o, int c) { return o & c; }},
      {kOr, [](int o, int c) { return o | c; }},
      {kXor, [](int o, int c) { return o ^ c; }},
  };
  for (const auto& m : modes) {
    Ega e;
    fill_pattern(e);
    const Ega before = e;
    // Foreground 12 and background 5 differ in every plane pairing.
    EXPECT_EQ(e.draw_text(m.mode, "Mq", 5, 3, 12, 5, 8), 21);
    for (int i = 0; i < 2; ++i) {
      const std::uint8_t* g = e.glyph(static_cast<std::uint8_t>("Mq"[i]));
      for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b) {
          const int x = 5 + 8 * i + b, y = 3 + r;
          const int colour = (g[r] & (0x80 >> b)) ? 12 : 5;
          ASSERT_EQ(e.pixel(x, y), m.op(before.pixel(x, y), colour)) << m.mode << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(e.pixel(4, 3), before.pixel(4, 3)) << m.mode;
    EXPECT_EQ(e.pixel(21, 3), before.pixel(21, 3)) << m.mode;
  }
}

TEST(DrawText, AdvanceSevenOverlapsAndTheLastCharacterIsWhole) {
  Ega e;
  EXPECT_EQ(e.draw_text(kReplace, "HHH", 0, 0, 14, 0, 7), 21);
  const std::uint8_t* g = e.glyph('H');
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 8; ++b) EXPECT_EQ(e.pixel(14 + b, r), (g[r] & (0x80 >> b)) ? 14 : 0);
}

TEST(DrawText, ColoursUseTheLowFourBitsAndEmptyTextDrawsNothing) {
  Ega e;
  e.draw_text(kReplace, std::string(1, '\xDB'), 0, 0, 23, 20, 8);  // a full block
  EXPECT_EQ(e.pixel(0, 0), 7);
  Ega f;
  EXPECT_EQ(f.draw_text(kReplace, "", 100, 100, 15, 4, 8), 100);
  EXPECT_EQ(f.pixel(100, 100), 0);
}

TEST(DrawText, ControlCodesAreGlyphsAndTheScreenEdgeClips) {
  Ega e;
  e.draw_text(kReplace, std::string("\x01\n\r", 3), 0, 0, 15, 0, 8);
  EXPECT_EQ(e.save_block(0, 0, 7, 7).bytes, [] {
    Ega g;
    g.draw_text(kReplace, "\x01", 0, 0, 15, 0, 8);
    return g.save_block(0, 0, 7, 7).bytes;
  }());
  // Half a cell past the right edge and below the foot: no crash, nothing wraps.
  e.draw_text(kReplace, "WW", 636, 346, 15, 15, 8);
  EXPECT_EQ(e.pixel(0, 347), 0);
  EXPECT_EQ(e.pixel(639, 349), 15);
}

TEST(ScreenBlock, SaveThenPutRoundTripsInEveryMode) {
  Ega e;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) e.plot_pixel(kReplace, (x * 7 + y * 3) % 16, x + 5, y + 5);
  const ScreenBlock b = e.save_block(5, 5, 27, 21);  // 23 wide: not a byte multiple
  ASSERT_TRUE(b.valid());
  EXPECT_EQ(b.width(), 23);
  EXPECT_EQ(b.height(), 17);
  EXPECT_EQ(b.bytes.size(), 4u + 17u * 4u * 3u);
  const int under = 0b1010;
  const struct {
    PutMode how;
    int (*expect)(int src, int dst);
  } modes[] = {
      {PutMode::kCopy, [](int s, int) { return s; }},
      {PutMode::kXor, [](int s, int d) { return s ^ d; }},
      {PutMode::kAnd, [](int s, int d) { return s & d; }},
      {PutMode::kOr, [](int s, int d) { return s | d; }},
      {PutMode::kInvertedCopy, [](int s, int) { return ~s & 15; }},
  };
  for (const auto& m : modes) {
    Ega f;
    f.fill_rect(300, 100, 340, 140, under);
    f.put_block(310, 110, b, m.how);
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 23; ++x)
        ASSERT_EQ(f.pixel(310 + x, 110 + y), m.expect(e.pixel(5 + x, 5 + y), under))
            << static_cast<int>(m.how) << " at " << x << "," << y;
    EXPECT_EQ(f.pixel(309, 110), under);
    EXPECT_EQ(f.pixel(333, 110), under);
  }
}

TEST(ScreenBlock, PlaneLayoutIsTheAdaptersOne) {
  Ega e;
  e.plot_pixel(kReplace, 0b0101, 1, 0);  // planes 0 and 2
  const ScreenBlock b = e.save_block(0, 0, 8, 0);  // 9 wide: two bytes per plane
  const std::vector<std::uint8_t> want = {9, 0, 1, 0, 0x40, 0, 0, 0, 0x40, 0, 0, 0};
  EXPECT_EQ(b.bytes, want);
  EXPECT_EQ(pixel_address(13, 2).offset, 161);
  EXPECT_EQ(pixel_address(13, 2).bit, 2);
}

TEST(ConsoleText, XorColoursDrawAndUndrawAndTheCursorMoves) {
  Ega e;
  e.fill_rect(0, 0, 639, 15, 9);
  e.locate(1, 1);
  e.set_text_colour(128 + 3);
  e.print_text("Hi", false);
  EXPECT_EQ(e.cursor_row(), 1);
  EXPECT_EQ(e.cursor_column(), 3);
  const std::uint8_t* g = e.glyph('H');
  for (int b = 0; b < 8; ++b) EXPECT_EQ(e.pixel(b, 0), (g[0] & (0x80 >> b)) ? (9 ^ 3) : 9);
  e.locate(1, 1);
  e.print_text("Hi", true);
  EXPECT_EQ(e.cursor_row(), 2);
  EXPECT_EQ(e.cursor_column(), 1);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 8; ++y) ASSERT_EQ(e.pixel(x, y), 9);
}

TEST(ConsoleText, PlainColoursPaintTheCellOnBlackAndLineFeedsEndLines) {
  Ega e;
  e.fill_rect(0, 0, 639, 15, 4);
  e.locate(1, 80);
  e.set_text_colour(14);
  e.print_text("a\nb", false);
  EXPECT_EQ(e.cursor_row(), 3);
  EXPECT_EQ(e.cursor_column(), 2);
  EXPECT_EQ(e.pixel(632, 7), 0);  // the cell's background is black
}

TEST(ScrollTextRows, MovesOnlyTheBlockAndFillsFreedRows) {
  Ega e;
  for (int r = 1; r <= 5; ++r) e.draw_text(kReplace, std::string(80, '\xDB'), 0, 8 * (r - 1), r, 0, 8);
  Ega up = e;
  up.scroll_text_rows(2, 3, 4, 5, 1, false);
  EXPECT_EQ(up.pixel(16, 8), 3);   // row 2 got row 3
  EXPECT_EQ(up.pixel(16, 16), 4);  // row 3 got row 4
  EXPECT_EQ(up.pixel(16, 24), 0);  // row 4 freed
  EXPECT_EQ(up.pixel(8, 8), 2);    // column 2 is outside the block
  EXPECT_EQ(up.pixel(40, 8), 2);   // column 6 is outside the block
  EXPECT_EQ(up.pixel(16, 32), 5);  // row 5 is outside the block
  Ega down = e;
  down.scroll_text_rows(1, 1, 3, 80, -2, true);
  EXPECT_EQ(down.pixel(0, 0), 7);
  EXPECT_EQ(down.pixel(0, 8), 7);
  EXPECT_EQ(down.pixel(0, 16), 1);
  EXPECT_EQ(down.pixel(0, 24), 4);
}

TEST(Shapes, CirclesAreAspectCorrectedAndFillsStopAtTheBorder) {
  Ega e;
  e.circle(320, 175, 40, 15);
  // Horizontal radius 40; vertical radius 40 * 4/3 * 350/640 = 29.
  EXPECT_EQ(e.pixel(360, 175), 15);
  EXPECT_EQ(e.pixel(280, 175), 15);
  EXPECT_EQ(e.pixel(320, 175 - 29), 15);
  EXPECT_EQ(e.pixel(320, 175 + 29), 15);
  e.flood_fill(320, 175, 4, 15);
  EXPECT_EQ(e.pixel(320, 175), 4);
  EXPECT_EQ(e.pixel(320, 175 - 28), 4);
  EXPECT_EQ(e.pixel(320, 175 - 31), 0);
  Ega t;
  t.rect(10, 10, 40, 30, 8);
  const TilePattern hatch = {{191, 191, 191, 72}, {223, 223, 223, 36}};
  t.flood_fill(20, 20, hatch, 8);
  // Row 20 uses tile row 0; pixel 17 is bit 6 of its byte: planes 0-2 clear, plane 3 set.
  EXPECT_EQ(t.pixel(17, 20), 8);
  EXPECT_EQ(t.pixel(16, 20), 7);
  EXPECT_EQ(t.pixel(5, 5), 0);
}

TEST(Pages, DrawingGoesToTheActivePageAndCopyPageCopies) {
  Ega e;
  e.set_active_page(1);
  e.plot_pixel(kReplace, 12, 5, 5);
  e.set_active_page(0);
  EXPECT_EQ(e.pixel(5, 5), 0);
  e.copy_page(1, 0);
  EXPECT_EQ(e.pixel(5, 5), 12);
  e.set_visible_page(1);
  EXPECT_EQ(e.visible_frame()[5 * kWidth + 5], 12);
}

}  // namespace
}  // namespace orv::screen

namespace orv::screen {
namespace {

// Whole-width scrolls turn the page's row table; text drawn afterwards over
// the rows where the turn wraps must land exactly as on a fresh page.
TEST(ScrollTextRows, TextDrawnAcrossTurnedRowsLandsWhereItWould) {
  Ega scrolled;
  scrolled.scroll_text_rows(1, 1, 24, 80, 1, false);  // rows 0-191 turned by 8 pixels
  scrolled.scroll_text_rows(1, 1, 3, 80, -1, false);  // and a second, smaller turn
  Ega fresh;
  // y = 186 straddles the foot of the first turned block; y = 20 the second.
  for (int y : {186, 20, 0, 336}) {
    scrolled.draw_text(kReplace, "Mixed 123", 13, y, 14, 1, 8);
    fresh.draw_text(kReplace, "Mixed 123", 13, y, 14, 1, 8);
  }
  EXPECT_EQ(scrolled.page_pixels(0), fresh.page_pixels(0));
}

}  // namespace
}  // namespace orv::screen
