// The tune notation of the PC speaker: notes A-G with "#", "+" or "-" and
// an optional length and dots, O octave, < and >, L length, T tempo, P
// pause, MN ML MS styles, MF MB foreground and background. Blanks are
// ignored and case does not matter. The player keeps octave, length, tempo
// and style from one tune to the next, as the speaker of a PC does.
#pragma once

#include <string_view>
#include <vector>

namespace orv::platform {

struct Note {
  int frequency_hz = 0;   // 0 for a rest (a pause, or the silent end of a note)
  double duration_ms = 0;
};

class MusicPlayer {
 public:
  // Turns the tune into tones. `background` tells whether the tune (as it
  // ends) asked for background play.
  std::vector<Note> render(std::string_view tune, bool& background);

  int octave() const { return octave_; }
  int length() const { return length_; }
  int tempo() const { return tempo_; }

  // Frequency of note index 0-83 (octave * 12 + semitone from C).
  static int note_frequency(int index);

 private:
  enum class Style { kNormal, kLegato, kStaccato };
  int octave_ = 4;
  int length_ = 4;
  int tempo_ = 120;
  Style style_ = Style::kNormal;
  bool background_ = false;
};

}  // namespace orv::platform
