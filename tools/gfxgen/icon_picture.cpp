#include "icon_picture.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace orv::gfxgen {
namespace {

using screen::Ega;
using screen::Rect;
using status::IconId;

struct Point {
  int x = 0, y = 0;
};

// A pixel of the 640 x 350 screen is this much taller than wide on a 4:3
// monitor; round things are drawn round in that measure.
constexpr double kPixelAspect = (640.0 * 3.0) / (350.0 * 4.0);
constexpr double kPi = 3.14159265358979323846;

// Screen colours by name.
enum : int {
  kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kGrey,
  kDarkGrey, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite
};

// Distance as the eye sees it: vertical steps count kPixelAspect times.
double seen_distance(double dx, double dy) { return std::hypot(dx, dy * kPixelAspect); }

// Angle in degrees as the eye sees it, 0 to the right, growing clockwise.
double seen_angle(double dx, double dy) { return std::atan2(dy * kPixelAspect, dx) * 180.0 / kPi; }

bool in_polygon(std::initializer_list<Point> pts, double x, double y) {
  // Even-odd rule, the test point nudged off the vertices' grid so that a
  // point on an edge is decided one way.
  x += 0.013;
  y += 0.017;
  bool in = false;
  const Point* prev = pts.end() - 1;
  for (const Point& p : pts) {
    if ((p.y > y) != (prev->y > y)) {
      const double cross = p.x + (y - p.y) * (prev->x - p.x) / static_cast<double>(prev->y - p.y);
      if (x < cross) in = !in;
    }
    prev = &p;
  }
  return in;
}

// Draws one icon in coordinates relative to its rectangle. Nothing lands
// outside the rectangle. `key` is exclusive-ored into every colour, so an
// icon that is put by exclusive-or onto a filled box is written in the
// colours it shows there.
class Pen {
 public:
  Pen(Ega& ega, const Rect& r, int key = 0) : ega_(ega), r_(r), key_(key) {}

  int width() const { return r_.width(); }
  int height() const { return r_.height(); }

  void dot(int x, int y, int c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    ega_.plot_pixel(screen::kReplace, (c ^ key_) & 15, r_.x1 + x, r_.y1 + y);
  }
  void line(int x1, int y1, int x2, int y2, int c) {
    // Bresenham, clipped per pixel; the same pixels as the screen's lines.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      dot(x1, y1, c);
      if (x1 == x2 && y1 == y2) break;
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x1 += sx; }
      if (e2 <= dx) { err += dx; y1 += sy; }
    }
  }
  void box(int x1, int y1, int x2, int y2, int c) {
    line(x1, y1, x2, y1, c);
    line(x1, y2, x2, y2, c);
    line(x1, y1, x1, y2, c);
    line(x2, y1, x2, y2, c);
  }
  void bar(int x1, int y1, int x2, int y2, int c) {
    for (int y = y1; y <= y2; ++y) line(x1, y, x2, y, c);
  }
  // A bar with an outline.
  void panel(int x1, int y1, int x2, int y2, int fill, int edge) {
    bar(x1, y1, x2, y2, fill);
    box(x1, y1, x2, y2, edge);
  }
  // Every pixel for which `inside(x, y)` holds is painted: with `edge` where
  // one of its four neighbours is outside, so the shape is closed against
  // flood fills, else with `fill(x, y)`.
  template <typename Inside, typename Fill>
  void shape(Inside inside, Fill fill, int edge) {
    auto in = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < width() && y < height() && inside(x, y);
    };
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        if (!in(x, y)) continue;
        const bool border = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
        dot(x, y, border ? edge : fill(x, y));
      }
  }
  void polygon(std::initializer_list<Point> pts, int fill, int edge) {
    shape([&](int x, int y) { return in_polygon(pts, x, y); }, [&](int, int) { return fill; }, edge);
  }
  // A round disc (as seen on the monitor) of radius `r` pixels across.
  void disc(double cx, double cy, double r, int fill, int edge) {
    shape([&](int x, int y) { return seen_distance(x - cx, y - cy) <= r; },
          [&](int, int) { return fill; }, edge);
  }
  // Pixel art: one string per row, a hexadecimal digit per pixel, "." left
  // as it is.
  void sprite(int x, int y, std::initializer_list<std::string_view> rows) {
    for (std::string_view row : rows) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        const char ch = row[i];
        if (ch == '.') continue;
        const int c = ch <= '9' ? ch - '0' : ch - 'A' + 10;
        dot(x + static_cast<int>(i), y, c);
      }
      ++y;
    }
  }

 private:
  Ega& ega_;
  Rect r_;
  int key_;
};

