// The Black Box's playback reader over any bytes: no crash, pieces bounded,
// the reader always comes to an end, and the terminal it feeds keeps its
// cursor on the screen. A recording the recorder wrote from any received
// stream plays back exactly that stream, through the terminal's piece rule.
//
// Input: byte 0 bit 0 picks what the rest is (0: a recording file, 1: a
// received stream to record first); bits 1-4 the reader's block size (1
// to 15 bytes, 0: whole 4096-byte blocks).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/state.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "terminal/black_box.h"
#include "terminal/display.h"

namespace {

using orv::terminal::PlaybackReader;

PlaybackReader reader_over(std::string_view bytes, std::size_t block, std::size_t& at) {
  return PlaybackReader([bytes, block, &at](char* into, std::size_t max) {
    const std::size_t n = std::min({max, block, bytes.size() - at});
    bytes.copy(into, n, at);
    at += n;
    return n;
  });
}

void play_file(std::string_view file, std::size_t block) {
  static const auto plat = orv::platform::make_headless_platform(
      nullptr, orv::platform::Dos(orv::fuzz::scratch_dir("playback")));
  auto st = std::make_unique<orv::State>(*plat);
  st->settings.space_graphics = false;
  std::size_t at = 0;
  PlaybackReader reader = reader_over(file, block, at);
  std::size_t pieces = 0, text = 0;
  for (;;) {
    const PlaybackReader::Piece p = reader.next_playback_piece();
    REQUIRE(p.text.size() <= PlaybackReader::kPieceLimit);
    REQUIRE(++pieces <= file.size() + 1);
    text += p.text.size();
    REQUIRE(text <= file.size());
    if (p.continued) {
      orv::terminal::process_received_bytes(st->display_parts, p.text);
    } else {
      orv::terminal::process_received(st->display_parts, p.text);
    }
    REQUIRE(st->ega.cursor_row() >= 1 && st->ega.cursor_row() <= 25);
    REQUIRE(st->ega.cursor_column() >= 1 && st->ega.cursor_column() <= 80);
    if (p.last) break;
  }
  REQUIRE(at == file.size());
}

void record_and_play(std::string_view stream, std::size_t block) {
  const std::string& dir = orv::fuzz::scratch_dir("playback");
  const orv::platform::Dos dos(dir);
  {
    orv::terminal::Recorder recorder(dos.create("OVRECORD.OVT"));
    for (char c : stream) recorder.record_char(c);
    REQUIRE(recorder.finish());
  }
  const std::string file = orv::fuzz::read_all(dir + "/OVRECORD.OVT");
  REQUIRE(file.empty() || file.ends_with("\r\n"));
  std::size_t at = 0;
  PlaybackReader reader = reader_over(file, block, at);
  std::string shown;
  for (std::size_t n = 0;; ++n) {
    REQUIRE(n <= file.size() + 1);
    const PlaybackReader::Piece p = reader.next_playback_piece();
    std::string_view t = p.text;
    // The terminal's piece rule (a piece holding a line-end pair starts
    // after its line feed) must leave the records whole.
    if (!p.continued && t.size() > 2) {
      const std::size_t pair = t.find("\n\r");
      if (pair != std::string_view::npos) t.remove_prefix(pair + 1);
    }
    shown += t;
    if (p.last) break;
  }
  REQUIRE(!reader.cut_off() || file.empty());
  REQUIRE(shown == stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t config = data[0];
  const std::size_t block = ((config >> 1) & 15) == 0 ? PlaybackReader::kBlockSize : (config >> 1) & 15;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (config & 1) {
    record_and_play(rest, block);
  } else {
    play_file(rest, block);
  }
  return 0;
}
