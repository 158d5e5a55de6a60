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
// The quiet mode is an automation's: the game's answers are read but not
// shown (nor recognised), as in a capture, without a capture file.
enum class CaptureMode : int { kNormal = 0, kQuiet = 5, kPath = 6, kListing = 12 };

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

// Writes the received stream as the records of OVRECORD.OVT, each ended by
// CR LF: at every line feed, the bytes received since the previous one
// exactly as they came (one record, left out when there were none), then
// a record holding the line feed alone.
class Recorder {
 public:
  // Bytes of an unfinished record kept before they go to the file.
  static constexpr std::size_t kHeldLimit = 4096;

  explicit Recorder(std::unique_ptr<platform::OutFile> file) : file_(std::move(file)) {}
  ~Recorder() { finish(); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void record_char(char ch);
  // Ends the recording. The bytes received since the last line feed (the
  // game's last prompt, as a rule) become its last record, so that the
  // recording holds everything received. Returns false when any write
  // failed. Later calls do nothing and return the same.
  bool finish();

 private:
  std::unique_ptr<platform::OutFile> file_;  // null once finished
  std::string held_;          // the unfinished record's bytes not yet written
  bool in_record_ = false;    // the unfinished record has bytes (held or written)
  bool written_ok_ = true;
};

// Reads a recording back as the pieces playback hands the terminal, one
// record each: the bytes up to the record's closing CR LF. A record's own
// bytes never hold a line feed but that of a line feed record, so the first
// CR LF always closes it, and the records put together give back the
// received stream exactly.
//
// (Cutting pieces at every carriage return not directly after a line feed
// instead, and leaving the line feed behind to the terminal's piece rule,
// shows each line feed once only while the game ends its lines with CR LF:
// line feeds received back to back come out as extra blank lines.)
class PlaybackReader {
 public:
  // Reads up to `max` bytes into `into`; 0 at the end.
  using Source = std::function<std::size_t(char* into, std::size_t max)>;
  static constexpr std::size_t kBlockSize = 4096;
  // A record that runs on longer (the game never ending a line) is handed
  // over in parts of this size, so memory stays bounded.
  static constexpr std::size_t kPieceLimit = 4096;

  struct Piece {
    std::string text;
    // The rest of a record cut at kPieceLimit: its bytes go to the terminal
    // as they are, not as a piece of their own.
    bool continued = false;
    bool last = false;  // the recording ends with this piece
  };

  explicit PlaybackReader(Source source) : source_(std::move(source)) {}
  explicit PlaybackReader(std::unique_ptr<platform::InFile> file);

  Piece next_playback_piece();
  // True once the recording has ended without a record's closing CR LF
  // (a file cut off part-way through a record).
  bool cut_off() const { return !(second_last_ == '\r' && last_ == '\n'); }

 private:
  bool more();  // true when a byte is left to read (reads a block if needed)
  char take();

  Source source_;
  std::string block_;
  std::size_t pos_ = 0;
  bool ended_ = false;    // the source returned 0
  bool continuing_ = false;
  bool held_return_ = false;  // a carriage return read, not yet known to close the record
  char last_ = 0;         // the last byte read from the file
  char second_last_ = 0;  // the one before it
};

struct BlackBox {
  BlackBoxMode mode = BlackBoxMode::kOff;
  std::unique_ptr<Recorder> recording;      // while recording
  std::unique_ptr<PlaybackReader> playback;  // while playing back
  // Set while an automation exchanges a secret with the game: what arrives
  // meanwhile is not recorded.
  bool paused = false;
  bool active() const { return mode != BlackBoxMode::kOff; }
};

}  // namespace orv::terminal
