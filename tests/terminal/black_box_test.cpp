// The Black Box: the records a received stream is written as, the pieces
// a recording is played back in, playback drawing what the live stream
// drew, and the key's refusals; through the main loop where keys and
// received bytes meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/state.h"
#include "database/capture.h"
#include "screen/toolkit.h"
#include "terminal/black_box.h"
#include "testlib/fake_link.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using terminal::BlackBoxMode;
using terminal::PlaybackReader;

// The example of a recorded exchange: two lines, each ended by CR LF.
constexpr std::string_view kTwoLines = "ABC\r\nDEF\r\n";
constexpr std::string_view kTwoLinesRecorded = "ABC\r\r\n\n\r\nDEF\r\r\n\n\r\n";

// A program state over a fake link whose carrier the test switches, with
// no stars so that the terminal's pixels are all its own, and a trace.
struct Box {
  explicit Box(bool carrier = true) : rig(std::make_unique<FakeLink>(wire)) {
    wire.carrier = carrier;
    // Offline from the start: the one-time NO CARRIER notice is behind us.
    st.term.no_carrier_shown = !carrier;
    st.settings.space_graphics = false;
    std::string error;
    EXPECT_TRUE(rig.plat->open_trace(rig.dir.path() + "/trace.txt", error)) << error;
  }
  void key(const platform::Key& k) {
    rig.plat->push_key(k);
    app::main_loop_pass(st);
  }
  // Passes until the Black Box is off (bounded, so a playback that never
  // ends fails instead of hanging).
  int run_until_off() {
    int passes = 0;
    while (st.black_box.active() && passes < 100000) {
      app::main_loop_pass(st);
      ++passes;
    }
    return passes;
  }
  std::string recording() const { return rig.dir.read("OVRECORD.OVT"); }
  std::string trace() const { return rig.dir.read("trace.txt"); }
  bool button_pressed(int n) const {
    const screen::ButtonCorner c = screen::button_corner(n);
    return st.ega.pixel(c.x, c.y) == 8;
  }

  FakeLink::Wire wire;
  Rig rig;
  State& st = *rig.st;
};

// Records `stream` handed over in pieces of `piece` bytes (0: all at once).
std::string record(std::string_view stream, std::size_t piece) {
  Box b;
  b.key(std::string(1, platform::ctrl::kB));
  EXPECT_EQ(b.st.black_box.mode, BlackBoxMode::kRecording);
  if (piece == 0) piece = stream.size() + 1;
  for (std::size_t i = 0; i < stream.size(); i += piece)
    terminal::record_received(b.st.black_box, stream.substr(i, piece));
  b.key(std::string(1, platform::ctrl::kB));
  EXPECT_FALSE(b.st.black_box.active());
  return b.recording();
}

TEST(BlackBoxRecording, RecordsAsTheFileLayoutSays) {
  struct Case {
    const char* name;
    std::string stream;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"two lines", std::string(kTwoLines), std::string(kTwoLinesRecorded)},
      {"escapes kept as they came", "\x1b[1;33mHi\x1b[0m\n", "\x1b[1;33mHi\x1b[0m\r\n\n\r\n"},
      {"empty lines give line feed records only", "\n\n", "\n\r\n\n\r\n"},
      {"line feed then carriage return", "a\n\rb\n", "a\r\n\n\r\n\rb\r\n\n\r\n"},
      // The game's last prompt follows the last line feed: it is kept as
      // the recording's last record.
      {"text after the last line feed", "x\nCommand? : ", "x\r\n\n\r\nCommand? : \r\n"},
      {"nothing received", "", ""},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{3}})
      EXPECT_EQ(record(c.stream, piece), c.file) << c.name << ", pieces of " << piece;
  }
}

TEST(BlackBoxRecording, ALongLineIsRecordedWhole) {
  const std::string line(3 * terminal::Recorder::kHeldLimit + 17, 'z');
  EXPECT_EQ(record(line + "\n" + line, 1000), line + "\r\n\n\r\n" + line + "\r\n");
}

TEST(BlackBoxRecording, TypedKeysAreSentButNotRecorded) {
  Box b;
  b.key(std::string(1, platform::ctrl::kB));
  EXPECT_TRUE(b.button_pressed(14));
  b.wire.incoming = std::string(kTwoLines);
  b.rig.plat->push_text("typed");
  for (int i = 0; i < 8; ++i) app::main_loop_pass(b.st);
  b.key(std::string(1, platform::ctrl::kB));
  EXPECT_FALSE(b.button_pressed(14));
  EXPECT_EQ(b.wire.sent, "typed");
  EXPECT_EQ(b.recording(), kTwoLinesRecorded);
}

