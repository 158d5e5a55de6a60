// Reading a sector's warp fields straight out of the table's block, for the
// searches that read thousands of records per call. The values are exactly
// those of `Universe::warp` (the `parse_int` reading of the 4 characters).
#pragma once

#include <array>
#include <cstddef>

#include "database/universe.h"

namespace orv::navigation::detail {

// The value of one 4-character warp field: leading blanks and control
// characters skipped, an optional "-", then digits. Four characters never
// overflow 16 bits, so no wrapping is needed to match `parse_int`.
inline int field_value(const char* f) {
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

// The sectors that `sector`'s warps lead to, in field order, up to the first
// field whose value is 0; only values naming a sector of the table are kept
// (a negative field or one beyond the table is passed over). Returns how many
// were written to `out`. A sector outside the table has none.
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