// --- the icons, each in its own rectangle's coordinates ----------------------

// F1, the ship's library: an open book.
void draw_library(Pen& p) {
  p.bar(0, 0, 22, 22, kGrey);
  // Cover, showing around and below the pages.
  p.polygon({{0, 6}, {0, 19}, {5, 19}, {11, 21}, {17, 19}, {22, 19}, {22, 6}, {11, 9}}, kBlue, kBlue);
  p.polygon({{1, 4}, {5, 3}, {9, 4}, {11, 6}, {11, 19}, {9, 17}, {5, 17}, {1, 18}}, kWhite, kDarkGrey);
  p.polygon({{21, 4}, {17, 3}, {13, 4}, {11, 6}, {11, 19}, {13, 17}, {17, 17}, {21, 18}}, kWhite, kDarkGrey);
  for (int k = 0; k < 5; ++k) {
    const int y = 7 + 2 * k;
    p.line(3, y, 8, y, k == 4 ? kWhite : kGrey);
    p.line(14, y, 19, y, k == 2 ? kWhite : kGrey);
  }
  p.line(3, 15, 6, 15, kGrey);
  p.line(11, 19, 11, 20, kRed);  // the bookmark ribbon
  p.dot(12, 20, kRed);
}

// F2 and the ships alert: a trading ship flying to the right.
void draw_ship(Pen& p) {
  p.bar(0, 0, 30, 19, kGrey);
  p.polygon({{4, 8}, {2, 2}, {6, 2}, {11, 8}}, kLightBlue, kBlue);       // tail fin
  p.polygon({{8, 13}, {5, 18}, {11, 18}, {16, 13}}, kLightBlue, kBlue);  // keel fin
  p.polygon({{3, 7}, {17, 6}, {29, 11}, {17, 14}, {3, 14}}, kWhite, kDarkGrey);
  p.polygon({{12, 7}, {15, 3}, {20, 3}, {24, 9}}, kGrey, kDarkGrey);     // bridge
  p.line(16, 5, 19, 5, kLightCyan);
  p.line(17, 6, 21, 6, kLightCyan);
  p.line(6, 11, 24, 11, kRed);  // hull stripe
  p.bar(1, 9, 3, 12, kDarkGrey);
  p.line(0, 10, 0, 11, kYellow);  // engine glow
}

// F3, capture to a file: a cassette in front of a page of text. The page
// is closed in colour 6 (also where the cassette overlaps it) so that the
// program can fill it white and write its lines on it.
void draw_capture(Pen& p) {
  p.bar(0, 0, 23, 22, kGrey);
  p.panel(10, 1, 22, 18, kWhite, kBrown);
  p.line(23, 3, 23, 19, kDarkGrey);  // the page's shadow
  p.line(14, 19, 23, 19, kDarkGrey);
  p.line(14, 7, 19, 6, kBlack);
  p.line(13, 10, 17, 10, kBlack);
  p.line(13, 13, 15, 14, kBlack);
  p.line(10, 14, 13, 14, kBrown);
  p.line(13, 14, 13, 18, kBrown);
  p.sprite(0, 15, {
      "0000000000000",
      "0EEEEEEEEEEE0",
      "08FFF888FFF80",
      "08F0F888F0F80",
      "08FFF888FFF80",
      "0888800088880",
      "0000000000000",
  });
}

// F4, the data menu: a bar chart on a card.
void draw_data_menu(Pen& p) {
  p.bar(0, 0, 26, 22, kGrey);
  p.panel(1, 0, 25, 20, kWhite, kDarkGrey);
  for (int y = 4; y <= 14; y += 5) p.line(5, y, 23, y, kGrey);
  struct Bar {
    int x, top, light, dark;
  };
  for (const Bar& b : {Bar{6, 10, kLightRed, kRed}, Bar{10, 5, kLightGreen, kGreen},
                       Bar{14, 12, kLightBlue, kBlue}, Bar{18, 2, kLightMagenta, kMagenta}}) {
    p.bar(b.x, b.top, b.x + 2, 16, b.light);
    p.line(b.x + 3, b.top, b.x + 3, 16, b.dark);
  }
  p.line(4, 2, 4, 17, kBlack);
  p.line(4, 17, 23, 17, kBlack);
}

