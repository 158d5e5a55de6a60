// The pen notation and the two stroke fonts, checked at the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "screen/pen_path.h"
#include "screen/vector_font.h"
#include "testlib/test_platform.h"

namespace orv::screen {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

PixelSet lit_pixels(const Ega& e) {
  PixelSet out;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (e.pixel(x, y) != 0) out.emplace(x, y);
  return out;
}

int beeps(const platform::Platform& p) {
  int n = 0;
  for (const auto& t : p.played()) n += t.frequency_hz == 800;
  return n;
}

TEST(PenPath, CommandsMoveAndDrawAsTheNotationSays) {
  const struct {
    const char* path;
    PixelSet lit;  // relative to the start at (50, 50)
    int end_x, end_y;
  } cases[] = {
      {"U2", {{0, 0}, {0, -1}, {0, -2}}, 0, -2},
      {"D1", {{0, 0}, {0, 1}}, 0, 1},
      {"L2", {{0, 0}, {-1, 0}, {-2, 0}}, -2, 0},
      {"R1", {{0, 0}, {1, 0}}, 1, 0},
      {"E2", {{0, 0}, {1, -1}, {2, -2}}, 2, -2},
      {"F1", {{0, 0}, {1, 1}}, 1, 1},
      {"G1", {{0, 0}, {-1, 1}}, -1, 1},
      {"H2", {{0, 0}, {-1, -1}, {-2, -2}}, -2, -2},
      {"U 1", {{0, 0}, {0, -1}}, 0, -1},              // a blank before the number
      {"BR2 ; D1", {{2, 0}, {2, 1}}, 2, 1},           // B only moves; ";" ignored
      {"NR2 D1", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, 0, 1},  // N draws and comes back
      {"BM+6,-5", {}, 6, -5},                          // relative, second sign its own
      {"BM-4,0", {}, -4, 0},
      {"BM+1,-0", {}, 1, 0},
      {"BM+7,3", {}, 7, 3},                            // unsigned second number
      {"BM52,47", {}, 2, -3},                          // absolute
      {"M+2,0", {{0, 0}, {1, 0}, {2, 0}}, 2, 0},       // M draws too
      {"BNR3 D1", {{0, 0}, {0, 1}}, 0, 1},             // B and N: nothing drawn, back
      {"R", {{0, 0}, {1, 0}}, 1, 0},                   // no number counts as 1
  };
  for (const auto& c : cases) {
    Ega e;
    Pen pen{50, 50, 15};
    follow_pen_path(e, pen, c.path);
    PixelSet want;
    for (auto [dx, dy] : c.lit) want.emplace(50 + dx, 50 + dy);
    EXPECT_EQ(lit_pixels(e), want) << c.path;
    EXPECT_EQ(pen.x, 50 + c.end_x) << c.path;
    EXPECT_EQ(pen.y, 50 + c.end_y) << c.path;
  }
}

TEST(PenPath, ColourCommandSelectsTheColourOfLaterLines) {
  Ega e;
  Pen pen{10, 10, 15};
  follow_pen_path(e, pen, "R1 C4 R1 C 12 R1");
  EXPECT_EQ(e.pixel(10, 10), 15);
  EXPECT_EQ(e.pixel(11, 10), 4);   // the joint is drawn again by the next line
  EXPECT_EQ(e.pixel(12, 10), 12);
  EXPECT_EQ(e.pixel(13, 10), 12);
  EXPECT_EQ(pen.colour, 12);
}

TEST(VectorText, LetterAStaysInsideItsBoxAndEndsAtTheNextCharacter) {
  test::Rig rig;
  Ui& ui = rig.st->ui;
  const Pen end = draw_stroke_text(ui, StrokeFont::kLarge, Pen{100, 50, 15}, "A");
  EXPECT_EQ(end.x, 109);
  EXPECT_EQ(end.y, 50);
  const PixelSet lit = lit_pixels(rig.st->ega);
  ASSERT_FALSE(lit.empty());
  for (auto [x, y] : lit) {
    EXPECT_TRUE(x >= 100 && x <= 106 && y >= 44 && y <= 50) << x << "," << y;
    EXPECT_EQ(rig.st->ega.pixel(x, y), 15);
  }
  // The box is filled out: apex, both feet and the cross-bar ends.
  for (auto p : PixelSet{{103, 44}, {100, 50}, {106, 50}, {101, 48}})
    EXPECT_TRUE(lit.count(p)) << p.first << "," << p.second;
  EXPECT_EQ(beeps(*rig.plat), 0);
}

TEST(VectorText, MissingCharactersBeepAndTheNextOneTakesTheirPlace) {
  const struct {
    StrokeFont font;
    const char* text;
    const char* same_as;  // the text that draws the same pixels
    int beeps;
  } cases[] = {
      {StrokeFont::kLarge, "ABc", "AB", 1},
      {StrokeFont::kLarge, "AcB", "AB", 1},
      {StrokeFont::kLarge, "JKXZ678!", "", 8},
      {StrokeFont::kSmall, "J!aB", "B", 3},
      {StrokeFont::kSmall, "A:,B", "A:,B", 0},
  };
  for (const auto& c : cases) {
    test::Rig got, want;
    draw_stroke_text(got.st->ui, c.font, Pen{20, 30, 14}, c.text);
    draw_stroke_text(want.st->ui, c.font, Pen{20, 30, 14}, c.same_as);
    EXPECT_EQ(lit_pixels(got.st->ega), lit_pixels(want.st->ega)) << c.text;
    EXPECT_EQ(beeps(*got.plat), c.beeps) << c.text;
  }
}

TEST(VectorText, DrawingFunctionsPlaceThePenAndColour) {
  test::Rig a, b;
  draw_vector_text(a.st->ui, 520, 188, "MACRO MENU", 9);
  draw_stroke_text(b.st->ui, StrokeFont::kLarge, Pen{520, 188, 9}, "MACRO MENU");
  EXPECT_EQ(lit_pixels(a.st->ega), lit_pixels(b.st->ega));
  EXPECT_EQ(a.st->ega.pixel(520, 188), 9);  // the foot of the M

  test::Rig c, d;
  draw_small_vector_text(c.st->ui, 21, 111, "STATUS IN CURRENT GAME:", 4);
  Pen pen{0, 0, 15};
  follow_pen_path(d.st->ega, pen, "BM21,111 C4");
  draw_stroke_text(d.st->ui, StrokeFont::kSmall, pen, "STATUS IN CURRENT GAME:");
  EXPECT_EQ(lit_pixels(c.st->ega), lit_pixels(d.st->ega));
  EXPECT_FALSE(lit_pixels(c.st->ega).empty());
}

// --- the golden picture --------------------------------------------------
//
// Every glyph of both fonts drawn alone from the pen at a fixed point, kept
// as text (one character per pixel) in tests/fixtures/vector_fonts.txt.
// Set ORVANT_WRITE_FIXTURES=1 to write it again, together with
// vector_fonts.png, a four-times enlarged sheet of all glyphs to look at
// (pen start red where not drawn, pen end green).

constexpr int kLeft = -2, kRight = 11, kTop = -8, kBottom = 2;

std::string glyph_picture(StrokeFont font, char ch) {
  test::Rig rig;
  const int ox = 100, oy = 100;
  const Pen end = draw_stroke_text(rig.st->ui, font, Pen{ox, oy, 15}, std::string(1, ch));
  std::ostringstream out;
  out << (font == StrokeFont::kLarge ? "large" : "small") << " '" << ch << "' \""
      << glyph_path(font, ch) << "\" ends at " << end.x - ox << "," << end.y - oy << "\n";
  out << "   ";
  for (int x = kLeft; x <= kRight; ++x) out << (x == 0 ? 'v' : ' ');
  out << "\n";
  int inside = 0;
  for (int y = kTop; y <= kBottom; ++y) {
    out << (y == 0 ? " > " : "   ");
    for (int x = kLeft; x <= kRight; ++x) {
      const int c = rig.st->ega.pixel(ox + x, oy + y);
      inside += c != 0;
      out << (c == 15 ? '#' : c == 0 ? '.' : '?');
    }
    out << "\n";
  }
  // Nothing may be drawn outside the window the picture shows.
  EXPECT_EQ(static_cast<std::size_t>(inside), lit_pixels(rig.st->ega).size()) << ch;
  return out.str();
}

std::string all_glyph_pictures() {
  std::string out;
  for (StrokeFont font : {StrokeFont::kLarge, StrokeFont::kSmall})
    for (char ch : font_characters(font)) out += glyph_picture(font, ch) + "\n";
  return out;
}

void write_sheet_png(const std::string& path) {
  test::Rig rig;
  Ui& ui = rig.st->ui;
  // The glyphs, 13 to a row, 13 pixels apart, at the top-left of the screen.
  Ega sheet;
  std::vector<std::pair<Pen, Pen>> marks;  // start and end of each glyph
  int i = 0;
  for (StrokeFont font : {StrokeFont::kLarge, StrokeFont::kSmall}) {
    for (char ch : font_characters(font)) {
      const Pen start{2 + 12 * (i % 13), 9 + 13 * (i / 13), 15};
      test::Rig one;
      marks.emplace_back(start, draw_stroke_text(one.st->ui, font, start, std::string(1, ch)));
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (one.st->ega.pixel(x, y)) sheet.plot_pixel(kReplace, 15, x, y);
      ++i;
    }
    i = (i + 12) / 13 * 13;  // the small font starts a new row
  }
  for (const auto& [s, e] : marks) {
    if (!sheet.pixel(s.x, s.y)) sheet.plot_pixel(kReplace, 4, s.x, s.y);
    if (!sheet.pixel(e.x, e.y)) sheet.plot_pixel(kReplace, 2, e.x, e.y);
  }
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int c = sheet.pixel(x / 4, y / 4);
      const bool grid = x % 4 == 0 || y % 4 == 0;
      ui.ega.plot_pixel(kReplace, c ? c : (grid ? 8 : 0), x, y);
    }
  platform::Observer observer;
  observer.visible_frame = [&] { return rig.st->ega.visible_frame(); };
  rig.plat->set_observer(std::move(observer));
  std::string error;
  ASSERT_TRUE(rig.plat->write_snapshot(path, error)) << error;
}

TEST(VectorText, EveryGlyphMatchesTheGoldenPicture) {
  const std::string got = all_glyph_pictures();
  const std::string fixture = test::fixture_path("vector_fonts.txt");
  if (const char* w = std::getenv("ORVANT_WRITE_FIXTURES"); w && *w == '1') {
    std::ofstream(fixture, std::ios::binary) << got;
    write_sheet_png(test::fixture_path("vector_fonts.png"));
  }
  std::ifstream in(fixture, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << fixture;
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str());
}

}  // namespace
}  // namespace orv::screen
