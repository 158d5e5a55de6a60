// The nearby-ports and nearest-unexplored-sectors searches: breadth-first
// walks over the warps of the sector table from a sector the player gives,
// shown in the report window four to a row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "database/universe.h"
#include "reports/report_parts.h"

namespace orv::reports {

inline constexpr int kMaxPortDistance = 5;
inline constexpr std::size_t kNearbyCapacity = 700;   // sectors the ports search reaches
inline constexpr std::size_t kPathCapacity = 900;     // paths the unexplored search holds
inline constexpr std::size_t kUnexploredResults = 20;

// A port's trading pattern (Fuel Ore, Organics, Equipment; B buys, S
// sells) from the class digit: "BBS" for 1 ... "BBB" for 8, "0" for the
// special ports, a blank for no port.
std::string_view trade_pattern(char port_class);

// Every port within `distance` warps of `start`, nearest first and in the
// order the warps list them: "  42 : BBS (2)". Each sector counts once, at
// its least number of warps. The search stops when it has reached the
// capacity's sectors.
std::vector<std::string> nearby_ports(const database::Universe& universe, int start, int distance);

// Up to 20 unexplored sectors nearest to `start`, in search order, each as
// "*", the sector text, " (", its distance, ")"; distances run from 1 to 4.
// `start` itself must be explored.
std::vector<std::string> nearest_unexplored(const database::Universe& universe, int start);

// The data menu's "Display Nearest Ports": asks for the start sector and
// the distance (1 to 5), shows the ports found.
void show_nearby_ports(ReportParts& parts);
// "Nearest Unexplored Sectors": asks for a sector, shows the nearest
// unexplored sectors.
void show_nearest_unexplored(ReportParts& parts);

}  // namespace orv::reports
