// The icon picture file: a 7-byte load header (byte 253, then segment,
// offset and length as 16-bit little-endian words; only the data is used)
// followed by one screen block of at most 65534 bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos.h"
#include "screen/ega.h"

namespace orv::status {

inline constexpr const char* kIconFile = "ORVANT.GFX";
inline constexpr std::size_t kIconHeaderBytes = 7;
inline constexpr std::size_t kIconMaxData = 65534;

// Decodes the file's bytes. Returns false with a reason for a damaged or
// truncated file; `picture` is then unchanged.
bool decode_icon_picture(std::string_view bytes, screen::ScreenBlock& picture, std::string& error);
// Finds the file (game directory first, then the data directory), reads
// and decodes it.
bool load_icon_picture(const platform::Dos& dos, screen::ScreenBlock& picture, std::string& error);

}  // namespace orv::status
