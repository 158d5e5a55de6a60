// The data menu (F4): the database and report tools, each run by its red
// key letter, with the database loaded first for the tools that need it.
// Three items are carried out here: changing the game's files, merging a
// file into the database and deleting the busted ports.
#pragma once

#include <string_view>

#include "navigation/navigation_parts.h"

namespace orv::navigation {

// The item codes the dispatcher takes: a key's position in kDataItemKeys
// (E comes before H there, unlike on the screen), and 15 for the ship
// control center's "Nearby Ships".
enum class DataItem : int {
  kChangeGameFiles = 1,
  kMergeDatabase = 2,
  kScanLog = 3,
  kNearestPorts = 4,
  kPairedPorts = 5,
  kPortsToRob = 6,
  kDeleteBustedPorts = 7,
  kUnexploredSectors = 8,
  kDeadEnds = 9,
  kPathBetween = 10,
  kOneWayWarps = 11,
  kTraders = 12,
  kAddReminder = 13,
  kOldTraderReports = 14,
  kNearbyShips = 15,
};

inline constexpr std::string_view kDataItemKeys = "CMSNPRDUEHWFAO";

// The item of an upper-case key letter; 0 for any other key.
int data_item_code(char key);
// The items that work on the sector table.
bool needs_database(DataItem item);

inline constexpr std::string_view kDatabaseMissing = "Sector and/or Port info not found. Unable to run feature!";

// The F4 menu: draws itself over the lower terminal area, runs items until
// Enter or Escape, then puts the screen back.
void data_menu(NavigationParts& np);

// Runs one item. `merge_window` is set once the merge prompt has drawn its
// file window during this opening of the menu (the menu clears that area
// when it closes). `fleet_count`: the fleet lines of the name list, for
// "Nearby Ships" only.
void run_data_item(NavigationParts& np, DataItem item, bool& merge_window, int fleet_count = 0);

// "Delete Busted Ports": the scan report loses its busted section (what
// stands before the section is kept byte for byte) and every busted flag
// is cleared.
void delete_busted_ports(NavigationParts& np);

}  // namespace orv::navigation
