/*
 * Draws pixels, shapes, text and saved blocks into two in-memory pages of one byte per pixel.
 * Changes go to the active page, while visible_frame assembles the visible one for display. Most
 * drawing ends in set, which clips and applies the raster mode; fill_rect, the flood fills,
 * scrolling and the quick path of draw_text write rows directly and so do their own bounds checks.
 * Screen rows must be reached through the page's row table, because a full-width scroll reorders
 * the table and leaves the pixels in place. The text grid, cursor and text colour are shared by
 * both pages.
 */
#include "screen/ega.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace orv::screen {

// The PC character sets, built from the system's console fonts at build time.
extern const unsigned char kFont8x8[256 * 8];
extern const unsigned char kFont8x14[256 * 14];

namespace {

bool on_screen(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

// A mode that is none of the three named here acts as a plain replace.
int apply(int mode, int old_colour, int colour) {
  switch (mode) {
    case kAnd: return old_colour & colour;
    case kOr: return old_colour | colour;
    case kXor: return old_colour ^ colour;
    default: return colour;
  }
}

}  // namespace

// Text without digits after the optional minus gives 0, and so does "+5", since a plus sign is not
// skipped. Reading stops at the first character that is not a digit.
std::int16_t parse_int(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
  if (i == text.size()) return 0;
  bool negative = false;
  if (text[i] == '-') {
    negative = true;
    ++i;
  }
  std::uint16_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // The sum is cut to 16 bits at each digit: "70000" reaches 7000, then 70000 - 65536 = 4464.
    // Working unsigned keeps the wrap well defined.
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
    ++i;
  }
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}

int ScreenBlock::width() const { return bytes.size() >= 4 ? bytes[0] | (bytes[1] << 8) : 0; }
int ScreenBlock::height() const { return bytes.size() >= 4 ? bytes[2] | (bytes[3] << 8) : 0; }
// Only a buffer that is too short fails; extra bytes at the end are accepted. A block 12 wide and
// 10 high needs 2 bytes per plane row, 8 per pixel row, so 4 + 80 = 84 bytes.
bool ScreenBlock::valid() const {
  if (bytes.size() < 4) return false;
  const std::size_t row_bytes = static_cast<std::size_t>((width() + 7) / 8) * 4;
  return bytes.size() >= 4 + row_bytes * static_cast<std::size_t>(height());
}

// font_ starts as null, so a grid must be chosen before any text is drawn.
Ega::Ega() { set_text_grid(43); }

std::vector<std::uint8_t> Ega::page_pixels(int n) const {
  const Page& pg = pages_[static_cast<std::size_t>(n & 1)];
  std::vector<std::uint8_t> out(kPixels);
  // Copied row by row because, after a scroll, the pool's order is no longer the screen's order.
  for (int y = 0; y < kHeight; ++y) std::memcpy(out.data() + y * kWidth, pg.row(y), kWidth);
  return out;
}

std::span<const std::uint8_t> Ega::visible_frame() const {
  // Assembled into the same buffer every time: the window asks for it on
  // every frame it shows.
  const Page& pg = pages_[static_cast<std::size_t>(visible_)];
  frame_.resize(kPixels);
  for (int y = 0; y < kHeight; ++y) std::memcpy(frame_.data() + y * kWidth, pg.row(y), kWidth);
  return {frame_.data(), frame_.size()};
}

void Ega::copy_page(int from, int to) {
  if ((from & 1) == (to & 1)) return;
  // Copies the pixels together with their row table. Pixels copied under the other page's table
  // would come out with their rows shuffled once either page has scrolled.
  pages_[static_cast<std::size_t>(to & 1)] = pages_[static_cast<std::size_t>(from & 1)];
}

void Ega::clear() {
  // Each pool row is zeroed, so the row table can stay in whatever order scrolling left it.
  std::memset(active().pool.data(), 0, kPixels);
  row_ = 1;
  column_ = 1;
}

// Any value but 25 selects the 43-row grid. That grid covers 43 * 8 = 344 pixel rows, leaving the
// bottom six outside it, while 25 * 14 fills all 350.
void Ega::set_text_grid(int rows) {
  if (rows == 25) {
    rows_ = 25;
    cell_height_ = 14;
    font_ = kFont8x14;
  } else {
    rows_ = 43;
    cell_height_ = 8;
    font_ = kFont8x8;
  }
  // The cursor may stand below the new grid's last row: row 40 becomes row 25 when changing to 25
  // rows.
  row_ = std::clamp(row_, 1, rows_);
}