// F5, the sector map: sectors joined by warps in a dark frame. The
// program draws the frame and lights three of the sectors yellow.
void draw_map(Pen& p) {
  p.bar(0, 0, 25, 21, kGrey);
  p.panel(0, 1, 25, 20, kBlack, kDarkGrey);
  const Point lit[] = {{11, 5}, {19, 10}, {10, 16}};
  const Point other[] = {{4, 7}, {21, 4}, {4, 14}, {19, 17}, {15, 11}};
  auto warp = [&](Point a, Point b) { p.line(a.x, a.y, b.x, b.y, kCyan); };
  warp(lit[0], lit[1]);
  warp(lit[1], lit[2]);
  warp(lit[0], other[0]);
  warp(other[0], other[2]);
  warp(other[2], lit[2]);
  warp(lit[0], other[1]);
  warp(other[1], lit[1]);
  warp(lit[1], other[3]);
  warp(other[3], lit[2]);
  warp(other[4], lit[1]);
  warp(other[4], lit[0]);
  for (Point s : other) {
    p.box(s.x - 1, s.y - 1, s.x + 1, s.y + 1, kGreen);
    p.dot(s.x, s.y, kLightGreen);
  }
  for (Point s : lit) {
    p.box(s.x - 1, s.y - 1, s.x + 1, s.y + 1, kBrown);
    p.dot(s.x, s.y, kYellow);
  }
}

// F6, the level diagram: a sector, its neighbours and theirs, as a tree.
void draw_level_diagram(Pen& p) {
  p.bar(0, 0, 26, 23, kGrey);
  auto node = [&](int x, int y, int fill, int edge) { p.panel(x, y, x + 4, y + 3, fill, edge); };
  // Links first, the boxes go over their ends.
  p.line(13, 4, 13, 7, kBlack);
  p.line(5, 7, 21, 7, kBlack);
  for (int x : {5, 13, 21}) p.line(x, 7, x, 10, kBlack);
  p.line(5, 13, 5, 15, kBlack);
  p.line(2, 15, 8, 15, kBlack);
  p.line(13, 13, 13, 18, kBlack);
  p.line(21, 13, 21, 15, kBlack);
  p.line(18, 15, 24, 15, kBlack);
  for (int x : {2, 8, 18, 24}) p.line(x, 15, x, 18, kBlack);
  node(11, 1, kLightRed, kRed);
  for (int x : {3, 11, 19}) node(x, 10, kLightBlue, kBlue);
  for (int x : {0, 6, 11, 16, 22}) node(x, 18, kLightGreen, kGreen);
}

// F7, the macro menu: sheets of a macro listing. The front sheet is
// closed in colour 4 for the program to fill it yellow.
void draw_macro_sheet(Pen& p) {
  p.bar(0, 0, 27, 22, kGrey);
  p.panel(7, 4, 25, 20, kWhite, kRed);  // the sheet behind
  p.line(26, 5, 26, 21, kDarkGrey);
  p.line(8, 21, 26, 21, kDarkGrey);
  p.panel(2, 1, 20, 18, kYellow, kRed);
  // Indented lines like a listing.
  p.line(5, 4, 14, 4, kRed);
  p.line(7, 7, 16, 7, kRed);
  p.line(7, 10, 12, 10, kRed);
  p.line(9, 13, 17, 13, kRed);
  p.line(5, 16, 11, 16, kRed);
  p.line(22, 8, 23, 8, kRed);  // the sheet behind has lines too
  p.line(22, 12, 24, 12, kRed);
  p.line(22, 16, 23, 16, kRed);
  p.line(10, 19, 18, 19, kRed);
}

