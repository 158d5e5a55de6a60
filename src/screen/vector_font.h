// Line-drawn lettering for titles and labels: a large and a small stroke
// font, each a table of pen paths (see pen_path.h for the notation).
#pragma once

#include <string_view>

#include "screen/pen_path.h"
#include "screen/ui.h"

namespace orv::screen {

// Draws `text` in the large stroke font with the pen starting at (x, y),
// the bottom-left corner of the first character. Characters the font lacks
// beep and leave the pen where it is.
void draw_vector_text(Ui& ui, int x, int y, std::string_view text, int colour);
// The same in the small stroke font.
void draw_small_vector_text(Ui& ui, int x, int y, std::string_view text, int colour);

enum class StrokeFont { kLarge, kSmall };

// The pen path of `ch`, or empty when the font lacks the character.
std::string_view glyph_path(StrokeFont font, char ch);
// Every character the font has, in table order.
std::string_view font_characters(StrokeFont font);
// Draws `text` from `pen` (position and colour) and returns the pen as the
// last character left it.
Pen draw_stroke_text(Ui& ui, StrokeFont font, Pen pen, std::string_view text);

}  // namespace orv::screen
