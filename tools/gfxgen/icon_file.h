// The icon file (laid out as status/icons.h describes, which reads it): a
// 7-byte load header (byte 253, then segment, offset and length of the data
// as 16-bit little-endian words) followed by the data, one screen block.
#pragma once

#include <string>

#include "screen/ega.h"

namespace orv::gfxgen {

// The file's bytes for `picture`. Empty when the block is damaged or larger
// than the file can hold.
std::string encode_icon_file(const screen::ScreenBlock& picture);

}  // namespace orv::gfxgen
