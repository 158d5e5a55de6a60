// Reads a snapshot PNG written by the program back into colour indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::test {

// The 640 x 350 colour indices of a snapshot, or empty when the file is
// not a snapshot (wrong size, unreadable, a colour outside the palette).
std::vector<std::uint8_t> read_snapshot(const std::string& path);

// True when the rectangle (x1, y1)-(x2, y2) holds the same indices in both
// 640-wide pictures.
bool same_region(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x1, int y1,
                 int x2, int y2);

}  // namespace orv::test
