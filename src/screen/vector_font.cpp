/*
 * Draws text as pen strokes. Two tables hold a path per character, and each is turned at compile
 * time into a 256-entry index, so that a lookup takes one step. The drawing loop carries one pen
 * through the whole string, and the paths themselves set the spacing because they end where the
 * next character starts. The list of a font's characters reads the source tables instead of the
 * indexes, which keeps their order.
 */
#include "screen/vector_font.h"

#include <array>
#include <string>

namespace orv::screen {

namespace {

struct GlyphPath {
  char ch;
  std::string_view path;
};

// The large font: 7 pixels high, the pen starting at the bottom-left
// corner and each path ending where the next character starts.
constexpr GlyphPath kLargeFont[] = {
    {'A', "U3 E3 F3 D1 NL5 D2 BR3"},
    {'B', "U6 R5 F1 D1 G1 NL4 F1 D1 G1 NL5 BR4"},
    {'C', "BM+6,-5 H1 L3 G2 D2 F2 R3 E1 BD1 BR3"},
    {'D', "U6 R4 F2 D2 G2 NL4 BR5"},
    {'E', "BU6 NR6 D3 NR5 D3 R6 BR3"},
    {'F', "BU6 NR6 D3 NR5 D3 BR9"},
    {'G', "BM+6,-5 H1 L3 G2 D2 F2 R3 E1 U2 L1 BD3 BR4"},
    {'H', "U6 BD3 R6 BU3 D6 BR3"},
    {'I', "BR1 NU6 BR4"},
    {'L', "NU6 R6 BR3"},
    {'M', "U6 F4 E4 D6 BR3"},
    {'N', "U6 F6 U6 BD6 BR3"},
    {'O', "BU2 U2 E2 R3 F2 D2 G2 L3 H2 BD2 BR10"},
    {'P', "U6 R5 F1 D1 G1 L4 BD3 BR8"},
    {'Q', "BU2 U2 E2 R3 F2 D2 G1 NH1 NF1 G1 L3 H2 BD2 BR10"},
    {'R', "U6 R5 F1 D1 G1 L2 NF3 L2 BD3 BR8"},
    {'S', "BU1 F1 R4 E1 U1 H1 L4 H1 U 1 E1 R4 F1 BD5 BR3"},
    {'T', "BU6 R6 BL3 D6 BR6"},
    {'U', "BU1 NU5 F1 R4 E1 U5 BD6 BR3"},
    {'V', "BU6 D3 F3 E3 U3 BD6 BR3"},
    {'W', "NU6 E3 F3 U6 BD6 BR3"},
    {'Y', "BE3 NH3 NE3 D3 BR6"},
    {'.', "U1 R1 D1 BR3"},
    {'\'', "BU5 U1 BR1 U1 BD7 BR3"},
    {' ', "BR9"},
    {'-', "BU3 R6 BD3 BR3"},
    {'@', "BU6 NR2 BR1 D3 BR3 U3 BD1 R2 BU1 D3 BD3 BR3"},
    {'0', "BU2 U2 E2 R3 F1 NG4 F1 D2 G2 L3 H2 BD2 BR10"},
    {'1', "BR2 BU6 NG1 D6 NL2 R2 BR3"},
    {'2', "BU5 E1 R4 F1 D1 G1 L4 G1 D2 R6 BR3"},
    {'3', "BU5 E1 R4 F1 D1 G1 NL3 F1 D1 G1 L4 H1 BD1 BR9"},
    {'4', "BR4 U6 G4 R6 BD2 BR3"},
    {'5', "BU6 NR6 D2 R5 F1 D2 G1 L4 NH1 BR8"},
    {'9', "BR1 R3 E2 U3 H1 L4 G1 D1 F1 R4 BD3 BR4"},
};

// The small font: 7 pixels high, 4 or 5 wide, most advancing 7 pixels.
constexpr GlyphPath kSmallFont[] = {
    {' ', "BM+7,0"},
    {'A', "U4E2F2D2NL4D2;BM+3,0"},
    {'B', "U6R3F1D1G1NL3F1D1G1L3;BM+7,0"},
    {'C', "BM+1,-0;H1U4E1R2F1;BM+0,+4;G1L2;BM+6,0"},
    {'D', "U6R3F1D4G1L3;BM+7,0"},
    {'E', "NR4U3NR2U3R4;BM+3,+6"},
    {'F', "U3NR2U3R4;BM+3,+6"},
    {'G', "BM+1,-0;H1U4E1R2F1;BM+0,+2;NL1D2G1L2;BM+6,0"},
    {'H', "U3NU3R4NU3D3;BM+3,0"},
    {'I', "BM+1,0;R1NR1U6NL1R1;BM+4,+6"},
    {'K', "U3NU3R1NE3F3;BM+3,0"},
    {'L', "NU6R4U1;BM+3,+1"},
    {'M', "U6F2ND1E2D6;BM+3,0"},
    {'N', "U6F1D1F2D1F1NU6;BM+3,0"},
    {'O', "BM+1,0;H1U4E1R2F1D4G1L2;BM+6,0"},
    {'0', "BM+1,0;H1U4E1R2F1D4G1L2;BM+6,0"},
    {'P', "U6R3F1D1G1L3;BM+7,3"},
    {'Q', "BM+1,0;H1U4E1R2F1D3G1NH1NF1G1L1;BM+6,0"},
    {'R', "U6R3F1D1G1L2NL1F3;BM+3,0"},
    {'S', "BM+0,-1;F1R2E1U1H1L2H1U1E1R2F1;BM+3,+5"},
    {'T', "BM+2,+0;U6NL2R2;BM+3,+6"},
    {'U', "BM+0,-1;NU5F1R2E1U5;BM+3,6"},
    {'V', "BM+0,-6;D2F1D1F1ND1E1U1E1U2;BM+3,+6"},
    {'W', "NU6E2NU1F2U6;BM+3,6"},
    {'X', "U1E4U1;BM-4,0;D1F4D1;BM+3,0"},
    {'Y', "BM+0,-6;D2F2ND2E2U2;BM+3,6"},
    {'Z', "NR4U1E4U1L4;BM+7,6"},
    {'1', "BM+1,0;R1NR1U6G1;BM+6,+5"},
    {'2', "NR4U1E1R1E2U1H1L2G1;BM+7,+5"},
    {'3', "BM+0,-1;F1R2E1H2E2H1L3;BM+7,6"},
    {'4', "BM+3,0;U2NR1L3U1E3D3;BM+4,3"},
    {'5', "BM+0,-1;F1R2E1U2H1L3U2R4;BM+3,+6"},
    {'6', "BM+4,-5;H1L2G1D4F1R2E1U1H1L3;BM+7,+3"},
    {'7', "U1E4U1L4;BM+7,+6"},
    {'8', "BM+1,-0;H1U1E1H1U1E1R2F1D1G1NL2F1D1G1L2;BM+6,0"},
    {'9', "BM+0,-1;F1R2E1U4H1L2G1D1F1R2;BM+4,+3"},
    {':', "BM+2,-1;U1;BM+0,-2;U1;BM+5,+5"},
    {',', "BM+2,0;NU1G1;BM+6,-1"},
};

using GlyphTable = std::array<std::string_view, 256>;

// Runs at compile time and copies only views, so the index points at the string literals of the
// table and owns nothing.
template <std::size_t N>
constexpr GlyphTable index_font(const GlyphPath (&font)[N]) {
  // Value-initialised, so a character without a table row keeps an empty path; draw_stroke_text
  // takes that as lacking.
  GlyphTable table{};
  // The cast keeps the subscript within 0 to 255 where char is signed: a char of -23 becomes 233.
  // If a character had two rows, the later one would win here.
  for (const GlyphPath& g : font) table[static_cast<unsigned char>(g.ch)] = g.path;
  return table;
}

constexpr GlyphTable kLargeIndex = index_font(kLargeFont);
constexpr GlyphTable kSmallIndex = index_font(kSmallFont);

}  // namespace

// The lookup is exact. Neither table has lower-case letters, so callers pass capitals.
std::string_view glyph_path(StrokeFont font, char ch) {
  const GlyphTable& table = font == StrokeFont::kLarge ? kLargeIndex : kSmallIndex;
  return table[static_cast<unsigned char>(ch)];
}

// The returned view refers to a static string and stays valid after the call. Both strings are
// built on the first call, whichever font is asked for.
std::string_view font_characters(StrokeFont font) {
  static const std::string large = [] {
    std::string s;
    for (const GlyphPath& g : kLargeFont) s += g.ch;
    return s;
  }();
  static const std::string small = [] {
    std::string s;
    for (const GlyphPath& g : kSmallFont) s += g.ch;
    return s;
  }();
  return font == StrokeFont::kLarge ? large : small;
}

// The pen comes in by value, so the caller's own copy stays put and the result is the way to
// continue a line. Starting at x 10 in the large font, "IL" goes 1 + 4 right for the I, to 15,
// then 6 + 3 for the L, and returns x 24.
Pen draw_stroke_text(Ui& ui, StrokeFont font, Pen pen, std::string_view text) {
  for (char ch : text) {
    const std::string_view path = glyph_path(font, ch);
    // A blank does not end up here, since both fonts give it a path that only moves the pen.
    if (path.empty()) {
      // A character the font lacks: refuse it audibly; the next character
      // is drawn where this one would have been.
      ui.plat.beep();
      continue;
    }
    // Moves the pen as well as drawing, which is what puts the next character in its place.
    follow_pen_path(ui.ega, pen, path);
  }
  return pen;
}

// The mask keeps the colour within 0 to 15, so 16 wraps to 0. The final pen is dropped, as callers
// place each text by its own corner.
void draw_vector_text(Ui& ui, int x, int y, std::string_view text, int colour) {
  draw_stroke_text(ui, StrokeFont::kLarge, Pen{x, y, colour & 15}, text);
}

void draw_small_vector_text(Ui& ui, int x, int y, std::string_view text, int colour) {
  // The pen is set directly rather than through a "BM x,y" path, so that a
  // negative x cannot turn the placement into a relative move.
  draw_stroke_text(ui, StrokeFont::kSmall, Pen{x, y, colour & 15}, text);
}

}  // namespace orv::screen
