/*
 * Turns the icon picture file into a screen block and tells the panel where to cut each icon from
 * it. Loading finds the file, reads it into memory up to a limit and hands the bytes to the
 * decoder, which checks them from the header inwards. Every failure returns false with a reason
 * worded to follow the file's name. The table of places is separate from the file and can be used
 * without it.
 */
#include "status/icons.h"

#include <cstdint>
#include <vector>

namespace orv::status {

// Each check covers the reads after it: the first size test makes bytes 0, 5 and 6 readable, and
// the length test guarantees the block its 4 leading bytes before width and height are asked for.
bool decode_icon_picture(std::string_view bytes, screen::ScreenBlock& picture, std::string& error) {
  if (bytes.size() < kIconHeaderBytes + 4 || static_cast<std::uint8_t>(bytes[0]) != 253) {
    error = "is not an icon picture";
    return false;
  }
  // The bytes are widened as unsigned, or values from 128 up would turn negative. Bytes 0x34, 0x12
  // give 0x1234.
  auto word = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
  };
  const std::size_t length = word(5);
  if (length > kIconMaxData || length < 4) {
    error = "has a bad length";
    return false;
  }
  // Only too few bytes are refused; whatever follows the declared length is ignored.
  if (bytes.size() < kIconHeaderBytes + length) {
    error = "is cut short";
    return false;
  }
  screen::ScreenBlock block;
  block.bytes.assign(bytes.begin() + kIconHeaderBytes, bytes.begin() + static_cast<std::ptrdiff_t>(kIconHeaderBytes + length));
  // The data length may round up; the block itself must be complete.
  const int w = block.width();
  const int h = block.height();
  // Four planes per row, each rounded up to whole bytes. A picture 25 wide and 24 high takes 4
  // bytes a plane, so 4 + 24 * 4 * 4 = 388 bytes.
  const std::size_t need = 4 + static_cast<std::size_t>(h) * 4 * static_cast<std::size_t>((w + 7) / 8);
  if (w <= 0 || h <= 0 || w > screen::kWidth || h > screen::kHeight || need > block.bytes.size()) {
    error = "holds a damaged picture";
    return false;
  }
  // Drops the rounding bytes, leaving exactly the block. The caller's picture is assigned only
  // after this, once nothing can fail.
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
  // Stops once more than 65541 bytes are held, so an oversized file costs at most one extra
  // buffer. A file that ends early is left for the decoder to refuse.
  while (bytes.size() <= kIconHeaderBytes + kIconMaxData) {
    const std::size_t n = in->read(buf, sizeof buf);
    if (n == 0) break;
    bytes.append(buf, n);
  }
  return decode_icon_picture(bytes, picture, error);
}

const std::array<IconPlace, kIconCount>& icon_places() {
  using B = std::array<int, 2>;
  // Rows must stay in IconId order, as the panel indexes by it. For a row without a button place,
  // y1 decides the handling: from 200 down the screen the icon is drawn in place and saved
  // afterwards, above that it is cut from the picture as an alert.
  static const std::array<IconPlace, kIconCount> places = {{
      {128, 39, 150, 61, B{27, 304}},   // Library
      {281, 41, 311, 60, B{76, 305}},   // Ship Control
      {178, 14, 201, 36, B{136, 303}},  // Capture
      {235, 13, 261, 35, B{188, 304}},  // Data Menu
      {210, 40, 235, 61, B{245, 305}},  // Map
      {245, 37, 271, 60, B{298, 303}},  // Level Diagram
      {95, 42, 122, 64, B{355, 303}},   // Macro Menu
      {106, 13, 128, 35, B{414, 304}},  // Configuration
      {462, 304, 494, 325, {}},         // DOS
      {148, 12, 170, 32, B{525, 303}},  // Run Program
      {21, 224, 52, 236, {}},           // Exit
      {65, 216, 87, 238, {}},           // Display Mode
      {152, 40, 178, 61, B{23, 243}},   // Reset
      {63, 243, 93, 264, {}},           // CIM
      {71, 13, 99, 35, B{20, 269}},     // Printer
      {184, 43, 206, 63, B{67, 272}},   // Black Box
      {13, 34, 33, 53, {}},             // Mines
      {40, 22, 60, 41, {}},             // Planets
      {40, 43, 60, 62, {}},             // Port Alert
      {273, 16, 291, 34, {}},           // Aliens
  }};
  return places;
}

}  // namespace orv::status
