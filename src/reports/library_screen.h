// The ship's library menu screen and the port class table. The library's
// key loop, its items and the file viewer are the configuration folder's
// (config/library.h); this draws the two pictures it shows.
#pragma once

#include <array>
#include <string_view>

#include "screen/ui.h"

namespace orv::reports {

// One item of the library menu: its key letter, its text, where the text
// stands (the key letter and ">" stand to its left, in the column's key
// place).
struct LibraryItem {
  char key;
  std::string_view text;
  int x;
  int y;
};

// The 18 items in key order, three columns of six.
inline constexpr std::array<LibraryItem, 18> kLibraryItems{{
    {'H', "Help with Icons", 38, 70},
    {'S', "Scrollback Buffer", 38, 83},
    {'W', "Planet Catalog", 38, 96},
    {'V', "Ship Catalog", 38, 109},
    {'C', "Port Class Types", 38, 122},
    {'X', "Ports Busted At", 38, 135},
    {'T', "Trader Findings (.TRD)", 205, 70},
    {'O', "One-Way Warps   (.ONE)", 205, 83},
    {'B', "Best Ports List (.BST)", 205, 96},
    {'E', "Dead-Ends List  (.END)", 205, 109},
    {'G', "Game Stats      (.DAT)", 205, 122},
    {'Z', "Other Files in Directory", 205, 135},
    {'I', "Your Ships Inventory", 418, 70},
    {'P', "Your Planet Stats", 418, 83},
    {'L', "Fleet Location", 418, 96},
    {'F', "Location of Deployed Fighters", 418, 109},
    {'M', "Location of Deployed Mines", 418, 122},
    {'A', "Sector Listing of Assets", 418, 135},
}};
// The item keys in order, as one text.
inline constexpr std::string_view kLibraryKeys = "HSWVCXTOBEGZIPLFMA";

// One row of the port class table: what a port of the class does with
// Fuel Ore, Organics and Equipment, and where the row stands.
struct PortClassRow {
  int port_class;
  std::string_view pattern;
  int label_y;
  int pattern_y;
};

// Classes 8 and 9 stand their patterns one pixel below their labels, as
// the table has always been drawn. Class 9 is StarDock, which buys all
// three like class 8.
inline constexpr std::array<PortClassRow, 9> kPortClassRows{{
    {1, "Buy        Buy        Sell", 50, 50},
    {2, "Buy        Sell       Buy", 63, 63},
    {3, "Sell       Buy        Buy", 76, 76},
    {4, "Sell       Sell       Buy", 89, 89},
    {5, "Sell       Buy        Sell", 102, 102},
    {6, "Buy        Sell       Sell", 115, 115},
    {7, "Sell       Sell       Sell", 128, 128},
    {8, "Buy        Buy        Buy", 141, 142},
    {9, "Buy        Buy        Buy", 154, 155},
}};

// Draws the library's menu over the library window's inside and its
// greeting on the message line; returns at once.
void draw_library_screen(screen::Ui& ui);
// Draws the port class table over the library window's inside, waits for
// any key and returns.
void show_port_class_table(screen::Ui& ui);

}  // namespace orv::reports
