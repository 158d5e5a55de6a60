/*
 * Holds the command lists that the panel draws for each game location, as constant tables, and
 * picks one by location number. The panel asks for the 22 main entries and the middle column
 * separately and draws both with the same routine. A position in a table is a position on the
 * screen, so blank entries serve as spacing and must be kept when a list is edited.
 */
#include "status/location_menus.h"

namespace orv::status {

namespace {

using Menu = std::array<MenuEntry, kMenuEntries>;

// Each menu in entry order; entries 1-11 fill the left column, 12-22 the
// right one. Texts are the panel's own (spelling included) and are drawn
// as they stand.
constexpr Menu kMainMenu = {{
    {"Main Menu Help", "!"}, {"Quit", "Q"}, {"Game Stats", "V"}, {"TradeWars Docs", "Z"},
    {"Corporate Menu", "T"}, {"Engage Computer", "C"}, {"Jettison Cargo", "J"},
    {"Release Beacon", "R"}, {"Use EtherProbe", "E"}, {"Use Genesis", "U"},
    {"Re-Display Sector", "D"}, {"Tow Spacecraft", "W"}, {"Attack Enemy", "A"},
    {"Land On Planet", "L"}, {"Ship Info", "I"}, {"Handle Fighters", "F"},
    {"Show Fighters", "G"}, {"Handle Mines", "H"}, {"Show Mines", "K"},
    {"Build Starport", "O"}, {"Interdict Cntrl", "B"}, {"Transporter Pad", "X"},
}};

// Entry 12, Plot Course, starts the right column level with Evil Ranks, both at y 206; each later
// row is 8 pixels lower.
constexpr Menu kComputerMenu = {{
    {"Evil Ranks", "E"}, {"Good Ranks", "G"}, {"Read Mail", "M"}, {"Send Mail", "S"},
    {"Ship Scan", "Z"}, {"Ship Time", "T"}, {"Ship Catalog", "C"}, {"Ship Settings", "O"},
    {"Daily Log", "D"}, {"Toggle Ansi", "N"}, {"T-Warp Preference", "U"},
    {"Plot Course", "F"}, {"Inter Warps", "I"}, {"Known Universe", "K"},
    {"Port Report", "R"}, {"Avoid Sectors", "V"}, {"List Avoids", "X"},
    {"Use Disruptor", "W"}, {"Fire Photon", "P"}, {"Self Destruct", "B"},
    {"Announcement", "A"}, {"Personal Planets", "Y"},
}};

// Only the left column is given; the other 11 entries are value-initialised with empty names and
// draw nothing. The blank tenth entry puts Leave Planet on row 11, at y 286. The panel starts this
// list at x 338 instead of 290, so adding a right column means changing that too.
constexpr Menu kPlanetMenu = {{
    {"Take All Products", "A"}, {"Take Or Leave A Product", "T"}, {"Display Planet", "D"},
    {"Military Reaction Levels", "M"}, {"Claim Planet", "O"},
    {"Change Population Levels", "P"}, {"Load/Unload Colonists", "S"},
    {"Try to Destroy Planet", "Z"}, {"Enter Citadel", "C"}, {}, {"Leave Planet", "Q"},
}};

// Another single-column list, set at x 338 by the panel.
constexpr Menu kStarDockMenu = {{
    {"The Starbase Alpha Library", "+"}, {"Kal Durak's Underground", "U"},
    {"The Singles Bar", "B"}, {}, {"The Cineplex Videon Theatres", "C"},
    {"The 2nd National Galactic Bank", "G"}, {"The Stellar Hardware Emporium", "H"},
    {"The Federal Space Police HQ", "P"}, {"The Federation Shipyards", "S"},
    {"The Lost Traders Tavern", "T"}, {"Return To Your Ship", "Q"},
}};

// The blanks group related commands. Both columns need exactly 11 entries counting blanks, or the
// right one would begin at the wrong entry.
constexpr Menu kCorporateMenu = {{
    {}, {"Display Corps", "D"}, {"Join A Corp", "J"}, {"Make A Corp", "M"},
    {"Quit Menu", "Q"}, {}, {"Credit Transfer", "C"}, {"Fighter Transfer", "F"},
    {"Mine Transfer", "H"}, {"Shields Transfer", "S"}, {},
    {}, {"Leave Your Corp", "X"}, {"Corp Planets", "L"}, {"Show Corp Assets", "A"},
    {"Member Locations", "A"}, {}, {}, {"Send Corp Memo", "T"}, {"Corp Security", "P"},
    {"Drop Corp Member", "R"}, {},
}};

constexpr Menu kCitadelMenu = {{
    {}, {"Help", "!"}, {"Remain Here", "R"}, {"Leave Citadel", "Q"}, {},
    {"Interdictor Control", "N"}, {"Shield Control", "G"}, {"Transporter Control", "B"},
    {"Militiary Reaction", "M"}, {"Quasar Cannon Reaction", "L"},
    {"Planetary TransWarp", "P"},
    {"Corp Menu", "X"}, {"Engage Computer", "C"}, {"Personal Info", "I"}, {},
    {"Who's Here", "D"}, {"Exchange Ships", "E"}, {"Evict Others", "V"}, {},
    {"Scan Sector", "S"}, {"Treasury Access", "T"}, {"Upgrade Citadel", "U"},
}};

// Shown for location 7. The two blanks at the head of each column start both lists on the third
// row, at y 222.
constexpr Menu kHardwareMenu = {{
    {}, {}, {"Atomic Detonaters", "A"}, {"Marker Beacons", "B"}, {"Carbomite Devices", "C"},
    {"Cloaking Devices", "D"}, {"Ether Probes", "E"}, {"Planet Scanners", "F"},
    {"Space Mines", "M"}, {"Limpet Mines", "L"}, {},
    {}, {}, {"Photon Missles", "P"}, {"LR Scanners", "R"}, {"Mine Disruptors", "S"},
    {"Genesis Torp.", "T"}, {"Transwarp Drives", "W"}, {"Psychic Probes", "Y"},
    {"Leave", "Q"}, {}, {},
}};

// Ten entries, so row 11 and the right column stay empty.
constexpr Menu kTavernMenu = {{
    {"Tavern Help", "!"}, {"Leave Tavern", "Q"}, {}, {"Make An Announcement", "A"},
    {"Buy Something From The Bar", "B"}, {"Eavesdrop on Conversations", "C"},
    {"Order Some Food", "E"}, {"Play Tri-Con", "G"}, {"Talk to Grimy Trader", "T"},
    {"Use Restroom", "U"},
}};

// The panel draws these from y 214, one row below the top of the outer columns, at x 432.
constexpr MenuEntry kMainMiddle[] = {{"Port", "P"}, {"Move", "M"}, {"Scan", "S"}};
// Four entries at x 412, ending at y 238. The array's size sets how many are drawn, so a new entry
// needs no count changed.
constexpr MenuEntry kComputerMiddle[] = {
    {"Help", "!"}, {"Exit", "Q"}, {"Aliens", "H"}, {"Traders", "L"}};

}  // namespace

// The case numbers are the values of GameLocation and must change with them. The reference is to a
// constant table, so it stays valid after the call.
const std::array<MenuEntry, kMenuEntries>& location_menu(int location) {
  switch (location) {
    case 2: return kComputerMenu;
    case 3: return kPlanetMenu;
    case 4: return kStarDockMenu;
    case 5: return kCorporateMenu;
    case 6: return kCitadelMenu;
    case 7: return kHardwareMenu;
    case 8: return kTavernMenu;
    // Takes in 1, the main prompt, as well as 0 and numbers out of range, so there is a list to
    // draw before any location is recognised.
    default: return kMainMenu;
  }
}

// Unlike location_menu, this does not treat 0 as the main prompt: an unknown location shows the
// main list without Port, Move and Scan.
std::span<const MenuEntry> middle_menu(int location) {
  if (location == 1) return kMainMiddle;
  if (location == 2) return kComputerMiddle;
  // An empty span makes the panel's drawing loop run zero times, so callers need no special case.
  return {};
}

}  // namespace orv::status