// F8, configuration: a spanner on a blue tile. The program draws the
// tile's frame in colour 1 and fills it with 9; the spanner is closed in
// colour 1 so that the fill passes round it.
void draw_configuration(Pen& p) {
  p.bar(0, 0, 22, 22, kGrey);
  p.panel(0, 0, 18, 21, kLightBlue, kBlue);
  p.line(19, 2, 19, 21, kDarkGrey);  // the tile's shadow
  // The spanner lies from the lower left to the upper right.
  const double hx = 12.0, hy = 5.0;   // centre of the open end
  const double tx = 5.0, ty = 16.0;   // centre of the ring end
  const double ux0 = hx - tx, uy0 = (hy - ty) * kPixelAspect;
  const double len = std::hypot(ux0, uy0);
  const double ux = ux0 / len, uy = uy0 / len;  // along the handle, seen
  auto along = [&](double x, double y) { return (x - hx) * ux + (y - hy) * kPixelAspect * uy; };
  auto across = [&](double x, double y) { return (x - hx) * uy - (y - hy) * kPixelAspect * ux; };
  auto inside = [&](int x, int y) {
    const double a = along(x, y), c = across(x, y);
    const bool head = seen_distance(x - hx, y - hy) <= 4.6 && !(a > -1.0 && std::abs(c) < 1.7);
    const bool handle = a <= 0 && a >= -len && std::abs(c) <= 1.6;
    const double tail_d = seen_distance(x - tx, y - ty);
    const bool tail = tail_d <= 3.2 && tail_d > 1.0;
    return head || handle || tail;
  };
  p.shape(inside, [&](int x, int y) { return across(x, y) > 0.2 ? kGrey : kWhite; }, kBlue);
}

// F10, run another program: a window with a command prompt.
void draw_run_program(Pen& p) {
  p.bar(0, 0, 22, 20, kGrey);
  p.line(22, 3, 22, 19, kDarkGrey);  // shadow
  p.line(3, 19, 22, 19, kDarkGrey);
  p.panel(1, 1, 21, 18, kBlack, kBlack);
  p.bar(2, 2, 20, 4, kBlue);          // title bar
  p.bar(17, 2, 19, 3, kGrey);         // its button
  p.line(3, 3, 10, 3, kLightBlue);
  p.line(3, 7, 4, 7, kLightGreen);    // "C>" and lines of output
  p.dot(5, 8, kLightGreen);
  p.dot(4, 9, kLightGreen);
  p.line(7, 8, 15, 8, kGreen);
  p.line(3, 11, 12, 11, kGreen);
  p.line(3, 13, 4, 13, kLightGreen);
  p.dot(5, 14, kLightGreen);
  p.dot(4, 15, kLightGreen);
  p.bar(7, 14, 8, 15, kWhite);        // the cursor
}

// Ctrl-Y, reset the database: a round arrow.
void draw_reset(Pen& p) {
  p.bar(0, 0, 26, 21, kGrey);
  const double cx = 13.0, cy = 11.0;
  const double outer = 9.5, inner = 5.5, mid = (outer + inner) / 2;
  const double gap_from = -80, gap_to = -5;  // the open part, upper right
  // The arrow head sits on the upper end of the ring and points clockwise,
  // along the ring's tangent; all in seen units around the centre.
  const double a0 = gap_from * kPi / 180.0;
  const double bx = mid * std::cos(a0), by = mid * std::sin(a0);
  const double tx = -std::sin(a0), ty = std::cos(a0);  // tangent, clockwise
  const double nx = std::cos(a0), ny = std::sin(a0);   // outwards
  const double half_base = 5.0, length = 6.5;
  auto in_head = [&](double sx, double sy) {
    const double t = (sx - bx) * tx + (sy - by) * ty;   // along the tangent
    const double n = (sx - bx) * nx + (sy - by) * ny;   // across
    return t >= 0 && t <= length && std::abs(n) <= half_base * (1 - t / length);
  };
  auto inside = [&](int x, int y) {
    const double dx = x - cx, dy = y - cy;
    const double r = seen_distance(dx, dy), ang = seen_angle(dx, dy);
    const bool ring = r >= inner && r <= outer && !(ang > gap_from && ang < gap_to);
    return ring || in_head(dx, dy * kPixelAspect);
  };
  p.shape(inside, [&](int x, int y) { return seen_distance(x - cx, y - cy) < mid ? kLightRed : kRed; },
          kRed);
}

