// The generated icon file: its layout, that the program's loader takes it,
// and that the program's preparations of the placed picture (flood fills
// bounded by a colour) stay inside the icons they finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <queue>
#include <string>
#include <vector>

#include "screen/ega.h"
#include "status/icons.h"

namespace {

using orv::screen::Ega;
using orv::screen::ScreenBlock;

struct Box {
  int x1, y1, x2, y2;
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool strictly_contains(int x, int y) const { return x > x1 && x < x2 && y > y1 && y < y2; }
};

// Every rectangle the program cuts from the placed picture (the icons and
// the CIM block).
const Box kCuts[] = {
    {128, 39, 150, 61}, {281, 41, 311, 60}, {178, 14, 201, 36}, {235, 13, 261, 35},
    {210, 40, 235, 61}, {245, 37, 271, 60}, {95, 42, 122, 64},  {106, 13, 128, 35},
    {148, 12, 170, 32}, {152, 40, 178, 61}, {70, 47, 92, 68},   {71, 13, 99, 35},
    {184, 43, 206, 63}, {13, 34, 33, 53},   {40, 22, 60, 41},   {40, 43, 60, 62},
    {273, 16, 291, 34},
};

std::string read_icon_file() {
  std::ifstream in(std::string(ORVANT_BINARY_DIR) + "/ORVANT.GFX", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int word_at(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The picture put at (8, 10) by exclusive-or on a black screen, as the
// program does at start-up.
class PlacedPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = read_icon_file();
    ASSERT_GT(bytes_.size(), 11u) << "ORVANT.GFX missing from the build directory";
    std::string error;
    ASSERT_TRUE(orv::status::decode_icon_picture(bytes_, picture_, error)) << error;
    ega_.clear();
    ega_.put_block(8, 10, picture_, orv::screen::PutMode::kXor);
  }

  // The pixels a flood fill from (x, y) bounded by `border` reaches: four
  // ways connected, through every colour but the border's.
  std::vector<std::pair<int, int>> region(int x, int y, int border) const {
    std::vector<std::pair<int, int>> out;
    std::vector<char> seen(orv::screen::kPixels, 0);
    std::queue<std::pair<int, int>> todo;
    todo.emplace(x, y);
    while (!todo.empty()) {
      auto [px, py] = todo.front();
      todo.pop();
      if (px < 0 || py < 0 || px >= orv::screen::kWidth || py >= orv::screen::kHeight) continue;
      char& s = seen[static_cast<std::size_t>(py * orv::screen::kWidth + px)];
      if (s || ega_.pixel(px, py) == border) continue;
      s = 1;
      out.emplace_back(px, py);
      todo.emplace(px + 1, py);
      todo.emplace(px - 1, py);
      todo.emplace(px, py + 1);
      todo.emplace(px, py - 1);
    }
    return out;
  }

  std::string bytes_;
  ScreenBlock picture_;
  Ega ega_;
};

TEST(GfxFile, HeaderAndBlockSizesAgree) {
  const std::string bytes = read_icon_file();
  ASSERT_GT(bytes.size(), 11u) << "ORVANT.GFX missing from the build directory";
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 253);
  const int length = word_at(bytes, 5);
  EXPECT_EQ(static_cast<std::size_t>(length), bytes.size() - 7) << "data length word";
  EXPECT_LE(length, 65534);
  const int width = word_at(bytes, 7), height = word_at(bytes, 9);
  EXPECT_EQ(length, 4 + height * 4 * ((width + 7) / 8)) << width << " x " << height;
  // Placed at (8, 10), the picture reaches every rectangle cut from it.
  for (const Box& b : kCuts) {
    EXPECT_LE(b.x2, 8 + width - 1);
    EXPECT_LE(b.y2, 10 + height - 1);
  }
}

TEST_F(PlacedPicture, IsBlackOutsideTheIcons) {
  for (int y = 10; y < 10 + picture_.height(); ++y)
    for (int x = 8; x < 8 + picture_.width(); ++x) {
      bool in_icon = false;
      for (const Box& b : kCuts) in_icon = in_icon || b.contains(x, y);
      if (!in_icon) {
        ASSERT_EQ(ega_.pixel(x, y), 0) << "at (" << x << ", " << y << ")";
      }
    }
}

TEST_F(PlacedPicture, EachFillStaysInsideItsIcon) {
  struct Fill {
    const char* icon;
    int x, y, border;
    Box icon_box;
    bool outline_first;  // the program frames the icon in the border colour first
  };
  const Fill fills[] = {
      {"Capture", 198, 18, 6, {178, 14, 201, 36}, false},
      {"Macro Menu", 100, 47, 4, {95, 42, 122, 64}, false},
      {"Configuration", 107, 14, 1, {106, 13, 128, 35}, true},
      {"Printer", 95, 25, 0, {71, 13, 99, 35}, false},
  };
  for (const Fill& f : fills) {
    SCOPED_TRACE(f.icon);
    if (f.outline_first) ega_.rect(106, 13, 124, 34, 1);
    if (ega_.pixel(f.x, f.y) == f.border) {
      ADD_FAILURE() << "the seed lies on the border";
      continue;
    }
    const auto reached = region(f.x, f.y, f.border);
    // Enclosed by the icon's own drawing: the fill never reaches the edge
    // of the icon, let alone the black around it.
    const auto leak = std::find_if(reached.begin(), reached.end(),
                                   [&](auto p) { return !f.icon_box.strictly_contains(p.first, p.second); });
    if (leak != reached.end())
      ADD_FAILURE() << "the fill reaches (" << leak->first << ", " << leak->second << ")";
    EXPECT_GE(reached.size(), 40u) << "the filled area is too small to see";
  }
}

TEST_F(PlacedPicture, PreparedIconsKeepTheirPictures) {
  // The capture page: the program writes its three lines on the filled area.
  const auto page = region(198, 18, 6);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{192, 21}, {197, 20}, {191, 24}, {195, 24}, {191, 27}, {193, 28}})
    EXPECT_NE(std::find(page.begin(), page.end(), std::make_pair(x, y)), page.end())
        << "capture text at (" << x << ", " << y << ") is off the page";

  // The configuration tile is framed and flooded with 9; the spanner on it
  // has to survive that.
  ega_.rect(106, 13, 124, 34, 1);
  ega_.flood_fill(107, 14, 9, 1);
  int spanner = 0;
  for (int y = 14; y <= 33; ++y)
    for (int x = 107; x <= 123; ++x) spanner += ega_.pixel(x, y) != 9 && ega_.pixel(x, y) != 1;
  EXPECT_GE(spanner, 20) << "the fill wiped the spanner";
}

}  // namespace