TEST(BlackBoxRecording, BytesReceivedDuringACaptureAreRecorded) {
  Box b;
  b.key(std::string(1, platform::ctrl::kB));
  const std::string received = "c\r\nComputer command [TL=00:00:00]:[1] (?=Help)?";
  b.wire.incoming = received;
  database::CaptureRun run;
  database::run_capture_dialogue(b.st.capture_parts, run, "{send c}{%9}");
  b.key(std::string(1, platform::ctrl::kB));
  EXPECT_EQ(b.wire.sent, "c");
  EXPECT_EQ(b.recording(), "c\r\r\n\n\r\nComputer command [TL=00:00:00]:[1] (?=Help)?\r\n");
}

// All pieces of a recording read through blocks of `block` bytes.
std::vector<PlaybackReader::Piece> pieces_of(const std::string& file, std::size_t block) {
  std::size_t at = 0;
  PlaybackReader reader([&](char* into, std::size_t max) {
    const std::size_t n = std::min({max, block, file.size() - at});
    file.copy(into, n, at);
    at += n;
    return n;
  });
  std::vector<PlaybackReader::Piece> pieces;
  do {
    pieces.push_back(reader.next_playback_piece());
  } while (!pieces.back().last && pieces.size() < 1000);
  return pieces;
}

TEST(BlackBoxPlayback, PiecesOfTheTwoLineRecording) {
  // One piece per record, as it was received.
  const std::vector<std::string> expected = {"ABC\r", "\n", "DEF\r", "\n"};
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
    const auto pieces = pieces_of(std::string(kTwoLinesRecorded), block);
    ASSERT_EQ(pieces.size(), expected.size()) << "blocks of " << block;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].text, expected[i]) << "piece " << i << ", blocks of " << block;
      EXPECT_EQ(pieces[i].last, i + 1 == pieces.size());
      EXPECT_FALSE(pieces[i].continued);
    }
  }
}

TEST(BlackBoxPlayback, ARecordThatNeverEndsComesInBoundedParts) {
  std::string record;
  for (std::size_t i = 0; record.size() < 2 * PlaybackReader::kPieceLimit + 5; ++i) record += i % 7 ? 'q' : '\r';
  for (const std::string& file : {record, record + "\r\n"}) {
    const auto pieces = pieces_of(file, 4096);
    ASSERT_EQ(pieces.size(), 3u);
    std::string whole;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_LE(pieces[i].text.size(), PlaybackReader::kPieceLimit);
      EXPECT_EQ(pieces[i].continued, i > 0);
      EXPECT_EQ(pieces[i].last, i == 2);
      whole += pieces[i].text;
    }
    EXPECT_EQ(whole, record);
  }
}

// Draws `stream` as the live game would, on a fresh state.
struct Live {
  explicit Live(std::string_view stream) {
    live.st->settings.space_graphics = false;
    terminal::process_received_bytes(live.st->display_parts, stream);
  }
  Rig live;
};

// The recording of `stream`, played back offline, draws the terminal
// window as the live stream did and leaves the same line history.
TEST(BlackBoxPlayback, DrawsWhatTheLiveStreamDrew) {
  const std::string esc = "\x1b";
  const std::string long_line(5000, 'L');
  const std::vector<std::pair<const char*, std::string>> streams = {
      {"two lines", std::string(kTwoLines)},
      {"colours and cursor moves",
       esc + "[2J" + esc + "[H" + esc + "[1;33mSector  : " + esc + "[0;32m1234\r\n" + esc + "[10;5HHere" +
           esc + "[K\r\n"},
      {"blank lines", "one\r\n\r\n\r\ntwo\r\n"},
      {"line feeds back to back", "a\n\n\nb\n\n"},
      {"a carriage return inside an escape", esc + "[1;\r33mX\r\n"},
      {"line ends of other kinds", "lf only\nlf cr\n\rcr alone\rafter\r\r\n"},
      {"a prompt after the last line", "done\r\nCommand [TL=00:00:00]:[1] (?=Help) : "},
      {"a line longer than a piece", long_line + "\r\n" + long_line},
      {"many lines, the window scrolls", [] {
         std::string s;
         for (int i = 0; i < 60; ++i) s += "Line " + std::to_string(i) + "\r\n";
         return s;
       }()},
  };
  for (const auto& [name, stream] : streams) {
    const std::string file = record(stream, 7);
    Live live(stream);
    Box b(false);
    b.rig.dir.write("OVRECORD.OVT", file);
    b.key(std::string(1, platform::ctrl::kB));
    ASSERT_EQ(b.st.black_box.mode, BlackBoxMode::kPlayback) << name;
    b.run_until_off();
    EXPECT_FALSE(b.st.black_box.active()) << name;
    EXPECT_FALSE(b.button_pressed(14)) << name;
    EXPECT_EQ(b.st.term.history, live.live.st->term.history) << name;
    EXPECT_EQ(b.st.term.line_buffer, live.live.st->term.line_buffer) << name;
    bool same = true;
    for (int y = 0; y < 8 * kSplitRows && same; ++y)
      for (int x = 0; x < 640 && same; ++x) same = b.st.ega.pixel(x, y) == live.live.st->ega.pixel(x, y);
    EXPECT_TRUE(same) << name;
    EXPECT_EQ(b.trace().find("message:"), std::string::npos) << name << ": " << b.trace();
  }
}

