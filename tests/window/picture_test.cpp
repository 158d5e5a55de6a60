// How the window shows the page: the 4:3 picture's place in the window, the
// nearest-pixel stretch, and the changed parts of the page that are drawn
// again instead of the whole window. Then the same in the window platform
// itself, read back from its window surface on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/window_sdl.h"
#include "testlib/test_platform.h"
#include "window/virtual_display.h"

namespace orv::platform {
namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;

std::vector<std::uint8_t> patterned_page() {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) page[static_cast<std::size_t>(y * kW + x)] = static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
  return page;
}

// Colour i is drawn as the number 100 + i, so that a pixel read back names
// the page colour it shows.
constexpr std::uint32_t kColours[16] = {100, 101, 102, 103, 104, 105, 106, 107,
                                        108, 109, 110, 111, 112, 113, 114, 115};

// A window's pixels, outside the picture 0.
struct WindowPixels {
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> px;
  WindowPixels(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height, 0) {}
  std::uint32_t* at(int x, int y) { return px.data() + static_cast<std::ptrdiff_t>(y) * w + x; }
  void draw(const PictureStretch& s, Frame page, PixelRect r) { s.draw(page, r, kColours, at(r.x, r.y), w); }
};

TEST(PictureArea, IsTheLargestCentredFourByThreeRectangle) {
  const struct {
    int w, h;
    PixelRect want;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
      {1400, 960, {60, 0, 1280, 960}},    {640, 700, {0, 110, 640, 480}},
      {1001, 750, {0, 0, 1000, 750}},     {320, 240, {0, 0, 320, 240}},
      {0, 480, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(picture_area(c.w, c.h), c.want) << c.w << " x " << c.h;
}

// Every window pixel shows the page pixel under its centre, at sizes that
// stretch by whole and by broken factors, shrink, and leave bars.
TEST(PictureStretch, EachWindowPixelShowsThePagePixelUnderItsCentre) {
  const std::vector<std::uint8_t> page = patterned_page();
  const std::pair<int, int> sizes[] = {{640, 480}, {1280, 960}, {1000, 750}, {320, 240}, {1400, 960}, {777, 1001}};
  for (const auto& [ww, wh] : sizes) {
    const PictureStretch s(picture_area(ww, wh));
    const PixelRect a = s.area();
    WindowPixels win(ww, wh);
    win.draw(s, page, a);
    for (int y = 0; y < wh; ++y)
      for (int x = 0; x < ww; ++x) {
        const std::uint32_t got = *win.at(x, y);
        if (x < a.x || x >= a.x + a.w || y < a.y || y >= a.y + a.h) {
          ASSERT_EQ(got, 0u) << "outside the picture at " << x << "," << y << " in " << ww << " x " << wh;
          continue;
        }
        const int px = static_cast<int>(std::floor((x - a.x + 0.5) * kW / a.w));
        const int py = static_cast<int>(std::floor((y - a.y + 0.5) * kH / a.h));
        ASSERT_EQ(got, kColours[page[static_cast<std::size_t>(py * kW + px)]])
            << "window " << x << "," << y << " in " << ww << " x " << wh;
      }
  }
}

TEST(ChangedRegions, CoverWhatChangedAndLittleElse) {
  const std::vector<std::uint8_t> before = patterned_page();
  EXPECT_TRUE(changed_regions(before, before).empty());

  // Two lamps at the ends of one row of the panel: two small rectangles,
  // not the band between them.
  std::vector<std::uint8_t> lamps = before;
  for (int y = 300; y < 304; ++y) {
    lamps[static_cast<std::size_t>(y * kW + 10)] ^= 1;
    lamps[static_cast<std::size_t>(y * kW + 630)] ^= 1;
  }
  const std::vector<PixelRect> two = changed_regions(before, lamps);
  ASSERT_EQ(two.size(), 2u);
  for (const PixelRect& r : two) EXPECT_LE(r.w * r.h, 32 * 10);

  // A changed page is one rectangle, the page.
  std::vector<std::uint8_t> all(before.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(before[i] ^ 8);
  const std::vector<PixelRect> whole = changed_regions(before, all);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0], (PixelRect{0, 0, kW, kH}));
}

// The picture kept up to date by drawing only the changed regions is the
// picture drawn whole, after every step of a run of edits that fall on
// tile edges, the page's corners and scattered pixels.
TEST(ChangedRegions, DrawnAloneKeepThePictureEqualToAWholeDrawing) {
  std::mt19937 rng(1);
  for (const auto& [ww, wh] : {std::pair{1280, 960}, {1000, 750}, {320, 240}, {1400, 1000}}) {
    const PictureStretch s(picture_area(ww, wh));
    std::vector<std::uint8_t> page = patterned_page();
    WindowPixels kept(ww, wh);
    kept.draw(s, page, s.area());
    for (int step = 0; step < 40; ++step) {
      std::vector<std::uint8_t> next = page;
      auto set = [&](int x, int y) { next[static_cast<std::size_t>(y * kW + x)] = static_cast<std::uint8_t>(rng() % 16); };
      switch (step % 4) {
        case 0:  // the corners and the tile edges next to them
          for (const auto& [x, y] : {std::pair{0, 0}, {kW - 1, kH - 1}, {31, 9}, {32, 10}, {kW - 1, 0}, {0, kH - 1}})
            set(x, y);
          break;
        case 1:  // scattered pixels
          for (int i = 0; i < 25; ++i) set(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH));
          break;
        case 2:  // a text row's worth
          for (int y = 8 * 7; y < 8 * 8; ++y)
            for (int x = 0; x < kW; ++x) set(x, y);
          break;
        case 3:  // a box
          for (int y = 100; y < 181; ++y)
            for (int x = 203; x < 330; ++x) set(x, y);
          break;
      }
      for (const PixelRect& r : changed_regions(page, next)) {
        const PixelRect w = s.window_rect(r);
        if (!w.empty()) kept.draw(s, next, w);
      }
      page = std::move(next);
      WindowPixels fresh(ww, wh);
      fresh.draw(s, page, s.area());
      ASSERT_EQ(kept.px, fresh.px) << "step " << step << " in " << ww << " x " << wh;
    }
  }
}

