// The screens of the path finder: "Display Path Between Sectors" (the data
// menu's H) and the "Nearby Ships" distances of the ship control center.
// They ask, search (path_finder.h) and draw what the search returns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "navigation/navigation_parts.h"

namespace orv::navigation {

// Draws `prompt` on the message line at x and reads a sector number with
// input_field (4 characters at row 43, `column`, cleared from `clear_x`),
// asking again until it is a whole number from 1 to `universe_size`.
// Returns it as its 4-character sector text ("  12" also for "012").
std::string ask_sector_number(screen::Ui& ui, std::string_view prompt, int x, int column, int clear_x,
                              int universe_size);

// The fighter sectors of the game's scan report (empty without a report).
std::vector<std::string> deployed_fighters(const platform::Dos& dos, std::string_view base_name);

// "Display Path Between Sectors": asks for transwarp or standard, the two
// sectors, and shows the route on text rows 22 and 23 of a panel over the
// terminal with its warp count. The database is loaded by the caller.
void show_path_between(NavigationParts& np);

// "Nearby Ships": asks for a sector and draws each fleet ship's distance in
// warps into the ship control center's fleet table. The fleet lines are
// entries 1 to `fleet_count` of the shared name list, each holding its
// ship's sector text in columns 6-9.
void show_ship_distances(NavigationParts& np, int fleet_count);

}  // namespace orv::navigation
