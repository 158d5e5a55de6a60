// The pen-movement notation of the stroke fonts.
//
// A path is a string of commands; blanks and ";" between commands are
// ignored, and a blank may stand between a command letter and its number.
//
//   U n, D n, L n, R n     line n pixels up, down, left, right
//   E n, F n, G n, H n     diagonal line n pixels up-right, down-right,
//                          down-left, up-left
//   M x,y                  line to the point (x, y)
//   M+dx,dy  M-dx,dy       a sign before the first number makes the move
//                          relative; the second number may carry its own
//   B (prefix)             the next move only moves the pen
//   N (prefix)             the next move draws, then the pen goes back
//   C n                    the drawing colour becomes n
//
// Lines include both end points. A missing number counts as 1. Other
// characters are skipped.
#pragma once

#include <string_view>

#include "screen/ega.h"

namespace orv::screen {

struct Pen {
  int x = 0;
  int y = 0;
  int colour = 15;
};

// Follows `path` from the pen, drawing on the active page; the pen is left
// where the path ends and with the colour it last selected.
void follow_pen_path(Ega& ega, Pen& pen, std::string_view path);

}  // namespace orv::screen
