// Line-drawn lettering for titles and labels: a large and a small stroke
// font, each a table of pen paths (see pen_path.h for the notation).
#pragma once

#include <string_view>

#include "screen/ui.h"

namespace orv::screen {

// Draws `text` in the large stroke font with the pen starting at (x, y),
// the bottom-left corner of the first character. Characters the font lacks
// beep and leave the pen where it is.
void draw_vector_text(Ui& ui, int x, int y, std::string_view text, int colour);
// The same in the small stroke font.
void draw_small_vector_text(Ui& ui, int x, int y, std::string_view text, int colour);

}  // namespace orv::screen
