// Builds the PC character set (code page 437) in 8 x 8 and 8 x 14 cells from
// two PSF console fonts, through each font's Unicode table, and writes them
// as a C++ source file. Code points a font lacks fall back to a similar
// glyph of the same font; the fallbacks are reported.
//
// usage: orvant-fontgen FONT8.psf.gz FONT14.psf.gz OUT.cpp
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

using orv::platform::kCp437;

// Look-alikes tried, in order, when a font has no glyph for a code point.
const std::map<char32_t, std::vector<char32_t>> kFallbacks = {
    {0x2302, {0x25B3, 0x005E}}, {0x20A7, {0x0050}},         {0x2310, {0x00AC}},
    {0x2219, {0x00B7, 0x2022}}, {0x207F, {0x006E}},         {0x25D8, {0x2588}},
    {0x25D9, {0x25CB}},         {0x2195, {0x2191}},         {0x21A8, {0x2195, 0x2191}},
    {0x221F, {0x2514}},         {0x2194, {0x2192}},         {0x263C, {0x00A4, 0x002A}},
    {0x25BA, {0x25B6, 0x003E}}, {0x25C4, {0x25C0, 0x003C}}, {0x203C, {0x0021}},
    {0x25AC, {0x2580}},         {0x2320, {0x222B}},         {0x2321, {0x222B}},
    {0x00A0, {0x0020}},         {0x221E, {0x03C9, 0x006F}}, {0x2229, {0x041F, 0x006E}},
    {0x2261, {0x039E, 0x003D}},         {0x263A, {0x263B}},         {0x263B, {0x263A}},
};

struct Psf {
  int height = 0;
  std::vector<std::uint8_t> glyphs;  // height bytes a glyph
  std::map<char32_t, int> by_code;   // code point to glyph index
};

bool load_psf(const char* path, Psf& out) {
  gzFile gz = gzopen(path, "rb");
  if (!gz) return false;
  std::vector<std::uint8_t> data;
  std::uint8_t buf[65536];
  int n = 0;
  while ((n = gzread(gz, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(gz);
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {  // PSF 1
    const int mode = data[2];
    out.height = data[3];
    const int count = (mode & 1) ? 512 : 256;
    const std::size_t glyph_bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(out.height);
    if (data.size() < 4 + glyph_bytes) return false;
    out.glyphs.assign(data.begin() + 4, data.begin() + 4 + static_cast<long>(glyph_bytes));
    if (mode & 2) {
      std::size_t pos = 4 + glyph_bytes;
      int glyph = 0;
      bool in_sequence = false;
      while (pos + 1 < data.size() && glyph < count) {
        const unsigned u = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        if (u == 0xFFFF) {
          ++glyph;
          in_sequence = false;
        } else if (u == 0xFFFE) {
          in_sequence = true;
        } else if (!in_sequence) {
          out.by_code.emplace(u, glyph);
        }
      }
    }
    return true;
  }
  if (data.size() >= 32 && data[0] == 0x72 && data[1] == 0xb5 && data[2] == 0x4a && data[3] == 0x86) {
    auto word = [&](std::size_t at) {
      return static_cast<std::uint32_t>(data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
                                        (static_cast<std::uint32_t>(data[at + 3]) << 24));
    };
    const std::uint32_t header = word(8), flags = word(12), count = word(16), charsize = word(20);
    out.height = static_cast<int>(word(24));
    if (word(28) != 8 || charsize != static_cast<std::uint32_t>(out.height)) return false;
    if (data.size() < header + count * charsize) return false;
    out.glyphs.assign(data.begin() + header, data.begin() + header + count * charsize);
    if (flags & 1) {
      std::size_t pos = header + count * charsize;
      std::uint32_t glyph = 0;
      bool in_sequence = false;
      while (pos < data.size() && glyph < count) {
        const std::uint8_t b = data[pos];
        if (b == 0xFF) {
          ++glyph, ++pos, in_sequence = false;
          continue;
        }
        if (b == 0xFE) {
          ++pos, in_sequence = true;
          continue;
        }
        char32_t cp = 0;
        int extra = 0;
        if (b < 0x80) cp = b;
        else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, extra = 1;
        else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, extra = 2;
        else cp = b & 0x07, extra = 3;
        ++pos;
        for (int i = 0; i < extra && pos < data.size(); ++i) cp = (cp << 6) | (data[pos++] & 0x3F);
        if (!in_sequence) out.by_code.emplace(cp, static_cast<int>(glyph));
      }
    }
    return true;
  }
  return false;
}

// Glyph index for one code point, following the fallbacks; -1 if none.
int find_glyph(const Psf& font, char32_t cp, int depth = 0) {
  if (auto it = font.by_code.find(cp); it != font.by_code.end()) return it->second;
  if (depth > 3) return -1;
  if (auto fb = kFallbacks.find(cp); fb != kFallbacks.end()) {
    for (char32_t alt : fb->second) {
      const int g = find_glyph(font, alt, depth + 1);
      if (g >= 0) return g;
    }
  }
  return -1;
}

bool write_table(std::FILE* out, const char* name, const char* path, int want_height) {
  Psf font;
  if (!load_psf(path, font) || font.height != want_height || font.by_code.empty()) {
    std::fprintf(stderr, "fontgen: %s is not a %d-line PSF font with a Unicode table\n", path, want_height);
    return false;
  }
  const int question = find_glyph(font, U'?');
  std::fprintf(out, "extern const unsigned char %s[256 * %d] = {\n", name, want_height);
  for (int c = 0; c < 256; ++c) {
    int g = c == 0 ? find_glyph(font, U' ') : find_glyph(font, kCp437[static_cast<std::size_t>(c)]);
    if (g < 0) {
      std::fprintf(stderr, "fontgen: %s has no glyph for U+%04X (code %d); using '?'\n", path,
                   static_cast<unsigned>(kCp437[static_cast<std::size_t>(c)]), c);
      g = question;
    }
    std::fprintf(out, "  ");
    for (int r = 0; r < want_height; ++r)
      std::fprintf(out, "0x%02x,", font.glyphs[static_cast<std::size_t>(g * want_height + r)]);
    std::fprintf(out, "  // %d\n", c);
  }
  std::fprintf(out, "};\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: orvant-fontgen FONT8.psf.gz FONT14.psf.gz OUT.cpp\n");
    return 2;
  }
  const std::string tmp = std::string(argv[3]) + ".tmp";
  std::FILE* out = std::fopen(tmp.c_str(), "w");
  if (!out) return 1;
  std::fprintf(out, "// Generated by orvant-fontgen from %s and %s. Do not edit.\n", argv[1], argv[2]);
  std::fprintf(out, "namespace orv::screen {\n");
  const bool ok = write_table(out, "kFont8x8", argv[1], 8) && write_table(out, "kFont8x14", argv[2], 14);
  std::fprintf(out, "}  // namespace orv::screen\n");
  if (std::fclose(out) != 0 || !ok) {
    std::remove(tmp.c_str());
    return 1;
  }
  return std::rename(tmp.c_str(), argv[3]) == 0 ? 0 : 1;
}