const std::uint8_t* Ega::glyph(std::uint8_t code) const { return font_ + code * cell_height_; }

namespace {
// kSpread[bits] has byte b (in memory order) 0xFF where bit 7 - b of `bits`
// is set: a glyph row turned into a mask of eight pixel bytes.
constexpr std::array<std::uint64_t, 256> make_spread() {
  std::array<std::uint64_t, 256> t{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::uint64_t m = 0;
    // The leftmost pixel, bit 7, goes to the lowest byte, which a little-endian store writes
    // first. For example 0x81 gives 0xFF000000000000FF.
    for (unsigned b = 0; b < 8; ++b)
      if (bits & (0x80u >> b)) m |= std::uint64_t{0xFF} << (8 * b);
    t[bits] = m;
  }
  return t;
}
constexpr std::array<std::uint64_t, 256> kSpread = make_spread();
static_assert(std::endian::native == std::endian::little, "kSpread is laid out for little-endian stores");
}  // namespace

namespace {

// Draws whole on-screen cells for each character, replacing the cells'
// pixels. `Rows` gives the address of glyph row r of the cells: either one
// base and the screen's stride (the rows lie one after the other, the usual
// case) or a table (a scroll has split them). A glyph row becomes eight
// pixel bytes at once: its bits spread to a byte mask select foreground or
// background.
template <typename Rows>
int put_cells(const Rows& rows, int height, const std::uint8_t* font, std::string_view text, int x,
              int advance, std::uint64_t fg8, std::uint64_t bg8) {
  // Nothing is clipped here: the caller must have made sure that all cells lie on the screen.
  for (char ch : text) {
    const std::uint8_t* g = font + static_cast<std::uint8_t>(ch) * height;
    for (int r = 0; r < height; ++r) {
      const std::uint64_t mask = kSpread[g[r]];
      const std::uint64_t pixels = (fg8 & mask) | (bg8 & ~mask);
      std::memcpy(rows(r) + x, &pixels, 8);
    }
    // An advance below 8 lets the next cell cover part of this one; above 8, the pixels between
    // cells stay untouched.
    x += advance;
  }
  return x;
}

}  // namespace

int Ega::draw_text(int mode, std::string_view text, int x, int y, int foreground, int background,
                   int advance) {
  const auto fg = static_cast<std::uint8_t>(foreground & 15);
  const auto bg = static_cast<std::uint8_t>(background & 15);
  const int count = static_cast<int>(text.size());
  // The position moves by the same step for each character, so checking the first and last cells
  // covers those between, for a negative advance too.
  const int last_x = x + advance * (count - 1);
  // The common case: plain writes of cells that all lie on the screen. Each
  // glyph row becomes eight pixel bytes at once: the row's bits spread to a
  // byte mask select foreground or background.
  if (mode == kReplace && count > 0 && y >= 0 && y + cell_height_ <= kHeight && x >= 0 &&
      last_x >= 0 && x + 8 <= kWidth && last_x + 8 <= kWidth) {
    // The multiplication repeats the colour in all eight bytes: 5 becomes 0x0505050505050505.
    const std::uint64_t fg8 = 0x0101010101010101ull * fg;
    const std::uint64_t bg8 = 0x0101010101010101ull * bg;
    Page& pg = active();
    std::uint8_t* const first = pg.row(y);
    bool contiguous = true;
    // A scroll can leave neighbouring screen rows far apart in the pool, so the stride is used
    // only if each glyph row's address fits it.
    for (int r = 1; r < cell_height_; ++r) contiguous = contiguous && pg.row(y + r) == first + r * kWidth;
    if (contiguous)
      return put_cells([first](int r) { return first + r * kWidth; }, cell_height_, font_, text, x,
                       advance, fg8, bg8);
    return put_cells([&pg, y](int r) { return pg.row(y + r); }, cell_height_, font_, text, x, advance,
                     fg8, bg8);
  }
  // The slow path serves the other raster modes and cells partly off the screen. The mode applies
  // to background pixels as well: with background 0, kXor leaves them alone but kAnd clears them.
  for (char ch : text) {
    const std::uint8_t* g = glyph(static_cast<std::uint8_t>(ch));
    for (int r = 0; r < cell_height_; ++r) {
      const unsigned bits = g[r];
      for (int b = 0; b < 8; ++b) set(x + b, y + r, (bits & (0x80u >> b)) ? fg : bg, mode);
    }
    x += advance;
  }
  return x;
}

