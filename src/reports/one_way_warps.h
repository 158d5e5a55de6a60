// One-way warps (the game's .one file): warps between two explored sectors
// with no warp back, shown in the report window and written four to a line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/universe.h"
#include "reports/report_parts.h"

namespace orv::reports {

// The one-way warps, by origin sector and then in the order of its warps:
// the origin's sector text and a blank, " -> ", the destination's warp
// field ("  12  ->   34"). A warp counts as one-way when the destination is
// explored and its record does not hold the origin followed by a blank. At
// most a fifth of the table's sectors are listed; the search ends there.
std::vector<std::string> one_way_warps(const database::Universe& universe);

// The .one file's bytes: each entry and 5 blanks, four to a line; full
// lines end with CR LF, a last shorter line has no line end.
std::string one_way_file_text(std::span<const std::string> entries);

std::string one_way_file_name(std::string_view base_name);  // base + ".one"

// The data menu's "Display One-Way Warps": shows them and writes the file.
void show_one_way_warps(ReportParts& parts);

}  // namespace orv::reports
