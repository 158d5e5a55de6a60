// What the program knows of where the player is in the game: the game menu
// (the game location), the current sector, the last move, the class of the
// last port reported, and the sectors where the player was busted. Kept up
// to date by the recogniser; read by the terminal, the panel, the key
// dispatch, the captures and the macros.
#pragma once

#include <string>
#include <vector>

namespace orv::status {

// The game menu the player is at, as the game's prompts tell it.
enum class GameLocation : int {
  kUnknown = 0,   // nothing recognised yet
  kCommand = 1,   // the main command prompt
  kComputer = 2,  // the computer prompt
  kPlanet = 3,
  kStarDock = 4,
  kCorporate = 5,
  kCitadel = 6,
  kShop = 7,      // a StarDock shop
  kTavern = 8,    // the StarDock tavern
};
inline constexpr int kGameLocations = 9;
constexpr int location_number(GameLocation l) { return static_cast<int>(l); }

struct GameTracker {
  GameLocation location = GameLocation::kUnknown;
  // The sector the ship is in, right-aligned in 4 characters (macro
  // variable 18); empty until the game first shows one.
  std::string current_sector;
  // The sector left, " > ", the sector entered (macro variable 15).
  std::string last_move;
  // "Class 0" to "Class 9": the last port reported (macro variable 19).
  std::string port_class;
  // One flag per sector, index 1 to the universe size: 1 where the player
  // was busted. Sized by the settings, filled from the scan report.
  std::vector<int> busted;
};

}  // namespace orv::status
