// The map screen (F5): a full page on the 80 x 25 text grid (8 x 14 cells)
// with two black map panels and a middle column of keys and an information
// box. A typed sector and its neighbourhood (neighbourhood.h) are drawn as
// a diagram, alternately in the left and the right panel; "P" shows the port
// of the next typed sector in the information box instead.
#pragma once

#include <string>
#include <string_view>

#include "navigation/navigation_parts.h"
#include "screen/ega.h"

namespace orv::navigation {

// The product texts of the port display, from a port file line: "Fuel Ore",
// "Organics", "Equipment" as the amount in thousands and "K" (columns 8-9,
// 20-21, 32-33; no "K" after blanks), a blank and the percentage (columns
// 13-16, 25-28, 37-40).
std::array<std::string, 3> port_products(std::string_view port_line);
// Whether a port of class `digit` buys product p (0 Fuel Ore, 1 Organics,
// 2 Equipment); classes 1-8 as the game trades, 9 buys all three, any
// other class sells all three.
bool port_buys(char digit, int product);

// Draws the map of `sector` in the panel whose turn it is and switches the
// side; an unexplored sector shows the notice in the information box
// instead and keeps the side. `legend` is the information box's legend,
// put back after the notice. Draws on the active page, with the map
// screen's text grid.
void draw_sector_map(NavigationParts& np, int sector, const screen::ScreenBlock& legend);

// The whole screen; returns when the player presses "L", leaving the text
// grid and the display pages as they were. Loads the database first when it
// is not loaded.
void map_screen(NavigationParts& np);

}  // namespace orv::navigation