void Ega::set(int x, int y, int colour, int mode) {
  if (!on_screen(x, y)) return;
  std::uint8_t& px = active().row(y)[x];
  // The mask keeps the stored value a colour index of 0-15, whatever the caller passed.
  px = static_cast<std::uint8_t>(apply(mode, px, colour & 15) & 15);
}

void Ega::plot_pixel(int mode, int colour, int x, int y) { set(x, y, colour, mode); }

int Ega::pixel(int x, int y) const { return on_screen(x, y) ? active().row(y)[x] : 0; }

// Bresenham's algorithm, with both end points drawn. From (0,0) to (3,1) it plots (0,0), (1,0),
// (2,1) and (3,1). Parts off the screen are still stepped through, but set skips them.
void Ega::line(int x1, int y1, int x2, int y2, int colour) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x1, y1, colour, kReplace);
    if (x1 == x2 && y1 == y2) break;
    // Both tests below use this one value, taken before err changes, so a single pass can step in
    // x and y together for a diagonal move.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Ega::rect(int x1, int y1, int x2, int y2, int colour) {
  line(x1, y1, x2, y1, colour);
  line(x1, y2, x2, y2, colour);
  line(x1, y1, x1, y2, colour);
  line(x2, y1, x2, y2, colour);
}

void Ega::fill_rect(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1), y2 = std::min(y2, kHeight - 1);
  // A rectangle wholly off the screen ends up reversed by the clipping: x from 700 to 800 becomes
  // 700 to 639. Without this return, the memset length would be wrong.
  if (x1 > x2 || y1 > y2) return;
  Page& pg = active();
  for (int y = y1; y <= y2; ++y)
    std::memset(pg.row(y) + x1, colour & 15, static_cast<std::size_t>(x2 - x1 + 1));
}

void Ega::circle(int cx, int cy, int radius, int colour) {
  if (radius < 0) return;
  // Midpoint ellipse with the horizontal radius as given and the vertical
  // one shrunk for the screen's non-square pixels.
  const double aspect = 4.0 / 3.0 * 350.0 / 640.0;
  const long a = radius;
  // The factor is about 0.729, so a radius of 48 gives 35 rows up and down. A radius of 1 still
  // rounds to 1.
  const long b = std::lround(radius * aspect);
  auto plot4 = [&](long x, long y) {
    set(cx + static_cast<int>(x), cy + static_cast<int>(y), colour, kReplace);
    set(cx - static_cast<int>(x), cy + static_cast<int>(y), colour, kReplace);
    set(cx + static_cast<int>(x), cy - static_cast<int>(y), colour, kReplace);
    set(cx - static_cast<int>(x), cy - static_cast<int>(y), colour, kReplace);
  };
  // Only radius 0 gets here, and the line from the centre to itself draws one pixel.
  if (a == 0 || b == 0) {
    line(cx - static_cast<int>(a), cy - static_cast<int>(b), cx + static_cast<int>(a),
         cy + static_cast<int>(b), colour);
    return;
  }
  const long a2 = a * a, b2 = b * b;
  long x = 0, y = b;
  long d1 = b2 - a2 * b + a2 / 4;
  long dx = 0, dy = 2 * a2 * y;
  // The flat part at top and bottom: x advances on each pass and y drops only when d1 says so. dx
  // and dy track 2 * b2 * x and 2 * a2 * y, and their meeting marks where the curve turns steep.
  while (dx < dy) {
    plot4(x, y);
    ++x;
    dx += 2 * b2;
    if (d1 < 0) {
      d1 += dx + b2;
    } else {
      --y;
      dy -= 2 * a2;
      d1 += dx - dy + b2;
    }
  }
  // The steep part steps y instead, so the decision value is worked out afresh from the point
  // reached.
  long d2 = b2 * (2 * x + 1) * (2 * x + 1) / 4 + a2 * (y - 1) * (y - 1) - a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    --y;
    dy -= 2 * a2;
    if (d2 > 0) {
      d2 += a2 - dy;
    } else {
      ++x;
      dx += 2 * b2;
      d2 += dx - dy + a2;
    }
  }
}

