#include "icon_file.h"

#include "status/icons.h"

namespace orv::gfxgen {

std::string encode_icon_file(const screen::ScreenBlock& picture) {
  const std::size_t length = picture.bytes.size();
  if (!picture.valid() || length > status::kIconMaxData) return {};
  // The segment and offset tell where the data was saved from; nothing
  // reads them, so they are written as zero.
  constexpr unsigned kSegment = 0, kOffset = 0;
  std::string out;
  out.reserve(status::kIconHeaderBytes + length);
  auto word = [&](unsigned w) {
    out.push_back(static_cast<char>(w & 0xFF));
    out.push_back(static_cast<char>((w >> 8) & 0xFF));
  };
  out.push_back(static_cast<char>(253));
  word(kSegment);
  word(kOffset);
  word(static_cast<unsigned>(length));
  out.append(reinterpret_cast<const char*>(picture.bytes.data()), length);
  return out;
}

}  // namespace orv::gfxgen