TEST(BlackBoxPlayback, TheTwoLineExampleShowsTwoLines) {
  Box b(false);
  b.rig.dir.write("OVRECORD.OVT", kTwoLinesRecorded);
  b.st.ega.locate(5, 1);
  b.key(std::string(1, platform::ctrl::kB));
  EXPECT_TRUE(b.button_pressed(14));
  b.run_until_off();
  EXPECT_EQ(b.st.term.history, (std::deque<std::string>{"ABC", "DEF"}));
  // Each line feed acted once: ABC on row 5, DEF on row 6, the cursor on row 7.
  EXPECT_EQ(b.st.ega.cursor_row(), 7);
  EXPECT_EQ(b.st.ega.cursor_column(), 1);
  // The file stays for another playback.
  EXPECT_EQ(b.recording(), kTwoLinesRecorded);
}

TEST(BlackBoxPlayback, CtrlBStopsItAtOnce) {
  std::string stream;
  for (int i = 0; i < 50; ++i) stream += "Line " + std::to_string(i) + "\r\n";
  Box b(false);
  b.rig.dir.write("OVRECORD.OVT", record(stream, 0));
  // Nine pieces: each line comes as two ("Line 0\r", then its line feed),
  // so four lines are done and the fifth begun.
  b.key(std::string(1, platform::ctrl::kB));
  for (int i = 0; i < 8; ++i) app::main_loop_pass(b.st);
  const std::deque<std::string> shown = b.st.term.history;
  ASSERT_EQ(shown.size(), 4u);
  ASSERT_EQ(b.st.term.line_buffer, "Line 4");
  b.key(std::string(1, platform::ctrl::kB));
  EXPECT_FALSE(b.st.black_box.active());
  EXPECT_FALSE(b.button_pressed(14));
  for (int i = 0; i < 20; ++i) app::main_loop_pass(b.st);
  EXPECT_EQ(b.st.term.history, shown);
  EXPECT_EQ(b.st.term.line_buffer, "Line 4");
}

TEST(BlackBoxPlayback, MissingEmptyAndCutOffRecordings) {
  struct Case {
    const char* name;
    bool file_there;
    std::string file;
    std::string message;  // traced, empty: none
    bool file_kept;
    std::deque<std::string> history;
  };
  const std::vector<Case> cases = {
      {"missing", false, "", "OVRECORD.OVT Not Found!", false, {}},
      {"empty, and deleted", true, "", "OVRECORD.OVT Not Found!", false, {}},
      {"cut off after a line", true, "ABC\r\r\n\n\r\nDE", std::string(terminal::kRecordingCutOff), true, {"ABC"}},
      {"cut off in a line feed record", true, "ABC\r\r\n\n\r", std::string(terminal::kRecordingCutOff), true,
       {"ABC"}},
      {"cut off in an escape", true, "\x1b[1;3", std::string(terminal::kRecordingCutOff), true, {}},
      {"only the line feed record", true, "\n\r\n", "", true, {""}},
  };
  for (const Case& c : cases) {
    Box b(false);
    if (c.file_there) b.rig.dir.write("OVRECORD.OVT", c.file);
    b.key(std::string(1, platform::ctrl::kB));
    b.run_until_off();
    EXPECT_FALSE(b.st.black_box.active()) << c.name;
    EXPECT_FALSE(b.button_pressed(14)) << c.name;
    EXPECT_EQ(b.rig.dir.exists("OVRECORD.OVT"), c.file_kept) << c.name;
    EXPECT_EQ(b.st.term.history, c.history) << c.name;
    EXPECT_FALSE(b.st.term.collecting) << c.name;
    const std::string trace = b.trace();
    if (c.message.empty()) {
      EXPECT_EQ(trace.find("message:"), std::string::npos) << c.name << ": " << trace;
    } else {
      EXPECT_NE(trace.find("message: " + c.message + "\n"), std::string::npos) << c.name << ": " << trace;
    }
  }
  // After a cut-off playback the terminal takes text as before.
  Box b(false);
  b.rig.dir.write("OVRECORD.OVT", "\x1b[1;3");
  b.key(std::string(1, platform::ctrl::kB));
  b.run_until_off();
  terminal::process_received_bytes(b.st.display_parts, "ok\r\n");
  EXPECT_EQ(b.st.term.history.back(), "ok");
}

TEST(BlackBoxRecording, ARecordingThatCannotBeCreatedSaysSo) {
  Box b;
  // A directory where the recording would go.
  std::filesystem::create_directory(b.rig.dir.path() + "/OVRECORD.OVT");
  b.key(std::string(1, platform::ctrl::kB));
  EXPECT_FALSE(b.st.black_box.active());
  EXPECT_FALSE(b.button_pressed(14));
  EXPECT_NE(b.trace().find("message: Unable to create OVRECORD.OVT\n"), std::string::npos) << b.trace();
}

}  // namespace
}  // namespace orv::test
