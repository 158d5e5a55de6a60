// Reading a sector's warp fields straight out of the table's block, for the
// searches that read thousands of records per call. The values are exactly
// those of `Universe::warp` (the `parse_int` reading of the 4 characters).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "database/universe.h"

namespace orv::navigation::detail {

// The value of one 4-character warp field: leading blanks and control
// characters skipped, an optional "-", then digits. Four characters never
// overflow 16 bits, so no wrapping is needed to match `parse_int`.
inline int field_value_slow(const char* f) {
  int i = 0;
  while (i < 4 && static_cast<unsigned char>(f[i]) <= 32) ++i;
  if (i == 4) return 0;
  bool negative = false;
  if (f[i] == '-') {
    negative = true;
    ++i;
  }
  int value = 0;
  while (i < 4 && f[i] >= '0' && f[i] <= '9') value = value * 10 + (f[i++] - '0');
  return negative ? -value : value;
}

// The same value, read four characters at a time when the field is a
// right-justified number (blanks, then digits; all blanks is 0), which is
// how the game and the program write every field; anything else goes the
// character-by-character way.
inline int field_value(const char* f) {
  std::uint32_t x;
  std::memcpy(&x, f, 4);
  if constexpr (std::endian::native != std::endian::little) return field_value_slow(f);
  // 0x80 in each byte that is a blank.
  const std::uint32_t b = x ^ 0x20202020u;
  const std::uint32_t blanks = ~(((b & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | b) & 0x80808080u;
  // Blanks become "0"; then every byte must be a digit, and no blank may
  // follow a digit (the first character sits in the lowest byte).
  const std::uint32_t y = x | (blanks >> 3);
  const bool digits = (y & 0xF0F0F0F0u) == 0x30303030u && ((y + 0x06060606u) & 0xF0F0F0F0u) == 0x30303030u;
  if (!digits || ((blanks >> 8) & ~blanks) != 0) return field_value_slow(f);
  const std::uint32_t d = y - 0x30303030u;                           // d0 d1 d2 d3, d0 lowest
  const std::uint32_t pairs = (d * 10u + (d >> 8)) & 0x00FF00FFu;   // d0d1, d2d3
  return static_cast<int>((pairs * 100u + (pairs >> 16)) & 0xFFFFu);
}

// The sectors that `sector`'s warps lead to, in field order, up to the
// first field whose value is 0; only values naming a sector of the table
// are kept (a negative field or one beyond the table is passed over).
// Returns how many were written to `out`. A sector outside the table has
// none. `find_path` reads the fields the same way, inline.
inline int warp_targets(const database::Universe& u, const char* block, int sector,
                        std::array<int, database::kMaxWarps>& out) {
  if (!u.has(sector)) return 0;
  const char* r = block + static_cast<std::size_t>(sector - 1) * database::kRecordLength;
  int n = 0;
  for (int k = 0; k < database::kMaxWarps; ++k) {
    const int v = field_value(r + 5 * k);
    if (v == 0) break;
    if (v >= 1 && v <= u.size()) out[static_cast<std::size_t>(n++)] = v;
  }
  return n;
}

}  // namespace orv::navigation::detail
