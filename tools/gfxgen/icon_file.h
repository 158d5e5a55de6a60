// The icon file: a 7-byte load header (byte 253, then segment, offset and
// length of the data as 16-bit little-endian words) followed by the data,
// one screen block. Readers use only the data.
#pragma once

#include <string>

#include "screen/ega.h"

namespace orv::gfxgen {

inline constexpr std::size_t kLoadHeaderBytes = 7;
inline constexpr std::size_t kMaxDataBytes = 65534;

// The file's bytes for `picture`. Empty when the block is damaged or larger
// than the file can hold.
std::string encode_icon_file(const screen::ScreenBlock& picture);

}  // namespace orv::gfxgen
