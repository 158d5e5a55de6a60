/*
 * Turns a PNG into one palette index per pixel with libpng's simplified API, and compares
 * rectangles of two such results.
 */
#include "testlib/snapshot_read.h"

#include <png.h>

#include "platform/platform.h"

namespace orv::test {

std::vector<std::uint8_t> read_snapshot(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  if (image.width != platform::kScreenWidth || image.height != platform::kScreenHeight) return {};
  const auto& palette = platform::ega_palette();
  std::vector<std::uint8_t> out(rgb.size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i) {
    int found = -1;
    // The first match wins, so of two equal palette entries the lower index would be given.
    for (int c = 0; c < 16 && found < 0; ++c)
      if (palette[c][0] == rgb[3 * i] && palette[c][1] == rgb[3 * i + 1] && palette[c][2] == rgb[3 * i + 2])
        found = c;
    if (found < 0) return {};
    out[i] = static_cast<std::uint8_t>(found);
  }
  return out;
}

bool same_region(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x1, int y1,
                 int x2, int y2) {
  // Two failed reads are both empty and so equal in size; without the second test the loop would
  // index into nothing.
  if (a.size() != b.size() || a.empty()) return false;
  // Both corners belong to the rectangle and must lie inside the picture.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a[static_cast<std::size_t>(y * 640 + x)] != b[static_cast<std::size_t>(y * 640 + x)]) return false;
  return true;
}

}  // namespace orv::test