namespace {

// Scan-line flood fill over the region of pixels that are not `border`,
// connected to the seed. `paint` gives the colour of each filled pixel. A
// visited map keeps painted pixels (which may have any colour, the border
// colour included) from being examined twice.
template <typename At, typename Paint>
void fill_region(At at, int x, int y, int border, Paint paint) {
  if (!on_screen(x, y) || at(x, y) == border) return;
  std::vector<std::uint8_t> seen(kPixels, 0);
  std::vector<std::pair<int, int>> stack{{x, y}};
  auto open = [&](int px, int py) {
    const int i = py * kWidth + px;
    return !seen[static_cast<std::size_t>(i)] && at(px, py) != border;
  };
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // A waiting seed may have been filled through another run since it was pushed.
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < kWidth - 1 && open(right + 1, sy)) ++right;
    for (int i = left; i <= right; ++i) {
      seen[static_cast<std::size_t>(sy * kWidth + i)] = 1;
      at(i, sy) = static_cast<std::uint8_t>(paint(i, sy));
    }
    // One seed per unbroken run of open pixels is enough, since the run is widened when popped.
    // Only pixels straight above or below are tried, so the fill does not slip through diagonal
    // gaps in a border.
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      bool in_run = false;
      for (int i = left; i <= right; ++i) {
        const bool o = open(i, ny);
        if (o && !in_run) stack.emplace_back(i, ny);
        in_run = o;
      }
    }
  }
}

}  // namespace

void Ega::flood_fill(int x, int y, int colour, int border) {
  Page& pg = active();
  auto at = [&pg](int px, int py) -> std::uint8_t& { return pg.row(py)[px]; };
  fill_region(at, x, y, border & 15, [&](int, int) { return colour & 15; });
}

void Ega::flood_fill(int x, int y, const TilePattern& tile, int border) {
  if (tile.empty()) return;
  Page& pg = active();
  auto at = [&pg](int px, int py) -> std::uint8_t& { return pg.row(py)[px]; };
  fill_region(at, x, y, border & 15, [&](int px, int py) {
    // The tile is anchored to the screen's top left corner and not to the seed, so neighbouring
    // areas filled with one tile join without a seam.
    const auto& row = tile[static_cast<std::size_t>(py) % tile.size()];
    const int bit = 7 - px % 8;
    int c = 0;
    for (int plane = 0; plane < 4; ++plane) c |= ((row[static_cast<std::size_t>(plane)] >> bit) & 1) << plane;
    return c;
  });
}

ScreenBlock Ega::save_block(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  const int row_bytes = (w + 7) / 8;
  ScreenBlock block;
  // The bytes must start as zero, because the loop below only sets bits. Both corners are
  // inclusive, and pixels off the screen are saved as colour 0.
  block.bytes.assign(4 + static_cast<std::size_t>(row_bytes) * 4 * static_cast<std::size_t>(h), 0);
  block.bytes[0] = static_cast<std::uint8_t>(w & 0xFF);
  block.bytes[1] = static_cast<std::uint8_t>(w >> 8);
  block.bytes[2] = static_cast<std::uint8_t>(h & 0xFF);
  block.bytes[3] = static_cast<std::uint8_t>(h >> 8);
  std::uint8_t* out = block.bytes.data() + 4;
  for (int r = 0; r < h; ++r) {
    for (int plane = 0; plane < 4; ++plane, out += row_bytes) {
      for (int c = 0; c < w; ++c) {
        if ((pixel(x1 + c, y1 + r) >> plane) & 1) out[c / 8] |= static_cast<std::uint8_t>(0x80 >> (c % 8));
      }
    }
  }
  return block;
}

void Ega::put_block(int x, int y, const ScreenBlock& block, PutMode how) {
  if (!block.valid()) return;
  const int w = block.width(), h = block.height();
  const int row_bytes = (w + 7) / 8;
  const std::uint8_t* in = block.bytes.data() + 4;
  // Undoes save_block's layout: the bits of a pixel lie row_bytes apart, one per plane. Pixels
  // falling off the screen are dropped by set.
  for (int r = 0; r < h; ++r, in += row_bytes * 4) {
    for (int c = 0; c < w; ++c) {
      int colour = 0;
      for (int plane = 0; plane < 4; ++plane)
        colour |= ((in[plane * row_bytes + c / 8] >> (7 - c % 8)) & 1) << plane;
      switch (how) {
        case PutMode::kCopy: set(x + c, y + r, colour, kReplace); break;
        case PutMode::kXor: set(x + c, y + r, colour, kXor); break;
        case PutMode::kAnd: set(x + c, y + r, colour, kAnd); break;
        case PutMode::kOr: set(x + c, y + r, colour, kOr); break;
        case PutMode::kInvertedCopy: set(x + c, y + r, ~colour & 15, kReplace); break;
      }
    }
  }
}

