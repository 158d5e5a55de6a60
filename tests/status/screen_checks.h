// Shared by the panel, recogniser and keyboard tests: the program started
// in-process over a link the test controls, and ways to look at the screen.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "screen/ega.h"
#include "screen/vector_font.h"
#include "app/app.h"
#include "app/state.h"
#include "testlib/fake_link.h"
#include "testlib/program_run.h"
#include "testlib/test_platform.h"

namespace orv::test {

// The program after start-up (title rolled away, panel copied to page 1).
struct Started {
  explicit Started(bool carrier = true) {
    install_icon_file(rig.dir);
    // The default settings, so that start-up does not ask for them.
    const std::string zone(11, ' ');
    rig.dir.write("TEST.cfg", " 1 " + zone + " 1 " + zone + "LPT1\r\n" +
                                  " 2 " + zone + " 0 " + zone + "Class 0       Class 9\r\n" +
                                  " 3 " + zone + " 2400 " + std::string(8, ' ') + " 1000 \r\n" +
                                  std::string(28, ' ') + "\r\n");
    wire.carrier = carrier;
    rig.st->link.factory = [this](const platform::LinkSettings&) {
      return std::make_unique<FakeLink>(wire);
    };
    app::Options o;
    o.game_name = "TEST";
    ok = app::start_up(*rig.st, o);
    wire.sent.clear();
    rig.plat->clear_played();
  }
  State& st() { return *rig.st; }
  screen::Ega& ega() { return rig.st->ega; }
  FakeLink::Wire wire;
  Rig rig;
  bool ok = false;
};

// The colour of pixel (x, y) of a screen block; -1 outside it.
inline int block_pixel(const screen::ScreenBlock& b, int x, int y) {
  if (!b.valid() || x < 0 || y < 0 || x >= b.width() || y >= b.height()) return -1;
  const int row_bytes = (b.width() + 7) / 8;
  const std::uint8_t* row = b.bytes.data() + 4 + static_cast<std::size_t>(y) * 4 * row_bytes;
  int c = 0;
  for (int plane = 0; plane < 4; ++plane)
    c |= ((row[plane * row_bytes + x / 8] >> (7 - x % 8)) & 1) << plane;
  return c;
}

// How many pixels of the rectangle have each colour.
inline std::array<int, 16> colour_counts(const screen::Ega& e, int x1, int y1, int x2, int y2) {
  std::array<int, 16> n{};
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) ++n[static_cast<std::size_t>(e.pixel(x, y))];
  return n;
}

inline int pixels_not(const screen::Ega& e, int colour, int x1, int y1, int x2, int y2) {
  const auto n = colour_counts(e, x1, y1, x2, y2);
  return (x2 - x1 + 1) * (y2 - y1 + 1) - n[static_cast<std::size_t>(colour)];
}

inline bool same_area(const screen::Ega& a, int pa, const screen::Ega& b, int pb, int x1, int y1,
                      int x2, int y2) {
  const std::vector<std::uint8_t> pa_px = a.page_pixels(pa);
  const std::vector<std::uint8_t> pb_px = b.page_pixels(pb);
  for (int y = y1; y <= y2; ++y)
    if (std::memcmp(pa_px.data() + y * screen::kWidth + x1, pb_px.data() + y * screen::kWidth + x1,
                    static_cast<std::size_t>(x2 - x1 + 1)) != 0)
      return false;
  return true;
}

// The pixels that drawing `draw` sets on a blank screen, as a mask.
inline std::vector<bool> drawn_mask(const std::function<void(Rig&)>& draw) {
  Rig scratch;
  scratch.st->ega.clear();
  draw(scratch);
  std::vector<bool> mask(screen::kPixels);
  const std::vector<std::uint8_t> px = scratch.st->ega.page_pixels(0);
  for (int i = 0; i < screen::kPixels; ++i) mask[static_cast<std::size_t>(i)] = px[static_cast<std::size_t>(i)] != 0;
  return mask;
}

