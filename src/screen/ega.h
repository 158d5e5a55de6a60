// The 640 x 350 sixteen-colour screen with two display pages, and the
// primitives every picture of the program is built from: pixel text, pixels,
// lines, boxes, circles, flood fills, screen blocks, page copies, the
// console-style cursor text and text-row scrolling.
//
// The pages are held one byte per pixel (colour index 0-15). Screen blocks
// are kept in the adapter's plane layout because the icon file is stored
// that way. Drawing goes to the active page; the visible page is what the
// platform shows.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace orv::screen {

// A page is the frame the platform shows, pixel for pixel.
inline constexpr int kWidth = platform::kScreenWidth;
inline constexpr int kHeight = platform::kScreenHeight;
inline constexpr int kPixels = kWidth * kHeight;

// The 16 default colours of the adapter, by the indices every picture uses.
enum class Colour : int {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
  kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
  kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15,
};
constexpr int colour(Colour c) { return static_cast<int>(c); }

// The raster operations of `draw_text` and `plot_pixel`.
enum RasterOp : int { kReplace = 0, kAnd = 8, kOr = 16, kXor = 24 };

// How `put_block` combines a block with the screen.
enum class PutMode { kCopy, kXor, kAnd, kOr, kInvertedCopy };

// A saved rectangle: width and height (16-bit little-endian), then for each
// pixel row the bytes of planes 0, 1, 2 and 3, each (width + 7) / 8 bytes,
// leftmost pixel in the most significant bit.
struct ScreenBlock {
  std::vector<std::uint8_t> bytes;
  int width() const;
  int height() const;
  bool valid() const;  // the byte count matches the header
};

// A flood-fill tile: rows of four plane bytes, repeated downwards.
using TilePattern = std::vector<std::array<std::uint8_t, 4>>;

struct PixelAddress {
  int offset;  // 80 y + x / 8
  int bit;     // 7 - x mod 8
};
constexpr PixelAddress pixel_address(int x, int y) { return {80 * y + x / 8, 7 - x % 8}; }

// Reads a 16-bit signed integer out of text: leading blanks and control
// characters skipped, an optional "-", then digits, wrapping in 16 bits.
std::int16_t parse_int(std::string_view text);

class Ega;
// Back in the program's own 43-row text grid after a screen of another
// grid (the map, the shell): both pages blank, page 0 shown, and the
// panel's saved block put on page 1 (`how`: by copy, or by exclusive-or
// over what page 1 holds).
void restore_program_screen(Ega& e, const ScreenBlock& panel, PutMode how);

class Ega {
 public:
  Ega();

  // --- pages ------------------------------------------------------------
  // A copy of page n's pixels, row by row (640 x 350 colour indices).
  std::vector<std::uint8_t> page_pixels(int n) const;
  int active_page() const { return active_; }
  int visible_page() const { return visible_; }
  void set_active_page(int n) { active_ = n & 1; }
  void set_visible_page(int n) { visible_ = n & 1; }
  // The visible page as 640 x 350 colour indices, row by row. The span is
  // valid until the next call.
  std::span<const std::uint8_t> visible_frame() const;
  void copy_page(int from, int to);
  void clear();  // the active page to colour 0, cursor home

  // --- text grid ---------------------------------------------------------
  // 43 rows of 8 x 8 cells (the normal grid) or 25 rows of 8 x 14.
  void set_text_grid(int rows);
  int text_rows() const { return rows_; }
  int cell_height() const { return cell_height_; }
  const std::uint8_t* glyph(std::uint8_t code) const;

  // --- pixel primitives ---------------------------------------------------
  // Draws text at any x with an opaque background; returns x + advance *
  // length. Pixels outside the screen are skipped.
  int draw_text(int mode, std::string_view text, int x, int y, int foreground, int background,
                int advance);
  void plot_pixel(int mode, int colour, int x, int y);
  int pixel(int x, int y) const;  // on the active page; 0 outside
  void line(int x1, int y1, int x2, int y2, int colour);
  void rect(int x1, int y1, int x2, int y2, int colour);
  void fill_rect(int x1, int y1, int x2, int y2, int colour);
  // A circle whose vertical radius is scaled by 4/3 * 350/640 so that it
  // looks round on a 4:3 monitor.
  void circle(int x, int y, int radius, int colour);
  void flood_fill(int x, int y, int colour, int border);
  void flood_fill(int x, int y, const TilePattern& tile, int border);

  ScreenBlock save_block(int x1, int y1, int x2, int y2) const;
  void put_block(int x, int y, const ScreenBlock& block, PutMode how);

  // --- console text --------------------------------------------------------
  void locate(int row, int column);
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  // Colours 0-15 draw the cell in that colour on 0; 128 + c exclusive-ors
  // colour c into the glyph's pixels only.
  void set_text_colour(int colour) { text_colour_ = colour & 0xFF; }
  int text_colour() const { return text_colour_; }
  // Prints at the cursor; a line feed, or `end_line`, moves to column 1 of
  // the next row. Past the last row the grid scrolls up one row.
  void print_text(std::string_view text, bool end_line);
  // Moves the cells of the block up (lines > 0) or down (lines < 0); freed
  // rows get colour 0, or 7 when `grey` is set. Rows and columns from 1,
  // inclusive, clamped to the grid.
  void scroll_text_rows(int top, int left, int bottom, int right, int lines, bool grey);

 private:
  void new_line();
  void put_cell(int row, int column, std::uint8_t code);
  void set(int x, int y, int colour, int mode);

  // A page keeps its pixel rows in a pool and reaches them through a row
  // table, so that scrolling whole-width rows (every line feed of the
  // terminal) turns the table instead of moving the pixels.
  struct Page {
    std::vector<std::uint8_t> pool = std::vector<std::uint8_t>(kPixels, 0);
    std::array<std::uint16_t, kHeight> row_of{};  // screen row -> pool row
    Page() {
      for (int y = 0; y < kHeight; ++y) row_of[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(y);
    }
    std::uint8_t* row(int y) { return pool.data() + row_of[static_cast<std::size_t>(y)] * kWidth; }
    const std::uint8_t* row(int y) const {
      return pool.data() + row_of[static_cast<std::size_t>(y)] * kWidth;
    }
  };
  Page& active() { return pages_[static_cast<std::size_t>(active_)]; }
  const Page& active() const { return pages_[static_cast<std::size_t>(active_)]; }

  std::array<Page, 2> pages_;
  mutable std::vector<std::uint8_t> frame_;  // the visible page assembled for the platform
  int active_ = 0;
  int visible_ = 0;
  int rows_ = 43;
  int cell_height_ = 8;
  const unsigned char* font_ = nullptr;
  int row_ = 1;
  int column_ = 1;
  int text_colour_ = 7;
};

}  // namespace orv::screen