// --- the window platform -------------------------------------------------

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The one window the platform has open.
SDL_Window* the_window() {
  for (Uint32 id = 1; id < 10000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// Checks the window's surface against `page` stretched into it, with black
// bars; returns the first difference, or an empty text.
std::string window_differs(SDL_Window* window, const std::vector<std::uint8_t>& page) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  const int bpp = surface ? surface->format->BytesPerPixel : 0;
  if (bpp != 2 && bpp != 4) return "no 16- or 32-bit window surface";
  const PictureStretch s(picture_area(surface->w, surface->h));
  const PixelRect a = s.area();
  WindowPixels want(surface->w, surface->h);
  want.draw(s, page, a);
  const auto& pal = ega_palette();
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
      const Uint32 v = bpp == 4 ? reinterpret_cast<const Uint32*>(row)[x] : reinterpret_cast<const Uint16*>(row)[x];
      const bool inside = x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
      const std::uint32_t c = inside ? *want.at(x, y) - 100 : 0;
      if (v != SDL_MapRGB(surface->format, pal[c][0], pal[c][1], pal[c][2]))
        return "window pixel " + std::to_string(x) + "," + std::to_string(y) + " of " + std::to_string(surface->w) +
               " x " + std::to_string(surface->h);
    }
  return {};
}

// The dummy driver's 32-bit surface takes the palette directly; a 16-bit X
// screen's surface takes it converted.
void follow_the_page_through_changes_and_a_resize() {
  test::ScratchDir dir;
  std::string error;
  auto plat = make_window_platform(nullptr, Dos(dir.path()), 2, error);
  ASSERT_TRUE(plat) << error;
  std::vector<std::uint8_t> page = patterned_page();
  Observer o;
  o.visible_frame = [&] { return Frame(page.data(), page.size()); };
  plat->set_observer(o);
  SDL_Window* window = the_window();
  ASSERT_NE(window, nullptr);

  plat->present_now();
  EXPECT_EQ(window_differs(window, page), "");
  // A lamp's few pixels, then a line of text: drawn as changes.
  for (int y = 280; y < 284; ++y) page[static_cast<std::size_t>(y * kW + 600)] ^= 3;
  plat->present_now();
  EXPECT_EQ(window_differs(window, page), "");
  for (int x = 0; x < kW; ++x) page[static_cast<std::size_t>(17 * kW + x)] = 14;
  plat->present_now();
  EXPECT_EQ(window_differs(window, page), "");
  // A wider window: bars beside the picture, the page drawn whole again
  // though it did not change.
  SDL_SetWindowSize(window, 1500, 960);
  plat->key_waiting();  // takes in the window's events
  plat->present_now();
  EXPECT_EQ(window_differs(window, page), "");
  page[0] = 15;
  plat->present_now();
  EXPECT_EQ(window_differs(window, page), "");
}

TEST(WindowPicture, TheWindowFollowsThePageThroughChangesAndAResize) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  follow_the_page_through_changes_and_a_resize();
}

TEST(WindowPicture, OnASixteenBitScreenTheColoursAreConverted) {
  const std::string xvfb = test::find_on_path("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  test::ScratchDir fb;
  test::VirtualDisplay display(xvfb, fb.path(), 16);
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  ScopedEnv video("SDL_VIDEODRIVER", "x11");
  ScopedEnv where("DISPLAY", display.name().c_str());
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  follow_the_page_through_changes_and_a_resize();
}

// A picture drawn just before the program rests is in the window while it
// rests, whatever the display-rate limit held back.
TEST(WindowPicture, WhatWasDrawnIsShownBeforeAWait) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  test::ScratchDir dir;
  std::string error;
  auto plat = make_window_platform(nullptr, Dos(dir.path()), 1, error);
  ASSERT_TRUE(plat) << error;
  std::vector<std::uint8_t> page = patterned_page();
  Observer o;
  o.visible_frame = [&] { return Frame(page.data(), page.size()); };
  plat->set_observer(o);
  SDL_Window* window = the_window();
  ASSERT_NE(window, nullptr);
  plat->present_now();
  page[static_cast<std::size_t>(200 * kW + 320)] ^= 5;
  plat->present();  // within the frame interval of the one above: held back
  plat->wait_for_input(1);
  EXPECT_EQ(window_differs(window, page), "");
  page[static_cast<std::size_t>(201 * kW + 320)] ^= 5;
  plat->pause_ms(1, false);
  EXPECT_EQ(window_differs(window, page), "");
}

}  // namespace
}  // namespace orv::platform
