/*
 * Turns a tune string into tones and rests with their lengths in milliseconds. `render` reads one
 * command at a time through a `Cursor`, which deals with blanks, case and numbers. A command
 * either changes the player's octave, length, tempo, style or background flag, or appends notes
 * worked out from them. These members outlive the call, so the next tune starts from the state the
 * last one left.
 */
#include "platform/music.h"

#include <cctype>
#include <cmath>

namespace orv::platform {

namespace {

// Semitones above C of the notes A to G.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

struct Cursor {
  std::string_view s;
  std::size_t i = 0;
  void skip_blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ';')) ++i;
  }
  bool done() {
    skip_blanks();
    return i >= s.size();
  }
  // Reads `s[i]` without a check, so it may be called only after `done` returned false or `peek`
  // returned a character; both have also skipped the blanks.
  char next() { return static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++]))); }
  char peek() {
    skip_blanks();
    return i < s.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[i]))) : '\0';
  }
  // Reads a decimal number if one follows; -1 otherwise.
  int number() {
    skip_blanks();
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    // Stopping at 100000 keeps `v` below a million, so `int` cannot overflow; `render` skips the
    // digits left over.
    int v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 100000) v = v * 10 + (s[i++] - '0');
    return v;
  }
  int dots() {
    int n = 0;
    skip_blanks();
    while (i < s.size() && s[i] == '.') {
      ++n;
      ++i;
      skip_blanks();
    }
    return n;
  }
};

}  // namespace

int MusicPlayer::note_frequency(int index) {
  // Index 0 is C of octave 0. Octave 3 starts at middle C, so its A is the
  // 440 Hz of index 45, and the attention tune "l16 b g" in the default
  // octave 4 sounds about 988 Hz, then 784 Hz.
  return static_cast<int>(std::lround(440.0 * std::pow(2.0, (index - 45) / 12.0)));
}

std::vector<Note> MusicPlayer::render(std::string_view tune, bool& background) {
  std::vector<Note> out;
  Cursor c{tune};
  auto whole_ms = [&] { return 4.0 * 60000.0 / tempo_; };
  auto add_note = [&](int frequency, int length, int dots) {
    double ms = whole_ms() / length;
    // Each dot adds half of the previous addition: at tempo 120 a quarter lasts 500 ms, 750 with
    // one dot, 875 with two.
    double extra = ms;
    for (int d = 0; d < dots; ++d) {
      extra /= 2;
      ms += extra;
    }
    // In the normal style a 500 ms note sounds for 437.5 ms and is followed by 62.5 ms of silence.
    // Legato notes and rests are not split.
    double sounding = ms;
    if (frequency > 0) {
      if (style_ == Style::kNormal) sounding = ms * 7 / 8;
      else if (style_ == Style::kStaccato) sounding = ms * 3 / 4;
    }
    out.push_back({frequency, sounding});
    if (sounding < ms) out.push_back({0, ms - sounding});
  };
  while (!c.done()) {
    const char ch = c.next();
    if (ch >= 'A' && ch <= 'G') {
      int semitone = kSemitone[ch - 'A'];
      const char acc = c.peek();
      if (acc == '#' || acc == '+') {
        ++semitone;
        c.next();
      } else if (acc == '-') {
        --semitone;
        c.next();
      }
      int length = c.number();
      if (length < 1 || length > 64) length = length_;
      const int dots = c.dots();
      // An accidental can leave the range: C- in octave 0 gives -1, B+ in octave 6 gives 84. Both
      // become rests of the same length.
      const int index = octave_ * 12 + semitone;
      add_note(index < 0 || index > 83 ? 0 : note_frequency(index), length, dots);
    } else if (ch == 'N') {
      // N counts from 1, so N46 is index 45, the 440 Hz A. N0, a missing number or one above 84
      // gives a rest.
      const int n = c.number();
      const int dots = c.dots();
      if (n >= 1 && n <= 84) add_note(note_frequency(n - 1), length_, dots);
      else add_note(0, length_, dots);
    } else if (ch == 'O') {
      const int n = c.number();
      if (n >= 0 && n <= 6) octave_ = n;
    } else if (ch == '<') {
      if (octave_ > 0) --octave_;
    } else if (ch == '>') {
      if (octave_ < 6) ++octave_;
    } else if (ch == 'L') {
      const int n = c.number();
      if (n >= 1 && n <= 64) length_ = n;
    } else if (ch == 'T') {
      const int n = c.number();
      if (n >= 32 && n <= 255) tempo_ = n;
    } else if (ch == 'P') {
      int n = c.number();
      if (n < 1 || n > 64) n = length_;
      const int dots = c.dots();
      const Style keep = style_;
      add_note(0, n, dots);
      style_ = keep;
    } else if (ch == 'M') {
      const char m = c.peek();
      if (m == 'N') style_ = Style::kNormal;
      else if (m == 'L') style_ = Style::kLegato;
      else if (m == 'S') style_ = Style::kStaccato;
      else if (m == 'F') background_ = false;
      else if (m == 'B') background_ = true;
      if (m != '\0') c.next();
    }
    // Anything else is not part of the notation and is skipped.
  }
  background = background_;
  return out;
}

}  // namespace orv::platform
