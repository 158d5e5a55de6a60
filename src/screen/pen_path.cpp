/*
 * Turns a string of pen commands into lines on the active page. PathReader keeps one position in
 * the string and hands out letters, numbers and commas from it; follow_pen_path takes a letter at
 * a time, works out the target point, then draws to it, moves the pen there, or both. The pen
 * belongs to the caller, so its position and colour carry over from one path to the next.
 */
#include "screen/pen_path.h"

#include <cctype>

namespace orv::screen {

namespace {

class PathReader {
 public:
  explicit PathReader(std::string_view path) : path_(path) {}

  bool done() {
    skip_separators();
    return pos_ >= path_.size();
  }
  // Reads without a bounds check, so done() must have just returned false.
  char next_letter() { return static_cast<char>(std::toupper(static_cast<unsigned char>(path_[pos_++]))); }

  // An optionally signed number; `signed_out` tells whether a sign was
  // written. A missing number gives `fallback`.
  int number(int fallback, bool* signed_out = nullptr) {
    skip_blanks();
    bool negative = false, has_sign = false;
    if (pos_ < path_.size() && (path_[pos_] == '+' || path_[pos_] == '-')) {
      has_sign = true;
      negative = path_[pos_] == '-';
      ++pos_;
      skip_blanks();
    }
    if (signed_out) *signed_out = has_sign;
    if (pos_ >= path_.size() || !std::isdigit(static_cast<unsigned char>(path_[pos_]))) return fallback;
    long value = 0;
    // All digits are consumed, but they stop counting once the value reaches 100000. The result is
    // therefore at most 999999 and fits an int.
    while (pos_ < path_.size() && std::isdigit(static_cast<unsigned char>(path_[pos_]))) {
      // Keep absurd numbers from overflowing; the screen clips them anyway.
      if (value < 100000) value = value * 10 + (path_[pos_] - '0');
      ++pos_;
    }
    return static_cast<int>(negative ? -value : value);
  }

  // Consumes a "," (with blanks around it) when one follows.
  bool comma() {
    skip_blanks();
    if (pos_ < path_.size() && path_[pos_] == ',') {
      ++pos_;
      return true;
    }
    return false;
  }

 private:
  void skip_blanks() {
    while (pos_ < path_.size() && path_[pos_] == ' ') ++pos_;
  }
  void skip_separators() {
    while (pos_ < path_.size() && (path_[pos_] == ' ' || path_[pos_] == ';')) ++pos_;
  }

  std::string_view path_;
  std::size_t pos_ = 0;
};

}  // namespace

void follow_pen_path(Ega& ega, Pen& pen, std::string_view path) {
  PathReader in(path);
  bool blank = false;   // B: move without drawing
  bool back = false;    // N: return to the start after the move
  while (!in.done()) {
    const char c = in.next_letter();
    int tx = pen.x, ty = pen.y;
    switch (c) {
      // Cases that continue skip the reset at the foot of the loop, so a prefix survives them: in
      // "BC4R10" the B still applies to the R.
      case 'B': blank = true; continue;
      case 'N': back = true; continue;
      // The mask keeps the colour within 0-15, so C17 selects 1.
      case 'C': pen.colour = in.number(pen.colour) & 15; continue;
      // A negative count reverses the move: U-5 goes five pixels down.
      case 'U': ty -= in.number(1); break;
      case 'D': ty += in.number(1); break;
      case 'L': tx -= in.number(1); break;
      case 'R': tx += in.number(1); break;
      case 'E': { const int n = in.number(1); tx += n; ty -= n; break; }
      case 'F': { const int n = in.number(1); tx += n; ty += n; break; }
      case 'G': { const int n = in.number(1); tx -= n; ty += n; break; }
      case 'H': { const int n = in.number(1); tx -= n; ty -= n; break; }
      case 'M': {
        bool relative = false;
        // From (100, 50), M+10,5 leads to (110, 55) but M10,5 to (10, 5). Without a comma the
        // second number is 0.
        const int a = in.number(0, &relative);
        const int b = in.comma() ? in.number(0) : 0;
        if (relative) {
          tx += a;
          ty += b;
        } else {
          tx = a;
          ty = b;
        }
        break;
      }
      default: continue;  // not a command of the notation
    }
    if (!blank) ega.line(pen.x, pen.y, tx, ty, pen.colour);
    if (!back) {
      pen.x = tx;
      pen.y = ty;
    }
    blank = back = false;
  }
}

}  // namespace orv::screen