// Ctrl-P, the printer. The body is closed in black; the program fills it
// dark grey.
void draw_printer(Pen& p) {
  p.bar(0, 0, 28, 22, kGrey);
  p.panel(8, 1, 20, 8, kWhite, kBlack);  // paper going in
  for (int y = 3; y <= 5; y += 2) p.line(10, y, 18, y, kDarkGrey);
  p.polygon({{3, 7}, {25, 7}, {27, 10}, {1, 10}}, kGrey, kBlack);  // the top
  p.panel(1, 10, 27, 18, kDarkGrey, kBlack);
  p.line(6, 13, 22, 13, kBlack);  // the paper slot
  p.panel(7, 14, 21, 21, kWhite, kBlack);  // paper coming out
  p.line(9, 17, 18, 17, kDarkGrey);
  p.line(9, 19, 16, 19, kDarkGrey);
  p.dot(24, 16, kLightGreen);     // power lamp, in a black socket
  p.box(23, 15, 25, 17, kBlack);
}

// Ctrl-B, the Black Box recorder.
void draw_black_box(Pen& p) {
  p.bar(0, 0, 22, 20, kGrey);
  p.polygon({{1, 5}, {5, 1}, {21, 1}, {17, 5}}, kDarkGrey, kBlack);    // top
  p.polygon({{17, 5}, {21, 1}, {21, 14}, {17, 18}}, kBlack, kBlack);   // side
  p.panel(1, 5, 17, 18, kBlack, kBlack);                               // front
  p.line(2, 5, 16, 5, kDarkGrey);
  p.line(17, 6, 20, 3, kDarkGrey);
  p.disc(6, 11, 2.6, kLightRed, kRed);  // the recording lamp
  p.line(10, 9, 14, 9, kDarkGrey);
  p.line(10, 12, 14, 12, kDarkGrey);
  p.line(10, 15, 13, 15, kDarkGrey);
}

// Mines alert, put by exclusive-or onto a red box: a spiked space mine.
void draw_mines(Pen& p) {
  const double cx = 10.0, cy = 10.0;
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4 + kPi / 8;
    const int x = static_cast<int>(std::lround(cx + 9.5 * std::cos(a)));
    const int y = static_cast<int>(std::lround(cy + 9.5 * std::sin(a) / kPixelAspect));
    p.line(static_cast<int>(cx), static_cast<int>(cy), x, y, kBlack);
    p.dot(x, y, kYellow);
  }
  p.disc(cx, cy, 6.2, kDarkGrey, kBlack);
  p.dot(8, 8, kGrey);
  p.dot(7, 9, kGrey);
  p.dot(8, 9, kWhite);
  p.dot(9, 8, kGrey);
}

// Planets alert, put by exclusive-or onto a light green box: a ringed
// planet and its moon.
void draw_planets(Pen& p) {
  const double cx = 9.5, cy = 10.5, r = 6.2;
  const double tilt = -20 * kPi / 180;
  // The ring, a flat band round the planet; the half behind the planet is
  // hidden by it. Dark red reads on the green box and on the blue planet.
  auto ring_at = [&](int x, int y, bool front) {
    const double dx = x - cx, dy = (y - cy) * kPixelAspect;
    const double u = dx * std::cos(tilt) + dy * std::sin(tilt);
    const double v = -dx * std::sin(tilt) + dy * std::cos(tilt);
    return std::hypot(u / 10.5, v / 4.4) <= 1.0 && std::hypot(u / 7.6, v / 2.4) > 1.0 && (v > 0) == front;
  };
  auto planet = [&](int x, int y) { return seen_distance(x - cx, y - cy) <= r; };
  auto red = [](int, int) { return kRed; };
  p.shape([&](int x, int y) { return ring_at(x, y, false); }, red, kRed);
  p.shape(planet, [&](int x, int y) { return seen_distance(x - cx + 2.5, y - cy + 2) < 3.0 ? kLightBlue : kBlue; },
          kBlack);
  p.shape([&](int x, int y) { return ring_at(x, y, true); }, red, kRed);
  p.disc(17.5, 3.0, 2.6, kWhite, kDarkGrey);
}

// Port alert, put by copy into a light green box: a space station with
// solar wings.
void draw_port(Pen& p) {
  p.bar(0, 0, 20, 19, kLightGreen);
  p.line(1, 9, 19, 9, kDarkGrey);  // the truss
  p.line(1, 10, 19, 10, kDarkGrey);
  for (int x : {0, 15}) {
    p.panel(x, 4, x + 5, 15, kBlue, kBlack);
    p.line(x + 1, 9, x + 4, 9, kLightBlue);
    p.line(x + 1, 10, x + 4, 10, kLightBlue);
    for (int y = 6; y <= 13; y += 7) p.line(x + 1, y, x + 4, y, kLightBlue);
  }
  p.disc(10, 9.5, 4.2, kWhite, kBlack);
  p.bar(9, 8, 11, 11, kGrey);  // the docking bay
  p.box(8, 8, 12, 11, kDarkGrey);
  p.line(10, 0, 10, 4, kBlack);  // mast with a beacon
  p.dot(10, 0, kLightRed);
  p.line(10, 15, 10, 19, kBlack);
}

