// Steps every built-in automation takes: playing a macro and noticing
// Escape, making a first offer from the game's price, telling the player
// why it stopped. Shared by the automations' source files only.
#pragma once

#include <string>
#include <string_view>

#include "macros/automation.h"
#include "macros/automation_host.h"

namespace orv::macros {

// The automations, each after its location was checked.
AutomationEnd paired_port_trading(AutomationHost& host, AutomationMemory& memory);
AutomationEnd single_port_trading(AutomationHost& host);
AutomationEnd credit_drainer(AutomationHost& host);
AutomationEnd steal_equipment(AutomationHost& host);
AutomationEnd sell_steal_move(AutomationHost& host, AutomationMemory& memory);
AutomationEnd colonize_planet(AutomationHost& host);
AutomationEnd planet_trader(AutomationHost& host);
AutomationEnd maintain_planet(AutomationHost& host);
AutomationEnd launch_disruptors(AutomationHost& host);
AutomationEnd fire_photon(AutomationHost& host);
AutomationEnd unlock_underground(AutomationHost& host);
AutomationEnd lower_alignment(AutomationHost& host);

}  // namespace orv::macros

namespace orv::macros::steps {

// The macro variables the automations give a meaning to.
inline constexpr int kWork10 = 10;
inline constexpr int kWork11 = 11;
inline constexpr int kWork12 = 12;
inline constexpr int kWork13 = 13;
inline constexpr int kWork14 = 14;
inline constexpr int kOffer = 17;
inline constexpr int kCurrentSector = 18;
inline constexpr int kPortClass = 19;
inline constexpr int kTransWarp = 21;
inline constexpr int kPlanetScanner = 22;

// The answers kept in %21 and %22.
inline constexpr std::string_view kYes = "YES";
inline constexpr std::string_view kNo = "NO ";

// The message line's colours for questions: text yellow, its keys light red.
inline constexpr int kQuestionColour = 14;
inline constexpr int kKeyColour = 12;

// Plays `macro`; true when the player did not press Escape during it.
inline bool play(AutomationHost& host, std::string_view macro, int mode = AutomationHost::kModeOff,
                 HaggleSign sign = HaggleSign::buy) {
  host.run(macro, mode, sign);
  return !host.escaped();
}

// Sets %17 to the first offer made from the game's price on the current
// line; false when the line names no price in brackets, so that nothing is
// offered from a line the game did not mean as a price prompt.
bool first_offer_from_line(AutomationHost& host, HaggleSign sign, float percent);

// Says why the automation stopped (with the beep) and returns `end`.
inline AutomationEnd stop(AutomationHost& host, std::string_view message, AutomationEnd end) {
  host.show_message(message, true);
  return end;
}

// %n as a whole number (read as the macro language reads numbers, up to
// any ";"), kept within int.
int whole_value(std::string_view text);

// The current sector's number, or 0 when it is not known.
int current_sector(AutomationHost& host);

// Asks on the message line until the key is one of `choices` (upper-cased);
// returns it.
char choose_key(AutomationHost& host, std::string_view choices);

}  // namespace orv::macros::steps
