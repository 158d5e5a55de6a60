#include "status/icons.h"

#include <cstdint>
#include <vector>

namespace orv::status {

bool decode_icon_picture(std::string_view bytes, screen::ScreenBlock& picture, std::string& error) {
  if (bytes.size() < kIconHeaderBytes + 4 || static_cast<std::uint8_t>(bytes[0]) != 253) {
    error = "is not an icon picture";
    return false;
  }
  auto word = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
  };
  const std::size_t length = word(5);
  if (length > kIconMaxData || length < 4) {
    error = "has a bad length";
    return false;
  }
  if (bytes.size() < kIconHeaderBytes + length) {
    error = "is cut short";
    return false;
  }
  screen::ScreenBlock block;
  block.bytes.assign(bytes.begin() + kIconHeaderBytes, bytes.begin() + static_cast<std::ptrdiff_t>(kIconHeaderBytes + length));
  // The data length may round up; the block itself must be complete.
  const int w = block.width();
  const int h = block.height();
  const std::size_t need = 4 + static_cast<std::size_t>(h) * 4 * static_cast<std::size_t>((w + 7) / 8);
  if (w <= 0 || h <= 0 || w > screen::kWidth || h > screen::kHeight || need > block.bytes.size()) {
    error = "holds a damaged picture";
    return false;
  }
  block.bytes.resize(need);
  picture = std::move(block);
  return true;
}

bool load_icon_picture(const platform::Dos& dos, screen::ScreenBlock& picture, std::string& error) {
  const auto path = dos.find_data_file(kIconFile);
  if (!path) {
    error = "is missing";
    return false;
  }
  auto in = dos.open_read_path(*path);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::string bytes;
  char buf[8192];
  while (bytes.size() <= kIconHeaderBytes + kIconMaxData) {
    const std::size_t n = in->read(buf, sizeof buf);
    if (n == 0) break;
    bytes.append(buf, n);
  }
  return decode_icon_picture(bytes, picture, error);
}

}  // namespace orv::status
