// What the screen toolkit needs of the rest of the program: the screen, the
// platform, the sound and stars switches, the random numbers, whether the control panel is shown, the
// panel's idle animation, and the shared name list. Made once by the
// program state and handed to every toolkit call.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/ega.h"

namespace orv::screen {

using platform::Key;

// Entries of the shared name list are 76 characters, padded with blanks.
inline constexpr std::size_t kNameWidth = 76;

class NameList {
 public:
  // Makes the list hold entries 0 to `last`, all blank.
  void reset(int last) { entries_.assign(static_cast<std::size_t>(std::max(last, 0) + 1), blank()); }
  // Grows the list (keeping its entries) so that `index` exists.
  void ensure(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) >= entries_.size())
      entries_.resize(static_cast<std::size_t>(index) + 1, blank());
  }
  int last() const { return static_cast<int>(entries_.size()) - 1; }
  // Stores `text` cut or padded to 76 characters.
  void set(int index, std::string_view text) {
    ensure(index);
    std::string e(text.substr(0, kNameWidth));
    e.resize(kNameWidth, ' ');
    entries_[static_cast<std::size_t>(index)] = std::move(e);
  }
  // The entry, or a blank entry for an index outside the list.
  const std::string& get(int index) const {
    static const std::string empty = blank();
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return empty;
    return entries_[static_cast<std::size_t>(index)];
  }
  std::vector<std::string>& entries() { return entries_; }

 private:
  static std::string blank() { return std::string(kNameWidth, ' '); }
  std::vector<std::string> entries_;
};

struct Ui {
  Ui(platform::Platform& p, Ega& e) : plat(p), ega(e) {}

  platform::Platform& plat;
  Ega& ega;
  const bool* sound = nullptr;           // the sound setting; null counts as on
  const bool* space_graphics = nullptr;  // the stars setting; null counts as on
  std::function<bool()> panel_shown;     // true in the split layout
  std::function<void()> idle;            // one step of the panel's lamps
  NameList names;

  bool sound_on() const { return sound == nullptr || *sound; }
  bool space_graphics_on() const { return space_graphics == nullptr || *space_graphics; }

  // Uniform numbers in [0, 1) for the stars, the lamps and the animations;
  // seeded from the time of day at start-up (or a fixed seed).
  std::mt19937 rng{0};
  double random() { return std::generate_canonical<double, 32>(rng); }
  // One keyboard poll: the key, or empty. Runs one idle step when there is
  // no key and the panel is shown, then blocks briefly so that an idle loop
  // does not spin.
  Key poll_key(bool animate = true);
  // Waits for a key, animating the panel meanwhile.
  Key wait_key(bool animate = true);
};

}  // namespace orv::screen
