// Boxes, buttons, the message line, the two input fields, the row chooser
// and the list viewer, driven by keys as a user would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "screen/toolkit.h"
#include "testlib/test_platform.h"

namespace orv::screen {
namespace {

namespace scan = platform::scan;
using platform::extended_key;

// Drives the toolkit on a test rig, which holds a screen, a tone record and a key queue, and
// checks the pixels, returned values and beeps that result. The input functions wait for keys, so
// a test queues them first, ending with one that ends the wait, or lets the idle callback supply
// them. Whole screens are checked by drawing the expected picture on a second rig with plain fills
// and text, then comparing pixels. Text rows and columns count from 1 in cells of 8 pixels, so row
// r starts at y = 8 * (r - 1) and column c at x = 8 * (c - 1).
const Key kUp = extended_key(scan::kUp), kDown = extended_key(scan::kDown);
const Key kLeft = extended_key(scan::kLeft), kRight = extended_key(scan::kRight);
const Key kHome = extended_key(scan::kHome), kEnd = extended_key(scan::kEnd);
const Key kDel = extended_key(scan::kDel), kPgUp = extended_key(scan::kPgUp);
const Key kPgDn = extended_key(scan::kPgDn), kF1 = extended_key(scan::kF1);

// Keeps the order of the list. The function under test takes the keys later, so the list must
// contain the key that makes it return.
void push(platform::Platform& p, const std::vector<Key>& keys) {
  for (const Key& k : keys) p.push_key(k);
}

// Counts tones of exactly 800 Hz, the pitch of the refusal beep. Notes of the attention tune have
// other pitches and do not count.
int beeps(const platform::Platform& p) {
  int n = 0;
  for (const auto& t : p.played()) n += t.frequency_hz == 800;
  return n;
}

// Compares page 0 alone. The cursor position and the other page are not covered, so tests that
// care about them check them separately.
bool same_page(const Ega& a, const Ega& b) {
  return a.page_pixels(0) == b.page_pixels(0);
}

// True when the rectangle holds the same pixels on both screens.
bool same_area(const Ega& a, const Ega& b, int x1, int y1, int x2, int y2) {
  // Both corners belong to the rectangle, so x1 == x2 still compares one column.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// Counts pixels that are not colour 0, so something painted in black goes unnoticed here.
int count_lit(const Ega& e) {
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) n += e.pixel(x, y) != 0;
  return n;
}

// One expected pixel in screen coordinates. Colour 0 stands for a place the drawing must leave
// untouched, as the rig starts black.
struct PixelCase {
  int x, y, colour;
};

// With width and height 0 the border and the fill have no room, and the shadow shrinks to the
// corner point. The count of 1 proves that nothing else is drawn around it.
TEST(DrawPanel, EmptyBoxIsOneShadowPixel) {
  test::Rig rig;
  draw_panel(rig.st->ui, 10, 10, 0, 0, 15, 8, 7, 0);
  EXPECT_EQ(count_lit(rig.st->ega), 1);
  EXPECT_EQ(rig.st->ega.pixel(10, 10), 8);
}

// Width and height are distances to the far edge, not pixel counts: a box at 20,20 with size 10 by
// 5 covers x 20 to 30 and y 20 to 25, both ends included. The outline then runs from 19,19 to
// 31,26.
TEST(DrawPanel, BorderShadowFillAndOutline) {
  test::Rig rig;
  draw_panel(rig.st->ui, 20, 20, 10, 5, 15, 8, 7, 1);
  const PixelCase cases[] = {
      {20, 20, 15}, {29, 20, 15}, {20, 24, 15},  // top and left border
      {30, 20, 8},  {30, 25, 8},  {20, 25, 8},   // right and bottom: shadow, over the border
      {25, 22, 7},  {21, 21, 7},  {29, 24, 7},   // fill
      {19, 19, 8},  {31, 26, 8},  {19, 26, 8},   // outline one pixel out
      {18, 18, 0},  {32, 27, 0},  {25, 27, 0},   // nothing beyond
  };
  for (const auto& c : cases) EXPECT_EQ(rig.st->ega.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;

  // Needs a fresh rig, because pixel 19,19 of the first one already carries the outline.
  test::Rig plain;
  draw_panel(plain.st->ui, 20, 20, 10, 5, 15, 8, 7, 2);  // only 1 draws the outline
  EXPECT_EQ(plain.st->ega.pixel(19, 19), 0);
}

// The bands are three pixels wide. For this 20 by 10 box the light ones take 0 to 2, the dark ones
// x 18 to 20 and y 8 to 10, and the face lies between. In the bottom-left corner the light colour
// holds while x + y is below 10: 1,8 is light but 2,8 is dark. In the top-right corner the limit
// is 20, so 18,1 is light and 18,2 dark.
TEST(DrawRaisedBox, BandsWithDiagonalJoins) {
  test::Rig rig;
  draw_raised_box(rig.st->ui, 0, 0, 20, 10, 15, 8, 7);
  const PixelCase cases[] = {
      {0, 0, 15}, {2, 2, 15},  {10, 1, 15}, {1, 5, 15},  // light top and left
      {3, 3, 7},  {17, 7, 7},                            // face
      {0, 10, 8}, {20, 10, 8}, {2, 8, 8},  {20, 0, 8},  {18, 2, 8},  // dark bottom and right
      {0, 9, 15}, {1, 8, 15},  {19, 0, 15}, {18, 1, 15},  // diagonal joins
      {21, 5, 0}, {5, 11, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rig.st->ega.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

// Buttons 1 to 10 stand in one row at x = 4 + 55 * (n - 1), so number 10 starts at 499. Buttons 11
// to 14 fill two columns, 4 and 59, on two rows. Numbers outside 1 to 14 give the corner 0,0, as
// the last three cases show.
TEST(Buttons, CornersFollowThePanelLayout) {
  const struct {
    int number, x, y;
  } cases[] = {{1, 4, 302},  {2, 59, 302},  {10, 499, 302}, {11, 4, 241}, {12, 59, 241},
               {13, 4, 268}, {14, 59, 268}, {15, 0, 0},     {0, 0, 0},    {-3, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(button_corner(c.number).x, c.x) << c.number;
    EXPECT_EQ(button_corner(c.number).y, c.y) << c.number;
  }
}

// The order of the two colours tells press from release: 8,15 puts the dark edge on top and moves
// the face down one row, 15,8 puts the light edge on top and moves it up again. Release must
// restore the page exactly, since the face exists only as pixels on the screen.
TEST(Buttons, PressMovesTheFaceDownAndReleaseBringsItBack) {
  for (int n : {1, 7, 10, 11, 14}) {
    test::Rig rig;
    Ui& ui = rig.st->ui;
    Ega& e = rig.st->ega;
    const ButtonCorner c = button_corner(n);
    // The panel has to be there first, because pressing shifts pixels that are already on the
    // screen.
    draw_panel(ui, c.x, c.y, 52, 25, 15, 8, 7, 1);
    // An icon over the whole face, its bottom row (y + 23) too.
    for (int y = c.y + 2; y <= c.y + 23; ++y)
      for (int x = c.x + 3; x <= c.x + 50; ++x) e.plot_pixel(kReplace, (x * 7 + y * 3) % 16, x, y);
    // Taken before the first press. The lowered face, the released button and the repeated presses
    // are all measured against it.
    const Ega released = e;

    press_button(ui, n, 8, 15);
    EXPECT_EQ(e.pixel(c.x + 20, c.y), 8) << n;        // dark top
    EXPECT_EQ(e.pixel(c.x, c.y + 12), 8) << n;        // dark left
    EXPECT_EQ(e.pixel(c.x + 20, c.y + 25), 15) << n;  // light bottom
    EXPECT_EQ(e.pixel(c.x + 52, c.y + 12), 15) << n;  // light right
    EXPECT_EQ(e.pixel(c.x - 1, c.y - 1), 8) << n;     // outline
    bool face_one_lower = true;
    // The face's last row, y + 23, must arrive at y + 24, just above the bottom edge at y + 25. A
    // move that stopped one row short would lose it on the next release.
    for (int y = c.y + 2; y <= c.y + 23; ++y)
      for (int x = c.x + 3; x <= c.x + 50; ++x)
        face_one_lower &= e.pixel(x, y + 1) == released.pixel(x, y);
    EXPECT_TRUE(face_one_lower) << n;

    press_button(ui, n, 15, 8);
    EXPECT_TRUE(same_page(e, released)) << n;
    // Again: nothing is lost however often the button goes down and up.
    for (int i = 0; i < 3; ++i) {
      press_button(ui, n, 8, 15);
      press_button(ui, n, 15, 8);
    }
    EXPECT_TRUE(same_page(e, released)) << n;
  }
}

// The start is 320 less 4 pixels for each character: 78 characters start at 320 - 312 = 8, 15 at
// 260, 3 at 308. An empty text leaves just the bare line.
TEST(MessageLine, TextIsCentredOnTheLightBlueLine) {
  const struct {
    std::string text;
    int x;
  } cases[] = {{"", 320}, {std::string(78, 'W'), 8}, {"File Not Found!", 260}, {"ABC", 308}};
  for (const auto& c : cases) {
    test::Rig got, want;
    draw_message(got.st->ui, c.text);
    want.st->ega.fill_rect(4, 336, 634, 344, 9);
    want.st->ega.draw_text(kReplace, c.text, c.x, 337, 14, 9, 8);
    EXPECT_TRUE(same_page(got.st->ega, want.st->ega)) << c.text.size();
  }
}

// The tune plays when the sound setting or the beep argument is on, and playing stops only when
// both are off. The message stays for at least two seconds, measured on the rig's own clock, and
// the line is then as bare as after a plain clear.
TEST(MessageLine, ShowMessagePlaysTheAttentionTuneWaitsAndClears) {
  const struct {
    bool sound, beep, tune;
  } cases[] = {{true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
  for (const auto& c : cases) {
    test::Rig rig, reference;
    rig.st->settings.sound = c.sound;
    // Written out rather than taken from the toolkit's constant, so a change of the notes shows up
    // here.
    reference.plat->play("l16 b g");
    const auto start = rig.plat->now_ms();
    show_message(rig.st->ui, "Printer Not Ready", c.beep);
    const auto waited = rig.plat->now_ms() - start;
    EXPECT_GE(waited, 2000);
    EXPECT_LT(waited, 3000);
    if (c.tune) {
      ASSERT_EQ(rig.plat->played().size(), reference.plat->played().size());
      for (std::size_t i = 0; i < rig.plat->played().size(); ++i)
        EXPECT_EQ(rig.plat->played()[i].frequency_hz, reference.plat->played()[i].frequency_hz);
    } else {
      EXPECT_TRUE(rig.plat->played().empty());
    }
    test::Rig cleared;
    clear_message_line(cleared.st->ui);
    EXPECT_TRUE(same_page(rig.st->ega, cleared.st->ega));
  }
}

// The attention tune names its own octave: right after the start-up tune
// (octave 0, 32nds) it still sounds about 988 Hz, then 784 Hz, as 16ths.
TEST(MessageLine, TheAttentionTuneKeepsItsPitchAfterTheStartUpTune) {
  test::Rig rig;
  rig.st->settings.sound = true;
  // Leaves the player at octave 0 and 32nd notes, the state a tune without its own octave and
  // length would inherit.
  rig.plat->play("mb l32 o0 ccccccccc");
  // Empties the record so that the tones counted below come from the message alone.
  rig.plat->clear_played();
  show_message(rig.st->ui, "Printer Not Ready");
  // Rests are recorded with frequency 0, so they are left out before the two notes are counted.
  std::vector<platform::Tone> sounding;
  for (const platform::Tone& t : rig.plat->played())
    if (t.frequency_hz > 0) sounding.push_back(t);
  ASSERT_EQ(sounding.size(), 2u);
  EXPECT_NEAR(sounding[0].frequency_hz, 988, 2);
  EXPECT_NEAR(sounding[1].frequency_hz, 784, 2);
  // Note for note and length for length as from a player fresh at start.
  test::Rig fresh;
  fresh.plat->play(kAttentionTune);
  ASSERT_EQ(rig.plat->played().size(), fresh.plat->played().size());
  for (std::size_t i = 0; i < fresh.plat->played().size(); ++i) {
    EXPECT_EQ(rig.plat->played()[i].frequency_hz, fresh.plat->played()[i].frequency_hz) << i;
    EXPECT_DOUBLE_EQ(rig.plat->played()[i].duration_ms, fresh.plat->played()[i].duration_ms) << i;
  }
}

// The result and the beep count together tell a refused key from an accepted one. In the row with
// length 2, a and b fill the field, backspace leaves "a", b makes "ab" again, and c is refused
// with the one beep. Characters from blank to tilde are taken; control codes, 0x7F and 0x80 each
// beep.
TEST(InputField, KeyTable) {
  const struct {
    const char* what;
    std::vector<Key> keys;
    int max_length;
    std::string result;
    int beeps;
  } cases[] = {
      {"fifth character refused", {"a", "b", "c", "d", "e", "\r"}, 4, "abcd", 1},
      {"cursor key refused", {kUp, "x", "\r"}, 4, "x", 1},
      {"backspace on empty", {"\b", "\r"}, 4, "", 1},
      {"enter on empty", {"\r"}, 4, "", 0},
      {"backspace drops the last", {"a", "b", "\b", "c", "\r"}, 4, "ac", 0},
      {"full then backspace", {"a", "b", "\b", "b", "c", "\r"}, 2, "ab", 1},
      {"printable range", {" ", "~", "\r"}, 4, " ~", 0},
      {"controls and delete refused", {"\t", "\x1b", "\x7f", "\x80", "\r"}, 4, "", 4},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    push(*rig.plat, c.keys);
    EXPECT_EQ(input_field(rig.st->ui, c.max_length, 43, 63, 137, 480), c.result) << c.what;
    EXPECT_EQ(beeps(*rig.plat), c.beeps) << c.what;
    // An empty queue shows that the field read up to Enter and did not return early on another
    // key.
    EXPECT_EQ(rig.plat->pushed_keys_left(), 0u) << c.what;
  }
}

TEST(InputField, ShowsTheTextOnItsBackgroundAndLeavesTheCursorAfterIt) {
  // On the message line, XOR colour 9 makes the text black on light blue.
  test::Rig rig;
  clear_message_line(rig.st->ui);
  // The c is typed and rubbed out again, so the picture is right only if the repaint after
  // backspace removes it.
  push(*rig.plat, {"a", "b", "c", "\b", "\r"});
  EXPECT_EQ(input_field(rig.st->ui, 8, 43, 63, 137, 480), "ab");
  EXPECT_EQ(rig.st->ega.cursor_row(), 43);
  // Two characters remain after start column 63, which puts the cursor at 65.
  EXPECT_EQ(rig.st->ega.cursor_column(), 65);
  test::Rig want;
  want.st->ega.fill_rect(4, 336, 634, 344, 9);
  want.st->ega.fill_rect(480, 335, 634, 345, 9);
  // Column 63 and row 43 give x 496 and y 336. Colour 137 is 128 + 9, and 9 XOR the light blue 9
  // gives 0, black.
  want.st->ega.draw_text(kReplace, "ab", 496, 336, 0, 9, 8);
  EXPECT_TRUE(same_page(rig.st->ega, want.st->ega));

  // clear x 456 repaints the small cyan field in the button bar instead.
  test::Rig bar;
  bar.st->ega.fill_rect(456, 302, 480, 312, 3);
  push(*bar.plat, {"7", "\b", "4", "\r"});
  // 141: XOR colour 13, which shows yellow on cyan.
  EXPECT_EQ(input_field(bar.st->ui, 3, 39, 58, 141, 456), "4");
  test::Rig bar_want;
  bar_want.st->ega.fill_rect(456, 302, 480, 312, 3);
  // 13 XOR the cyan 3 gives 14, so yellow is expected. Remains of the rubbed-out 7 would spoil the
  // comparison.
  bar_want.st->ega.draw_text(kReplace, "4", 456, 304, 14, 3, 8);
  EXPECT_TRUE(same_page(bar.st->ega, bar_want.st->ega));
}

// The screen has 80 columns, so from column 78 only a, b and c find room. The d is still part of
// the returned text. Wrapping on the bottom row would scroll the screen, which the coloured top
// row and the cursor row would reveal.
TEST(InputField, TextPastTheLastColumnIsClippedNotWrapped) {
  test::Rig rig;
  rig.st->ega.fill_rect(0, 0, 639, 7, 5);  // the top row must not scroll away
  push(*rig.plat, {"a", "b", "c", "d", "\r"});
  EXPECT_EQ(input_field(rig.st->ui, 8, 43, 78, 137, 600), "abcd");
  EXPECT_EQ(rig.st->ega.pixel(100, 3), 5);
  EXPECT_EQ(rig.st->ega.cursor_row(), 43);
}

// Sets up an edit field as its callers do: a blue row with the text in
// yellow and the block cursor drawn.
void draw_edit_field(Ui& ui, int row, const std::string& text, int cursor, int right) {
  // Row 7, for example, fills y 48 to 55. The text starts at column 6, x 40, so the blue begins 5
  // pixels to its left.
  ui.ega.fill_rect(35, 8 * row - 8, 8 * right, 8 * row - 1, 1);
  ui.ega.locate(row, 6);
  xor_text(ui, text, 14, 1);
  // The cursor goes on after the text because it is mixed in by XOR with 2 XOR 1 = 3: background 1
  // turns into 2 and text 14 into 13. Drawing it a second time takes it away again.
  ui.ega.locate(row, cursor);
  xor_text(ui, "\xDB", 2, 1);
}

// Cursor values are screen columns, not indexes: with the left column at 6, column 7 of "abc" is
// the b. Backspace there removes the a and moves to 6; delete removes the b and stays at 7. The
// field holds right - left + 1 characters, so 73 for right column 78. End may go one column past a
// full field, to 79, while the right arrow beeps and stays at the right column.
TEST(EditLine, KeyTable) {
  const std::string t72(72, 'm'), t73(73, 'm'), t67(67, 'm');
  const struct {
    const char* what;
    std::string text;
    int cursor, right;
    std::vector<Key> keys;
    std::string result;
    int final_cursor, beeps;
  } cases[] = {
      {"empty: left, backspace, delete, end; then typing", "", 6, 72,
       {kLeft, "\b", kDel, kEnd, "a", "b", "\r"}, "ab", 8, 2},
      {"73 characters fill right column 78", t73, 6, 78, {"x", kEnd, "y", "\r"}, t73, 79, 2},
      {"72 characters take one more, cursor stays at 78", t72, 78, 78, {"x", "\r"}, t72 + "x", 78, 1},
      {"backspace deletes left of the cursor", "abc", 7, 72, {"\b", "\r"}, "bc", 6, 0},
      {"delete takes the character under the cursor", "abc", 7, 72, {kDel, "\r"}, "ac", 7, 0},
      {"delete at the end does nothing", "abc", 9, 72, {kDel, "\r"}, "abc", 9, 0},
      {"right stops after the last character", "abc", 6, 72,
       {kRight, kRight, kRight, kRight, "\r"}, "abc", 9, 0},
      {"right past the right column beeps", t67, 72, 72, {kRight, "\r"}, t67, 72, 1},
      {"home then insert", "abc", 9, 72, {kHome, "X", "\r"}, "Xabc", 7, 0},
      {"insert in the middle", "ac", 7, 72, {"b", "\r"}, "abc", 8, 0},
      {"125 is taken, 126 and others ignored", "", 6, 72,
       {"}", "~", "\t", "\x1b", kUp, kF1, "\r"}, "}", 7, 0},
      {"left to the left column beeps once", "ab", 7, 72, {kLeft, kLeft, "\r"}, "ab", 6, 1},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    push(*rig.plat, c.keys);
    std::string text = c.text;
    int cursor = c.cursor;
    // Text and cursor are changed in place, so both variables hold the outcome after Enter.
    edit_line(rig.st->ui, 5, cursor, text, 6, c.right);
    EXPECT_EQ(text, c.result) << c.what;
    EXPECT_EQ(cursor, c.final_cursor) << c.what;
    EXPECT_EQ(beeps(*rig.plat), c.beeps) << c.what;
    EXPECT_EQ(rig.plat->pushed_keys_left(), 0u) << c.what;
  }
}

// The editor expects a cursor already drawn on entry and must take it off before returning. In the
// first case "hello" becomes "hello!", Home and delete leave "ello!", and the right arrow with
// backspace leaves "llo!". The second empties the text, presses backspace once more at the left
// edge and then types x.
TEST(EditLine, LeavesTheEditedTextShownAndTheCursorRemoved) {
  const struct {
    std::string text;
    int cursor;
    std::vector<Key> keys;
  } cases[] = {
      {"hello", 6, {kEnd, "!", kHome, kDel, kRight, "\b", "\r"}},
      {"abc", 9, {"\b", "\b", "\b", "\b", "x", "\r"}},
      {"", 6, {"q", kLeft, kLeft, "\r"}},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    Ui& ui = rig.st->ui;
    draw_edit_field(ui, 7, c.text, c.cursor, 72);
    push(*rig.plat, c.keys);
    std::string text = c.text;
    int cursor = c.cursor;
    edit_line(ui, 7, cursor, text, 6, 72);
    test::Rig want;
    want.st->ega.fill_rect(35, 48, 576, 55, 1);
    // Draws the final text in one go, so a leftover cursor block or a letter not repainted after a
    // shift shows as a difference.
    want.st->ega.draw_text(kReplace, text, 40, 48, 14, 1, 8);
    EXPECT_TRUE(same_page(rig.st->ega, want.st->ega)) << c.text << " -> " << text;
  }
}

// The colour mixed in is foreground XOR background, here 14 XOR 1 = 15. On the blue 1 that gives
// 14, the wanted foreground, and a second pass gives 1 again.
TEST(XorText, DrawsForegroundOverBackgroundAndUndoesItself) {
  test::Rig rig;
  Ega& e = rig.st->ega;
  e.fill_rect(0, 0, 639, 100, 1);
  const Ega before = e;
  e.locate(5, 10);
  xor_text(rig.st->ui, "AB", 14, 1);
  EXPECT_EQ(e.cursor_column(), 11);  // on the last character written
  EXPECT_EQ(e.cursor_row(), 5);
  test::Rig want;
  want.st->ega.fill_rect(0, 0, 639, 100, 1);
  want.st->ega.draw_text(kReplace, "AB", 72, 32, 14, 1, 8);
  EXPECT_TRUE(same_page(e, want.st->ega));
  // The first call moved the cursor to column 11, so it must go back to column 10 for the second
  // pass to hit the same pixels.
  e.locate(5, 10);
  xor_text(rig.st->ui, "AB", 14, 1);
  EXPECT_TRUE(same_page(e, before));

  // It writes on page 0 even when another page is active.
  test::Rig paged;
  paged.st->ega.set_active_page(1);
  paged.st->ega.locate(1, 1);
  xor_text(paged.st->ui, "\xDB", 2, 1);
  // Read while page 1 is active, so 0 here means that page was left alone. After the switch to
  // page 0 the same spot shows 2 XOR 1 = 3.
  EXPECT_EQ(paged.st->ega.pixel(0, 0), 0);
  EXPECT_EQ(paged.st->ega.active_page(), 1);
  paged.st->ega.set_active_page(0);
  EXPECT_EQ(paged.st->ega.pixel(0, 0), 3);
}

// The half is rounded down: 5 characters start at 40 - 2 = 38, 79 at 40 - 39 = 1, and a single one
// at 40. Afterwards the cursor waits in column 1 of the next row, even when the text is empty.
TEST(PrintCentered, StartsAtColumnFortyLessHalfTheLength) {
  const struct {
    std::string text;
    int column;
  } cases[] = {{"HELLO", 38}, {"AB", 39}, {"", 40}, {"X", 40}, {std::string(79, 'Z'), 1}};
  for (const auto& c : cases) {
    test::Rig rig;
    print_centered(rig.st->ui, c.text, 14, 10);
    EXPECT_EQ(rig.st->ega.cursor_row(), 11) << c.text;
    EXPECT_EQ(rig.st->ega.cursor_column(), 1) << c.text;
    test::Rig want;
    want.st->ega.draw_text(kReplace, c.text, 8 * (c.column - 1), 72, 14, 0, 8);
    EXPECT_TRUE(same_page(rig.st->ega, want.st->ega)) << c.text;
  }
}

// The result is the screen row, the digit plus 2, since the list begins on row 3. Digits must lie
// between 1 and the count; other keys are passed over without a beep, so in the first case 0, 4, x
// and the arrow are skipped before 2 gives row 4.
TEST(ChooseRow, OnlyADigitInRangeChoosesAndTheNumbersVanish) {
  const struct {
    int count;
    std::vector<Key> keys;
    int row;
  } cases[] = {
      {3, {"0", "4", "x", kUp, "2"}, 4},
      {3, {"3"}, 5},
      {9, {"9"}, 11},
      {1, {"2", "1"}, 3},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    Ega& e = rig.st->ega;
    // The grey ground makes an incomplete removal visible, as the numbers are mixed into whatever
    // is already there.
    e.fill_rect(0, 0, 639, 199, 7);
    const Ega before = e;
    push(*rig.plat, c.keys);
    EXPECT_EQ(choose_row(rig.st->ui, c.count), c.row) << c.count;
    EXPECT_EQ(rig.plat->pushed_keys_left(), 0u);
    EXPECT_TRUE(same_page(e, before));
    EXPECT_EQ(beeps(*rig.plat), 0);
  }
}

TEST(ChooseRow, NumbersTheRowsInCyanExclusiveOr) {
  // Seen while the chooser waits: the idle step looks at the screen.
  test::Rig rig;
  Ui& ui = rig.st->ui;
  bool checked = false;
  ui.idle = [&] {
    // The idle step may run again before the wait ends, but the comparison and the key are wanted
    // once.
    if (checked) return;
    checked = true;
    test::Rig want;
    want.st->ega.set_text_colour(131);
    for (int i = 1; i <= 2; ++i) {
      want.st->ega.locate(i + 2, 2);
      want.st->ega.print_text(" " + std::to_string(i), true);
    }
    EXPECT_TRUE(same_page(rig.st->ega, want.st->ega));
    // Ends the wait. Without this key the chooser would have nothing to return on.
    rig.plat->push_key("1");
  };
  EXPECT_EQ(choose_row(ui, 2), 3);
  EXPECT_TRUE(checked);
}

// Fifty numbered entries with the first page on show. The fields top, bottom and last are handed
// to the browser by reference and carry the position from one call to the next. The window holds
// 22 entries, so bottom is top + 21.
class BrowseList : public ::testing::Test {
 protected:
  void SetUp() override {
    ui().names.reset(0);
    for (int i = 1; i <= 50; ++i) ui().names.set(i, "entry " + std::to_string(i));
    rig.st->ega.fill_rect(10, 7, 632, 193, 7);
    draw_list_page(ui(), 1);
  }
  Ui& ui() { return rig.st->ui; }
  // The screen shows entries first..first+21 on rows 3 to 24.
  bool shows(int first) {
    // Draws the expected page on a fresh screen from the same names and compares just the list
    // area, since the frame around it is not drawn there.
    test::Rig want;
    want.st->ui.names = ui().names;
    draw_list_page(want.st->ui, first);
    return same_area(rig.st->ega, want.st->ega, 17, 16, 624, 191);
  }
  test::Rig rig;
  int top = 1, bottom = 22, last = 50;
};

// The steps build on one another. Page down makes the old bottom entry the new top, 1 to 22, while
// page up ends just above the old top, 29 to 7. Near an end the move is cut short: from 23 page
// down stops at 29, where entry 50 is last. A beep comes only when nothing can move.
TEST_F(BrowseList, PagesAndScrollsThroughFiftyEntries) {
  const struct {
    Key key;
    int top, bottom, beeps;
  } steps[] = {
      {kPgDn, 22, 43, 0}, {kDown, 23, 44, 0}, {kPgDn, 29, 50, 0}, {kPgDn, 29, 50, 1},
      {kDown, 29, 50, 1}, {kPgUp, 7, 28, 0},  {kUp, 6, 27, 0},    {kPgUp, 1, 22, 0},
      {kUp, 1, 22, 1},    {kPgUp, 1, 22, 1},  {kDown, 2, 23, 0},
  };
  for (const auto& s : steps) {
    rig.plat->clear_played();
    // Escape follows so that the browser returns after one movement and the position can be
    // checked.
    push(*rig.plat, {s.key, "\x1b"});
    EXPECT_EQ(browse_list(ui(), top, bottom, last, true), "\x1b");
    EXPECT_EQ(top, s.top);
    EXPECT_EQ(bottom, s.bottom);
    EXPECT_EQ(last, 50);
    EXPECT_EQ(beeps(*rig.plat), s.beeps) << top;
    EXPECT_TRUE(shows(top)) << top;
  }
}

// A list of 5 has its bottom and last raised to 22, so it fills exactly one window and none of the
// four movement keys can scroll. They would beep if sound were on.
TEST_F(BrowseList, ShortListsCountAsTwentyTwoAndSoundOffIsSilent) {
  bottom = last = 5;
  push(*rig.plat, {kDown, kPgDn, kUp, kPgUp, "q"});
  EXPECT_EQ(browse_list(ui(), top, bottom, last, false), "q");
  EXPECT_EQ(bottom, 22);
  EXPECT_EQ(last, 22);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(beeps(*rig.plat), 0);
  EXPECT_TRUE(shows(1));
}

// Keys that do not scroll end the call and come back unchanged, leaving their meaning to the
// caller. Home is among them.
TEST_F(BrowseList, OtherKeysEndBrowsing) {
  for (const Key& k : std::vector<Key>{"\r", " ", kF1, kHome, extended_key(scan::kIns)}) {
    push(*rig.plat, {k});
    EXPECT_EQ(browse_list(ui(), top, bottom, last, true), k);
  }
  EXPECT_EQ(top, 1);
  EXPECT_EQ(beeps(*rig.plat), 0);
}

// With the terminal using the full screen the call must draw nothing, or it would paint over the
// text there. The two flags belong to buttons 3 and 14, which are drawn raised first because
// pressing moves existing pixels.
TEST(PanelFields, RepaintsTheFieldsAndPressedButtonsOnlyWhenThePanelIsShown) {
  test::Rig hidden;
  hidden.st->panel.terminal_rows = kFullRows;
  refresh_panel_fields(hidden.st->ui, "GAME", 40, "ON", 2, "1234", " 12 >  345");
  EXPECT_EQ(count_lit(hidden.st->ega), 0);

  test::Rig rig;
  Ui& ui = rig.st->ui;
  for (int n : {3, 14}) {
    const ButtonCorner c = button_corner(n);
    draw_panel(ui, c.x, c.y, 52, 25, 15, 8, 7, 1);
  }
  refresh_panel_fields(ui, "GAME", 40, true, true, "1234", " 12 >  345");
  Ega& e = rig.st->ega;
  test::Rig want;
  Ega& w = want.st->ega;
  w.fill_rect(128, 242, 218, 251, 3);
  w.draw_text(kReplace, "GAME", 156, 244, 1, 3, 8);
  w.fill_rect(231, 243, 271, 251, 3);
  w.draw_text(kReplace, "1234", 237, 244, 14, 3, 8);
  EXPECT_TRUE(same_area(e, w, 120, 240, 280, 253));
  w.draw_text(kReplace, "  12 >  345", 183, 272, 14, 3, 8);
  EXPECT_TRUE(same_area(e, w, 183, 272, 262, 279));
  // "  40%" in yellow on the cyan box at row 35, column 16.
  for (int y = 270; y <= 280; ++y)
    for (int x = 127; x <= 167; ++x) EXPECT_TRUE(e.pixel(x, y) == 3 || e.pixel(x, y) == 14);
  w.fill_rect(127, 270, 167, 280, 3);
  // Percent is right-aligned in five cells from x 120. The cyan box starts at 127, so the
  // comparison starts there too.
  for (int i = 0; i < 5; ++i) w.draw_text(kReplace, std::string(1, "  40%"[i]), 120 + 8 * i, 272, 14, 3, 8);
  EXPECT_TRUE(same_area(e, w, 127, 272, 159, 279));
  for (int n : {3, 14}) {
    const ButtonCorner c = button_corner(n);
    EXPECT_EQ(e.pixel(c.x + 20, c.y), 8) << n;  // shown pressed
    EXPECT_EQ(e.pixel(c.x + 20, c.y + 25), 15) << n;
  }

  // Percent 0 leaves the box plain cyan with no figure, and with both flags off the buttons keep
  // their light top edge.
  test::Rig idle;
  for (int n : {3, 14}) {
    const ButtonCorner c = button_corner(n);
    draw_panel(idle.st->ui, c.x, c.y, 52, 25, 15, 8, 7, 1);
  }
  refresh_panel_fields(idle.st->ui, "G", 0, false, false, "", "");
  for (int y = 270; y <= 280; ++y)
    for (int x = 127; x <= 167; ++x) EXPECT_EQ(idle.st->ega.pixel(x, y), 3);
  for (int n : {3, 14}) EXPECT_EQ(idle.st->ega.pixel(button_corner(n).x + 20, button_corner(n).y), 15);
}

// The answer comes back as a capital whatever case was typed. Other keys, Enter included, are
// passed over, so there is no default answer.
TEST(AskYesNo, WaitsForYOrNInEitherCaseAndClearsTheLine) {
  const struct {
    std::vector<Key> keys;
    std::string answer;
  } cases[] = {{{"y"}, "Y"}, {{"N"}, "N"}, {{"x", "\r", kUp, "1", "n"}, "N"}, {{"Y"}, "Y"}};
  for (const auto& c : cases) {
    test::Rig rig;
    clear_message_line(rig.st->ui);
    push(*rig.plat, c.keys);
    EXPECT_EQ(ask_yes_no(rig.st->ui, "Delete it?  Y/N", 260), c.answer);
    EXPECT_EQ(rig.plat->pushed_keys_left(), 0u);
    test::Rig cleared;
    clear_message_line(cleared.st->ui);
    EXPECT_TRUE(same_page(rig.st->ega, cleared.st->ega));
  }
}

TEST(KeyWaits, RunThePanelsIdleStepWhileNoKeyIsWaiting) {
  // Each wait meets an empty keyboard first; the idle step then supplies
  // the key that ends it.
  const struct {
    const char* what;
    Key key;
    std::function<void(Ui&)> run;
  } cases[] = {
      {"input_field", "\r", [](Ui& ui) { input_field(ui, 4, 43, 63, 137, 480); }},
      {"edit_line", "\r",
       [](Ui& ui) {
         std::string t;
         int c = 6;
         edit_line(ui, 5, c, t, 6, 72);
       }},
      {"choose_row", "1", [](Ui& ui) { choose_row(ui, 3); }},
      {"browse_list", "q",
       [](Ui& ui) {
         int t = 1, b = 22, l = 22;
         browse_list(ui, t, b, l, true);
       }},
      {"ask_yes_no", "y", [](Ui& ui) { ask_yes_no(ui, "?", 300); }},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    int steps = 0;
    // Both captured variables outlive the run below. Exactly one step is expected: the queue is
    // empty at first, and the key pushed here must be found before the idle step runs again.
    rig.st->ui.idle = [&] {
      ++steps;
      rig.plat->push_key(c.key);
    };
    c.run(rig.st->ui);
    EXPECT_EQ(steps, 1) << c.what;
  }
}

}  // namespace
}  // namespace orv::screen

// The last-move field holds 11 characters: shorter texts are padded on the
// left, longer ones keep their end so that the newest sector stays whole.
TEST(PanelFields, LastMoveKeepsTheNewestSector) {
  // This text has 7 characters, so 4 blanks go in front. The second has exactly 11 and is
  // unchanged, the third has 12 and loses its first blank, and an empty one becomes 11 blanks,
  // which wipe the field.
  EXPECT_EQ(orv::screen::last_move_field_text(" > 1234"), "     > 1234");
  EXPECT_EQ(orv::screen::last_move_field_text(" 987 > 1234"), " 987 > 1234");
  EXPECT_EQ(orv::screen::last_move_field_text("  55 > 15450"), " 55 > 15450");
  EXPECT_EQ(orv::screen::last_move_field_text(""), "           ");
}
