// The built-in automations: twelve Alt keys that start fixed procedures
// playing short macros through the runner and choosing between them from
// the game's output, the macro variables and a few questions on the
// message line. Trading at ports (paired ports, a single port, draining
// and stealing, sell-steal-move), planets (colonizing, trading, upkeep),
// combat (disruptors, photons) and the StarDock (the Underground, lowering
// the alignment).
//
// Each automation checks the game location first, then runs until its end,
// until a run finds the player pressed Escape, or until a condition stops
// it; a stop the player did not ask for is said on the message line.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "macros/automation_host.h"

namespace orv::macros {

enum class Automation : int {
  kPairedPortTrading,
  kSinglePortTrading,
  kCreditDrainer,
  kStealEquipment,
  kSellStealMove,
  kColonizePlanet,
  kPlanetTrader,
  kMaintainPlanet,
  kLaunchDisruptors,
  kFirePhoton,
  kUnderground,
  kLowerAlignment,
};

// One row of the key table: the Alt key's scan code, the game location the
// automation needs (or either of two), and what is said elsewhere.
struct AutomationKey {
  int scan_code;
  Automation automation;
  status::GameLocation place;
  status::GameLocation other_place;  // a second place it may start from; == place when none
  std::string_view wrong_place_message;
};

// The automation bound to a two-byte key (0 and the scan code); nullopt for
// every other key.
std::optional<AutomationKey> automation_for_key(std::string_view key);

// How an automation ended.
enum class AutomationEnd : int {
  kFinished,       // its last run done, or a stop condition of its own reached
  kEscape,         // the player pressed Escape during a run
  kWrongLocation,  // the location message shown, nothing sent
  kNothingAsked,   // an empty or zero answer to its first question, nothing sent
  kBusted,         // the port of the current sector is marked busted
  kRunLow,         // Planet Trader: the planet's stock no more than the holds
  kNoPrice,        // the game's line held no price to make an offer from
  kNoSellScript,   // Sell/Steal/Move at a port class it has no sale for
  kNoStock,        // Planet Trader: the planet's product line not received
  kNoHolds,        // Planet Trader: the prompt showed no empty holds
  kNotOffered,     // Planet Trader: the port never offered the product
  kTooManyRounds,  // Single Port Trading: more sales asked than a port trades
  kNoPassword,     // Underground: the game gave no password
  kNoPlanet,       // Maintain Planet: no planet report received
  kNoDisruptors,   // Launch Disruptors: the game said none are left
  kSectorUnknown,  // the current sector is not known yet
};

// What the automations keep between runs (the app owns it): the port
// scripts of the first two cycles of Paired Port Trading and Sell/Steal/Move,
// which every later cycle plays again in turn.
struct AutomationMemory {
  std::array<std::string, 2> port_scripts{};
};

// Starts the automation bound to `key`: false when the key has none.
bool start_automation(AutomationHost& host, AutomationMemory& memory, std::string_view key);
// Checks the location and runs one automation.
AutomationEnd run_automation(AutomationHost& host, AutomationMemory& memory, Automation which);

// The location messages.
inline constexpr std::string_view kNeedPort = "Need to be orbiting the port you want to access.";
inline constexpr std::string_view kNeedPlanet = "Need to be orbiting the planet you want to use.";
inline constexpr std::string_view kNeedCommand = "Need to be at OV's Main command line.";
inline constexpr std::string_view kNeedStarDock = "Need to be at Stardock's Main prompt.";

// The messages of the stops.
inline constexpr std::string_view kRunLowMessage =
    "Sorry, this commodity has run low. Aborting macro.";
inline constexpr std::string_view kAllDoneMessage = "All done";
inline constexpr std::string_view kBustedMessage = "This port has busted you. Aborting macro.";
inline constexpr std::string_view kNoPriceMessage = "The port named no price. Aborting macro.";
inline constexpr std::string_view kNoSellScriptMessage =
    "No sale is known for this port's class. Aborting macro.";
inline constexpr std::string_view kNoStockMessage =
    "The planet's stock was not shown. Aborting macro.";
inline constexpr std::string_view kNoHoldsMessage = "Empty holds were not shown. Aborting macro.";
inline constexpr std::string_view kNotOfferedMessage =
    "The port does not sell that product. Aborting macro.";
inline constexpr std::string_view kTooManyRoundsMessage =
    "The port asked more sales than it trades. Aborting macro.";
inline constexpr std::string_view kNoPasswordMessage =
    "No Underground password was given. Aborting macro.";
inline constexpr std::string_view kNoDisruptorsMessage = "No Mine Disruptors left. Aborting macro.";
inline constexpr std::string_view kNoPlanetMessage = "No planet report was shown. Aborting macro.";
inline constexpr std::string_view kSectorUnknownMessage =
    "The current sector is not known yet. Aborting macro.";

// ---- Operations the automations share ----

// Where find_in_history looks for its text.
enum class HistoryMatch : int { kContains = 1, kBeginsWith = 2 };
struct HistoryHit {
  int line = 0;      // 1 - 100, the newest 100; 0 when none
  int position = 0;  // kContains: where the text starts in the line, from 1
};
// Searches the history from the newest line back. Lines are numbered as a
// full history of 100 is: the newest is 100, and a shorter history's
// oldest line is 101 - its size.
HistoryHit find_in_history(const std::deque<std::string>& history, std::string_view text,
                           HistoryMatch mode);
// History line `number` (numbered as above); empty where there is none.
std::string_view history_line(const std::deque<std::string>& history, int number);

// A sector number about to be sent: leading blanks dropped, and below 600 a
// trailing ";" so that it goes with a carriage return (the game takes a
// number of 600 and above without one).
std::string sector_text(std::string_view sector);

// The game asked whether to stop in a sector during a multi-sector move.
bool stopped_in_sector(std::string_view current_line);

// What the port holds, from the newest line naming its "Trade Journals":
// the credits in columns 56 up to the blank before "creds", plus 10 %, in
// single precision. 0 when no such line was received.
float port_credit_estimate(const std::deque<std::string>& history);

// Paired Port Trading's port script for cycle 1 or 2 (`trade_type` 1
// Equip/Org, 2 Equip/Fuel, 3 Org/Fuel; `port_class` %19).
std::string paired_port_script(int trade_type, std::string_view port_class, int cycle);
// Sell/Steal/Move's sale at a port of `port_class`; nullopt for the classes
// it has none for.
std::optional<std::string> sell_steal_move_script(std::string_view port_class);

// Planet Trader's choice of what to do.
struct PlanetTrade {
  char mode = 'S';      // 'S' sell, 'B' buy, 'T' trade (buy one, sell another)
  std::string product;  // "Fuel Ore", "Organics" or "Equipment"
};
// Asks on the message line; sets %12 (the product bought, " 1" - " 3") and
// %13 (the product sold) as the choice needs.
PlanetTrade planet_trade_choice(AutomationHost& host);

}  // namespace orv::macros
