// What the terminal keeps between received characters.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace orv::terminal {

inline constexpr std::size_t kHistoryLines = 100;
// Characters after ESC that an escape sequence may collect; one more
// abandons it.
inline constexpr std::size_t kEscapeLimit = 60;
// The longest line the line buffer keeps. The game's lines are a few dozen
// characters; a stream that never ends its line keeps being drawn, but only
// this much of the line is kept, so memory stays bounded.
inline constexpr std::size_t kLineBufferLimit = 4096;

// The figure that moves in the hidden terminal window while a listing is
// captured: a triangle from a moving vertex to two fixed vertices on the
// bottom edge, leaving a trail of its last positions.
struct ListingAnimation {
  static constexpr int kTrail = 20;
  static constexpr int kRight = 639;   // area x 0-639
  static constexpr int kBottom = 200;  // area y 0-200
  static constexpr int kFixedLeftX = 260, kFixedRightX = 380, kFixedY = 200;
  struct Point {
    int x = 0;
    int y = 0;
  };
  bool running = false;  // cleared whenever the capture is not a listing
  int steps = 0;         // restarts at 0 when it passes 75
  int colour = 14;
  Point vertex;          // the moving vertex
  Point velocity;
  // Moving-vertex positions of the drawn triangles; `oldest` is the next to
  // be erased (the trail is a ring).
  std::array<Point, kTrail> trail{};
  int oldest = 0;
  int drawn = 0;  // triangles in the trail, up to kTrail
};

struct TerminalState {
  TerminalState() {
    collected.reserve(kEscapeLimit + 1);
    line_buffer.reserve(kLineBufferLimit);
  }

  int ansi_foreground = 7;   // bits 0-2 colour, bit 3 bright, bit 4 blink
  int ansi_background = 0;   // 0-7
  bool collecting = false;   // inside an escape sequence
  std::string collected;     // characters after ESC, at most 61
  int saved_row = 0;         // 0: nothing saved
  int saved_column = 0;
  int remembered_row = 1;    // written back to the cursor after each character
  int remembered_column = 1;
  std::string line_buffer;   // received since the last line feed
  // Characters of the current line past kLineBufferLimit: not kept, but
  // counted so that backspaces take them back first.
  std::size_t line_dropped = 0;
  std::deque<std::string> history;  // oldest first, at most 100
  bool extra_scroll_done = false;   // long-line rule at the computer prompt
  ListingAnimation listing;
  bool no_carrier_shown = false;    // the notice is shown once a run
  // Told of every completed line, whatever the capture mode (scripted runs
  // watch for their texts with it). Empty: nobody listens.
  std::function<void(std::string_view)> line_listener;
};

// While a capture from the game's computer runs the terminal draws
// nothing; in the listing mode it writes every completed line to the
// capture file, in the path mode the capture reads the lines itself.
enum class CaptureMode : int { kNormal = 0, kPath = 6, kListing = 12 };

struct Capture {
  CaptureMode mode = CaptureMode::kNormal;
  // Open for the length of a capture.
  std::unique_ptr<platform::OutFile> file;
  bool active() const { return mode != CaptureMode::kNormal; }
};

// The Starlog: a plain-text log of the lines the game prints.
struct Starlog {
  bool on = false;  // the log file is open (the panel's capture "ON")
  std::string name;
  std::unique_ptr<platform::OutFile> file;
};

// The Black Box records the raw received stream or plays a recording back.
enum class BlackBoxMode : int { kOff = 0, kPlayback = 1, kRecording = 2 };

struct BlackBox {
  BlackBoxMode mode = BlackBoxMode::kOff;
  std::unique_ptr<platform::OutFile> recording;
  std::unique_ptr<platform::InFile> playback;
  std::string record_buffer;
  bool active() const { return mode != BlackBoxMode::kOff; }
};

}  // namespace orv::terminal