// Aliens alert, put by copy into a green box: an alien's head.
void draw_aliens(Pen& p) {
  p.bar(0, 0, 18, 18, kGreen);
  const double cx = 9.0;
  auto head = [&](int x, int y) {
    // Wide skull, narrowing to a small chin.
    const double dy = y - 7.0;
    const double half = dy < 0 ? 7.5 * std::sqrt(std::max(0.0, 1 - (dy / 6.5) * (dy / 6.5)))
                               : 7.5 - dy * 0.62;
    return y >= 1 && y <= 17 && std::abs(x - cx) <= half;
  };
  p.shape(head, [&](int x, int y) { return (x < cx - 3 && y < 6) ? kLightCyan : kLightGreen; }, kBlack);
  p.sprite(2, 6, {
      ".000.......000.",
      "0000.......0000",
      ".00F0.....00F0.",
      "..000.....000..",
  });
  p.line(8, 13, 10, 13, kBlack);
}

// Ctrl-C: the letter C for the computer interrogation mode. The block is
// put by exclusive-or onto a yellow patch, whose right part the program
// then paints light blue and letters "IM" on; the band under those letters
// is light blue already so that the word reads as one.
void draw_cim(Pen& p) {
  p.bar(13, 0, 22, 21, kLightBlue);
  const double cx = 6.5, cy = 10.5;
  auto letter = [&](int x, int y) {
    const double r = seen_distance(x - cx, y - cy), a = seen_angle(x - cx, y - cy);
    return r <= 7.5 && r >= 3.6 && std::abs(a) > 48;
  };
  p.shape(letter, [](int, int) { return kRed; }, kBlack);
  p.line(12, 0, 12, 21, kBlue);
}

// The icons the picture holds, each with its drawing. The program cuts
// the others (DOS, Exit, Display Mode) from what it draws on the buttons.
struct Entry {
  IconId id;
  void (*draw)(Pen&);
};

constexpr Entry kIcons[] = {
    {status::kIconLibrary, draw_library},
    {status::kIconShipControl, draw_ship},
    {status::kIconCapture, draw_capture},
    {status::kIconDataMenu, draw_data_menu},
    {status::kIconMap, draw_map},
    {status::kIconLevelDiagram, draw_level_diagram},
    {status::kIconMacroMenu, draw_macro_sheet},
    {status::kIconConfiguration, draw_configuration},
    {status::kIconRunProgram, draw_run_program},
    {status::kIconReset, draw_reset},
    {status::kIconPrinter, draw_printer},
    {status::kIconBlackBox, draw_black_box},
    {status::kIconMines, draw_mines},
    {status::kIconPlanets, draw_planets},
    {status::kIconPortAlert, draw_port},
    {status::kIconAliens, draw_aliens},
};

// The alert box that shows the icon, if one does.
std::optional<screen::AlertBox> alert_showing(IconId id) {
  for (std::size_t a = 0; a < screen::kAlertBoxes.size(); ++a)
    if (status::alert_icon(static_cast<screen::Alert>(a)) == id) return screen::kAlertBoxes[a];
  return std::nullopt;
}

}  // namespace

void draw_icon_picture(Ega& ega) {
  const auto& places = status::icon_places();
  for (const Entry& e : kIcons) {
    // An icon that only ever goes by exclusive-or onto an alert box is
    // drawn in the colours it shows there.
    const status::IconPlace& place = places[e.id];
    const std::optional<screen::AlertBox> alert = alert_showing(e.id);
    const int key = !place.button && alert && alert->by_xor ? alert->fill : 0;
    Pen pen(ega, Rect{place.x1, place.y1, place.x2, place.y2}, key);
    e.draw(pen);
  }
  Pen cim(ega, status::kCimBlock, kYellow);
  draw_cim(cim);
}

}  // namespace orv::gfxgen