void Ega::locate(int row, int column) {
  row_ = std::clamp(row, 1, rows_);
  column_ = std::clamp(column, 1, 80);
}

void Ega::put_cell(int row, int column, std::uint8_t code) {
  const int x = 8 * (column - 1), y = cell_height_ * (row - 1);
  // Exclusive-or touches the glyph's pixels alone, so printing the same text twice at one place
  // restores the picture.
  if (text_colour_ >= 128) {
    const int c = text_colour_ & 15;
    const std::uint8_t* g = glyph(code);
    for (int r = 0; r < cell_height_; ++r)
      for (int b = 0; b < 8; ++b)
        if (g[r] & (0x80u >> b)) set(x + b, y + r, c, kXor);
  } else {
    const char ch = static_cast<char>(code);
    draw_text(kReplace, std::string_view(&ch, 1), x, y, text_colour_ & 15, 0, 8);
  }
}

void Ega::new_line() {
  column_ = 1;
  if (row_ < rows_) {
    ++row_;
  } else {
    scroll_text_rows(1, 1, rows_, 80, 1, false);
  }
}

void Ega::print_text(std::string_view text, bool end_line) {
  for (char ch : text) {
    if (ch == '\n') {
      new_line();
      continue;
    }
    put_cell(row_, column_, static_cast<std::uint8_t>(ch));
    // The wrap comes as soon as column 80 is filled, so 80 characters from column 1 with end_line
    // set leave an empty row after them, and filling the bottom right cell scrolls the grid.
    if (++column_ > 80) new_line();
  }
  if (end_line) new_line();
}

void Ega::scroll_text_rows(int top, int left, int bottom, int right, int lines, bool grey) {
  top = std::max(top, 1), left = std::max(left, 1);
  bottom = std::min(bottom, rows_), right = std::min(right, 80);
  if (top > bottom || left > right || lines == 0) return;
  const int ch = cell_height_;
  const int x0 = 8 * (left - 1);
  const auto span = static_cast<std::size_t>(8 * (right - left + 1));
  const int y_top = ch * (top - 1), y_bottom = ch * bottom - 1;
  // The shift is capped at the block's height, so a larger count simply blanks the block.
  const int shift = std::min(std::abs(lines), bottom - top + 1) * ch;
  const std::uint8_t blank = grey ? 7 : 0;
  Page& pg = active();
  // The row table moves whole pixel rows, so this way works only for all 80 columns; a narrower
  // block must have its pixels copied.
  if (span == static_cast<std::size_t>(kWidth)) {
    // Whole pixel rows: turn the row table; only the freed rows are written.
    auto first = pg.row_of.begin() + y_top;
    auto last = pg.row_of.begin() + y_bottom + 1;
    if (lines > 0) {
      // Scrolling the 43-row grid up by one makes screen row 0 show what row 8 held. The eight
      // rows pushed off the top come round to rows 336-343 with their old pixels, hence the
      // blanking.
      std::rotate(first, first + shift, last);
      for (int y = y_bottom - shift + 1; y <= y_bottom; ++y) std::memset(pg.row(y), blank, kWidth);
    } else {
      std::rotate(first, last - shift, last);
      for (int y = y_top; y < y_top + shift; ++y) std::memset(pg.row(y), blank, kWidth);
    }
    return;
  }
  if (lines > 0) {
    // Runs from the top down so that each source row is read before it is overwritten; scrolling
    // down needs the opposite order.
    for (int y = y_top; y <= y_bottom - shift; ++y) std::memcpy(pg.row(y) + x0, pg.row(y + shift) + x0, span);
    for (int y = y_bottom - shift + 1; y <= y_bottom; ++y) std::memset(pg.row(y) + x0, blank, span);
  } else {
    for (int y = y_bottom; y >= y_top + shift; --y) std::memcpy(pg.row(y) + x0, pg.row(y - shift) + x0, span);
    for (int y = y_top; y < y_top + shift; ++y) std::memset(pg.row(y) + x0, blank, span);
  }
}

void restore_program_screen(Ega& e, const ScreenBlock& panel, PutMode how) {
  e.set_text_grid(43);
  for (int page : {1, 0}) {
    e.set_active_page(page);
    e.clear();
  }
  e.set_visible_page(0);
  e.set_active_page(1);
  // Page 1 is all 0 by now, so kCopy, kXor and kOr give the same picture here.
  e.put_block(0, 200, panel, how);
  e.set_active_page(0);
}

}  // namespace orv::screen
