// The paired-ports report (the game's .BST file): neighbouring ports that
// trade two products in opposite directions, so that a trader carries goods
// on both legs of the trip, with the ports stocked at or near their maximum
// marked. The best-ports report writes the same file; the last run is the
// one in it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/universe.h"
#include "reports/report_parts.h"

namespace orv::reports {

// The four kinds of pair the player chooses from (the legend's digits).
enum class PairType : int {
  organics_equipment = 1,  // -SB with -BS
  ore_equipment = 2,       // S-B with B-S
  ore_organics = 3,        // SB- with BS-
  buy_equipment = 4,       // --B with --B
};

// A pair entry: the first port's sector text, "<> ", the second's (sector
// texts here are right-aligned in 4 and followed by a blank).
inline constexpr std::size_t kPairEntryLength = 13;

// The pairs of `type` in the sector table, in the order the report lists
// them: first each port of list B with its neighbours in lists A and D (and
// C for type 4), then each port of list C with those in A and D. A pair X,
// Y is found when Y's warps lead to X. The class lists hold a tenth of the
// table's sectors and the pair list half that; the surplus is dropped.
std::vector<std::string> find_port_pairs(const database::Universe& universe, PairType type);

// The port percentages the marking reads: for each sector of 1 to
// `universe_size`, the last 29 characters of its line in the port file
// (empty where it has none). `port_lines` are the file's lines as the text
// reader returns them; the one returned with the end of the file is not
// used, and lines before the first port line are passed over.
std::vector<std::string> port_percentages(std::span<const std::string> port_lines, int universe_size);

// The pairs marked: "* " before an entry whose first port, "*" after one
// whose second port is at or near its maximum for the pair type.
std::vector<std::string> mark_pairs(std::span<const std::string> pairs, PairType type,
                                    const std::vector<std::string>& percentages);

// The .BST file's lines: the date (MM-DD-YYYY) with the pair type's
// heading, the legend line, a blank line, then the marked pairs two to a
// line.
std::vector<std::string> paired_ports_lines(std::string_view date, PairType type,
                                            std::span<const std::string> marked_pairs);

std::string best_file_name(std::string_view base_name);  // base + ".BST"

// The data menu's "Find/Save Paired Ports": asks for the pair type, finds
// and marks the pairs, writes the .BST file (nothing when no pair was found
// or there is no port file), then saves the busted ports and reloads the
// database without a progress bar.
void paired_ports(ReportParts& parts);

}  // namespace orv::reports
