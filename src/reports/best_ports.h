// The best ports for robbing credits (the game's .BST file, shared with the
// paired-ports report): ports that sell Equipment and have sold a good part
// of their stock, so that their safes hold the most.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_parts.h"

namespace orv::reports {

// Qualifying ports sell Equipment (a blank in column 30 of the port line)
// at a percentage (columns 37-39) below " 86"; below " 50" they are a first
// choice ("*"). Percentages compare as text, which for right-aligned
// three-character numbers is numeric order.
inline constexpr std::size_t kBestPortsCapacity = 500;

// The sectors (columns 1-4 of the port line, "*" after a first choice) of
// the qualifying ports in file order. `port_lines` are the port file's lines
// as the text reader returns them: lines before the first port line are
// passed over, and the one returned with the end of the file is not used.
// Surplus past the capacity is dropped.
std::vector<std::string> robbing_ports(std::span<const std::string> port_lines);

// The .BST file's lines: the date, the heading, a blank line, then the
// ports three to a line (each padded to 9), or "   No ports qualified.".
std::vector<std::string> best_ports_lines(std::string_view date, std::span<const std::string> ports);

// The data menu's "Find/Save Ports To Rob": reads the port file (none counts
// as no ports) and writes the .BST file, the notice staying up 4 seconds.
void best_ports(ReportParts& parts);

}  // namespace orv::reports