// Lettering drawn three times a pixel apart (at x, x + 2 and x + 1 in
// colours `first`, `second` and `top`): each copy shows where the later
// ones do not cover it.
inline void expect_embossed(const screen::Ega& e, int x, int y, std::string_view text, int first,
                            int second, int top) {
  const std::string t(text);
  auto copy = [&](int at) {
    return drawn_mask([&](Rig& r) {
      screen::draw_small_vector_text(r.st->ui, at, y, t, 15);
    });
  };
  const auto a = copy(x), b = copy(x + 2), c = copy(x + 1);
  const std::vector<std::uint8_t> px = e.page_pixels(0);
  int wrong = 0, seen = 0;
  for (int i = 0; i < screen::kPixels; ++i) {
    const auto k = static_cast<std::size_t>(i);
    int want = -1;
    if (c[k]) want = top;
    else if (b[k]) want = second;
    else if (a[k]) want = first;
    if (want < 0) continue;
    ++seen;
    wrong += px[k] != want;
  }
  EXPECT_GT(seen, 0) << text;
  EXPECT_EQ(wrong, 0) << "lettering \"" << text << "\" at (" << x << ", " << y << ")";
}

// Large lettering drawn twice: at (x, y) in `shadow`, then one pixel up
// and right in `top`.
inline void expect_shadowed(const screen::Ega& e, int x, int y, std::string_view text, int shadow,
                            int top) {
  const std::string t(text);
  const auto a = drawn_mask([&](Rig& r) { screen::draw_vector_text(r.st->ui, x, y, t, 15); });
  const auto b = drawn_mask([&](Rig& r) { screen::draw_vector_text(r.st->ui, x + 1, y - 1, t, 15); });
  const std::vector<std::uint8_t> px = e.page_pixels(0);
  int wrong = 0, seen = 0;
  for (int i = 0; i < screen::kPixels; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!a[k] && !b[k]) continue;
    ++seen;
    wrong += px[k] != (b[k] ? top : shadow);
  }
  EXPECT_GT(seen, 0) << text;
  EXPECT_EQ(wrong, 0) << "lettering \"" << text << "\" at (" << x << ", " << y << ")";
}

// A box of draw_panel: the border along the top and left edges, the shadow
// along the bottom and right ones (looked at away from the corners).
inline void expect_box(const screen::Ega& e, int x, int y, int w, int h, int border, int shadow,
                       const std::string& what) {
  for (int k = 1; k <= 3; ++k) {
    const int px = x + w * k / 4, py = y + h * k / 4;
    EXPECT_EQ(e.pixel(px, y), border) << what << " top at x " << px;
    EXPECT_EQ(e.pixel(x, py), border) << what << " left at y " << py;
    EXPECT_EQ(e.pixel(px, y + h), shadow) << what << " bottom at x " << px;
    if (x + w < screen::kWidth) {
      EXPECT_EQ(e.pixel(x + w, py), shadow) << what << " right at y " << py;
    }
  }
}
inline void expect_raised(const screen::Ega& e, int x, int y, int w, int h, const std::string& what) {
  expect_box(e, x, y, w, h, 15, 8, what);
}
inline void expect_sunken(const screen::Ega& e, int x, int y, int w, int h, const std::string& what) {
  expect_box(e, x, y, w, h, 8, 15, what);
}
// A raised box with the dark frame one pixel outside.
inline void expect_button(const screen::Ega& e, int x, int y, const std::string& what) {
  expect_raised(e, x, y, 52, 25, what);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(e.pixel(x - 1, y + 25 * k / 4), 8) << what << " outline";
    EXPECT_EQ(e.pixel(x + 52 * k / 4, y - 1), 8) << what << " outline";
  }
}

// True when the screen shows the block at (x, y) pixel for pixel, each
// pixel exclusive-ored with `key`.
inline bool shows_block(const screen::Ega& e, int x, int y, const screen::ScreenBlock& b, int key = 0) {
  if (!b.valid()) return false;
  for (int r = 0; r < b.height(); ++r)
    for (int c = 0; c < b.width(); ++c)
      if (e.pixel(x + c, y + r) != (block_pixel(b, c, r) ^ key)) return false;
  return true;
}

// The hatch's colour at a screen pixel: light grey with dark-grey and white
// dots in diagonal rows.
inline int hatch_colour(int x, int y) {
  static const int rows[6][4] = {{191, 191, 191, 72}, {223, 223, 223, 36}, {239, 239, 239, 18},
                                 {253, 253, 253, 18}, {251, 251, 251, 36}, {247, 247, 247, 72}};
  const int* r = rows[y % 6];
  const int bit = 7 - x % 8;
  int c = 0;
  for (int p = 0; p < 4; ++p) c |= ((r[p] >> bit) & 1) << p;
  return c;
}

inline bool area_hatched(const screen::Ega& e) {
  for (int y = 206; y <= 292; ++y)
    for (int x = 286; x <= 635; ++x)
      if (e.pixel(x, y) != hatch_colour(x, y)) return false;
  return true;
}

}  // namespace orv::test
