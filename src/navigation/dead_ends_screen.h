// "Find/Save Dead Ends": the dead-end walk (dead_ends.h) over the loaded
// database, its messages and the dead-ends file (base name + ".END").
#pragma once

#include <string>
#include <string_view>

#include "navigation/navigation_parts.h"

namespace orv::navigation {

std::string dead_ends_file_name(std::string_view base_name);  // base + ".END"

// How long the messages stay at the least, however fast the walk is.
inline constexpr int kDeadEndsMinimumMs = 4000;

// Walks the tunnels, writes the dead-ends file (replacing an older one
// safely) or says "No Data Found!" (leaving an older file alone), and keeps
// its messages on the message line for at least kDeadEndsMinimumMs of the
// program's clock. The caller loads the database and clears the line.
void save_dead_ends(NavigationParts& np);

}  // namespace orv::navigation
