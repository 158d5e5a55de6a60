// Any bytes from the link through the terminal and the recogniser behind
// it: no crash, after every piece the terminal's state in range, and at the
// end nothing drawn outside the terminal's part of the screen but what the
// recogniser shows in the panel.
//
// Input: byte 0 picks the layout, the game location, the capture mode, the
// Starlog state and the stars; byte 1 the size of the pieces the rest is
// handed over in (1 to 16 bytes, or all at once).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "platform/platform.h"
#include "status/panel.h"
#include "terminal/display.h"
#include "app/state.h"

namespace {

using orv::terminal::ListingAnimation;

constexpr int kPanelColour = 6;

// Aborts, naming the broken invariant, so that the fuzzer reports it.
// The first pixel row the terminal never draws on: below the split
// window's clear and the listing figure's outline, or below the full
// window's clear.
int first_panel_y(const orv::State& st) { return st.panel.terminal_rows == orv::kSplitRows ? 202 : 331; }

void check(const orv::State& st) {
  const auto& t = st.term;
  const int lowest_row = std::max(25, st.panel.terminal_rows + 1);
  REQUIRE(st.ega.cursor_row() >= 1 && st.ega.cursor_row() <= lowest_row);
  REQUIRE(st.ega.cursor_column() >= 1 && st.ega.cursor_column() <= 80);
  REQUIRE(t.remembered_row >= 1 && t.remembered_row <= lowest_row);
  REQUIRE(t.remembered_column >= 1 && t.remembered_column <= 80);
  REQUIRE(t.saved_row >= 0 && t.saved_row <= lowest_row);
  REQUIRE(t.ansi_foreground >= 0 && t.ansi_foreground <= 31);
  REQUIRE(t.ansi_background >= 0 && t.ansi_background <= 7);
  REQUIRE(t.collected.size() <= orv::terminal::kEscapeLimit + 1);
  REQUIRE(t.collecting || t.collected.empty());
  REQUIRE(t.line_buffer.size() <= orv::terminal::kLineBufferLimit);
  REQUIRE(t.history.size() <= orv::terminal::kHistoryLines);
  for (const auto& line : t.history) REQUIRE(line.size() <= orv::terminal::kLineBufferLimit);
  const ListingAnimation& a = t.listing;
  REQUIRE(a.vertex.x >= 0 && a.vertex.x <= ListingAnimation::kRight);
  REQUIRE(a.vertex.y >= 0 && a.vertex.y <= ListingAnimation::kBottom);
  REQUIRE(a.drawn >= 0 && a.drawn <= ListingAnimation::kTrail);
  REQUIRE(a.oldest >= 0 && a.oldest < ListingAnimation::kTrail);
}

// The recogniser behind the terminal legitimately draws into the split
// layout's panel: the location's command list and the last-move field
// (a last move longer than the field is cut at its 11 characters).
bool recogniser_area(const orv::State& st, int x, int y) {
  if (st.panel.terminal_rows != orv::kSplitRows) return false;
  using namespace orv::status;
  const bool menu = x >= kMenuX1 && x <= kMenuX2 && y >= kMenuY1 && y <= kMenuY2;
  const bool last_move = x >= 183 && x < 183 + 8 * 11 && y >= 272 && y < 272 + 8;
  return menu || last_move;
}

void check_panel_untouched(const orv::State& st) {
  const std::vector<std::uint8_t> p = st.ega.page_pixels(st.ega.active_page());
  for (int y = first_panel_y(st); y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if (!recogniser_area(st, x, y)) REQUIRE(p[static_cast<std::size_t>(y * 640 + x)] == kPanelColour);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto plat = orv::platform::make_headless_platform(
      nullptr, orv::platform::Dos(std::filesystem::temp_directory_path().string()));
  if (size < 2) return 0;
  const std::uint8_t config = data[0];
  const std::size_t piece = data[1] % 17 == 0 ? size : data[1] % 17;
  data += 2;
  size -= 2;

  auto st = std::make_unique<orv::State>(*plat);
  st->panel.terminal_rows = (config & 1) ? orv::kFullRows : orv::kSplitRows;
  st->game.location = static_cast<orv::status::GameLocation>((config >> 1) & 7);  // 2 is the computer prompt
  constexpr int kModes[4] = {0, 0, 12, 6};
  st->capture.mode = static_cast<orv::terminal::CaptureMode>(kModes[(config >> 4) & 3]);
  st->starlog.on = (config & 0x40) != 0;  // no file open: nothing written
  st->settings.space_graphics = (config & 0x80) != 0;
  st->ega.fill_rect(0, first_panel_y(*st), 639, 349, kPanelColour);

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < bytes.size(); i += piece) {
    orv::terminal::process_received(st->display_parts, bytes.substr(i, piece));
    check(*st);
  }
  check_panel_untouched(*st);
  return 0;
}
