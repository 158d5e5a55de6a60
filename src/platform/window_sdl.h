// What the window platform fixes about its output, for the code (and the
// tests) that read that output back, and the pure parts of how it shows the
// page: where the 4:3 picture lies in the window, which parts of the page
// changed since the last picture, and the nearest-pixel stretch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace orv::platform {

// The speaker's samples: signed 16-bit, one channel, at this rate.
inline constexpr int kWindowAudioRateHz = 48000;

// The window's client size at scale N is N times this (a 4:3 picture; the
// 350 lines of the screen are stretched to 480).
inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;

// A rectangle of pixels: left, top, width, height (empty when w or h is 0).
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// The largest 4:3 rectangle centred in a window of this size in pixels;
// the rest of the window is black bars.
PixelRect picture_area(int window_w, int window_h);

// Rectangles of the page that together cover every pixel where `before`
// and `after` (both 640 x 350 colour indices) differ; none when they are
// equal. Small changes far apart (the panel's lamps) give separate small
// rectangles rather than one that spans the distance between them.
std::vector<PixelRect> changed_regions(Frame before, Frame after);

// The page stretched into a picture area by nearest pixel: each window
// pixel shows the page pixel under its centre.
class PictureStretch {
 public:
  explicit PictureStretch(PixelRect area = {});
  const PixelRect& area() const { return area_; }
  // The window pixels that show the page rectangle `page_rect` (empty when
  // the picture is too small to show any of them).
  PixelRect window_rect(PixelRect page_rect) const;
  // Writes the window pixels of `win` (inside the area) from `page`, each
  // colour index through `colours`. `dst` is window pixel (win.x, win.y);
  // its rows are `pitch_px` pixels apart.
  void draw(Frame page, PixelRect win, const std::uint32_t (&colours)[16], std::uint32_t* dst,
            std::ptrdiff_t pitch_px) const;

 private:
  PixelRect area_;
  std::vector<int> page_col_;   // the page column each area column shows
  std::vector<int> page_row_;   // the page row each area row shows
  std::vector<int> first_col_;  // the first area column showing page column c (641 entries)
  std::vector<int> first_row_;  // the first area row showing page row r (351 entries)
};

}  // namespace orv::platform
