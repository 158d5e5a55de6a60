/*
 * Turns an Alt key into a running automation and supplies the text reading that the automations
 * share. A key is looked up in one constant table, whose row also gives the game location to check
 * before control passes to the chosen procedure. The procedures play macros through the host and
 * then read the game's answer back out of the line history or the line being received, with the
 * search, number and offer helpers here. Nothing is remembered here between calls: what must
 * outlive a run sits in the host's variables or in the memory object the caller passes in.
 */
#include "macros/automation.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "macros/automation_steps.h"
#include "macros/number_text.h"

namespace orv::macros {

namespace {

using status::GameLocation;

// Each Automation value needs a row, since run_automation takes the location and message from here
// even when no key was pressed. Only the kMaintainPlanet row has two different places: started at
// the planet's prompt, maintain_planet skips the landing and the leaving.
constexpr AutomationKey kKeys[] = {
    {20, Automation::kPairedPortTrading, GameLocation::kCommand, GameLocation::kCommand, kNeedPort},
    {25, Automation::kSinglePortTrading, GameLocation::kCommand, GameLocation::kCommand, kNeedPort},
    {32, Automation::kCreditDrainer, GameLocation::kCommand, GameLocation::kCommand, kNeedPort},
    {31, Automation::kStealEquipment, GameLocation::kCommand, GameLocation::kCommand, kNeedPort},
    {46, Automation::kSellStealMove, GameLocation::kCommand, GameLocation::kCommand, kNeedPort},
    {37, Automation::kColonizePlanet, GameLocation::kCommand, GameLocation::kCommand, kNeedPlanet},
    {24, Automation::kPlanetTrader, GameLocation::kCommand, GameLocation::kCommand, kNeedPlanet},
    {50, Automation::kMaintainPlanet, GameLocation::kCommand, GameLocation::kPlanet, kNeedPlanet},
    {38, Automation::kLaunchDisruptors, GameLocation::kCommand, GameLocation::kCommand,
     kNeedCommand},
    {33, Automation::kFirePhoton, GameLocation::kCommand, GameLocation::kCommand, kNeedCommand},
    {22, Automation::kUnderground, GameLocation::kStarDock, GameLocation::kStarDock, kNeedStarDock},
    {30, Automation::kLowerAlignment, GameLocation::kStarDock, GameLocation::kStarDock,
     kNeedStarDock},
};

// The columns of the port report's "Trade Journals" line: the credits
// start in column 56 and end one blank before "creds".
constexpr std::size_t kCreditsColumn = 56;
constexpr float kCreditMargin = 0.1f;

// Sectors of this number and above are taken by the game without Enter.
constexpr double kSectorWithoutEnter = 600;

}  // namespace

std::optional<AutomationKey> automation_for_key(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return std::nullopt;
  // Where char is signed, a code of 128 or more would turn negative without the cast and could not
  // equal a table entry.
  const int scan = static_cast<unsigned char>(key[1]);
  for (const AutomationKey& k : kKeys)
    if (k.scan_code == scan) return k;
  return std::nullopt;
}

// True means only that the key belongs to an automation; how the run ended, a wrong location
// included, is dropped here.
bool start_automation(AutomationHost& host, AutomationMemory& memory, std::string_view key) {
  const std::optional<AutomationKey> k = automation_for_key(key);
  if (!k) return false;
  run_automation(host, memory, k->automation);
  return true;
}

AutomationEnd run_automation(AutomationHost& host, AutomationMemory& memory, Automation which) {
  const AutomationKey* row = nullptr;
  for (const AutomationKey& k : kKeys)
    if (k.automation == which) row = &k;
  const GameLocation at = host.location();
  // row is used without a null check, so a new Automation value must get its row in kKeys together
  // with its case below.
  if (at != row->place && at != row->other_place) {
    host.show_message(row->wrong_place_message, true);
    return AutomationEnd::kWrongLocation;
  }
  switch (which) {
    case Automation::kPairedPortTrading: return paired_port_trading(host, memory);
    case Automation::kSinglePortTrading: return single_port_trading(host);
    case Automation::kCreditDrainer: return credit_drainer(host);
    case Automation::kStealEquipment: return steal_equipment(host);
    case Automation::kSellStealMove: return sell_steal_move(host, memory);
    case Automation::kColonizePlanet: return colonize_planet(host);
    case Automation::kPlanetTrader: return planet_trader(host);
    case Automation::kMaintainPlanet: return maintain_planet(host);
    case Automation::kLaunchDisruptors: return launch_disruptors(host);
    case Automation::kFirePhoton: return fire_photon(host);
    case Automation::kUnderground: return unlock_underground(host);
    case Automation::kLowerAlignment: return lower_alignment(host);
  }
  return AutomationEnd::kFinished;
}

HistoryHit find_in_history(const std::deque<std::string>& history, std::string_view text,
                           HistoryMatch mode) {
  // The cap keeps the line numbers within 1 to 100, so that 0 stays free to mean no match.
  const int size = static_cast<int>(std::min<std::size_t>(history.size(), 100));
  for (int back = 0; back < size; ++back) {
    const std::string& line = history[history.size() - 1 - static_cast<std::size_t>(back)];
    const int number = 100 - back;
    if (mode == HistoryMatch::kBeginsWith) {
      if (line.starts_with(text)) return {number, 1};
    } else if (const std::size_t at = line.find(text); at != std::string::npos) {
      return {number, static_cast<int>(at) + 1};
    }
  }
  return {};
}

std::string_view history_line(const std::deque<std::string>& history, int number) {
  const int back = 100 - number;
  // Callers lean on this check: they pass the 0 of a failed search, or the line after a hit, which
  // is 101 when the hit was the newest line. The view returned points into the history and lasts
  // only while that line stays there unchanged.
  if (number < 1 || back < 0 || static_cast<std::size_t>(back) >= history.size()) return {};
  return history[history.size() - 1 - static_cast<std::size_t>(back)];
}

std::string sector_text(std::string_view sector) {
  const std::size_t first = sector.find_first_not_of(' ');
  std::string text(first == std::string_view::npos ? std::string_view{} : sector.substr(first));
  // "  45" becomes "45;" while " 600" becomes "600".
  if (read_number(text) < kSectorWithoutEnter) text += ';';
  return text;
}

bool stopped_in_sector(std::string_view current_line) {
  return current_line.starts_with("Stop in");
}

float port_credit_estimate(const std::deque<std::string>& history) {
  const HistoryHit hit = find_in_history(history, "Trade Journals", HistoryMatch::kContains);
  if (hit.line == 0) return 0;
  const std::string_view line = history_line(history, hit.line);
  const std::size_t creds = line.find("creds");
  // The length is the position of "creds" (from 1) less 57.
  if (creds == std::string_view::npos || creds <= kCreditsColumn) return 0;
  // With "creds" found at index 62 the text is the 6 characters at indexes 55 to 60, such as
  // "12,345"; index 61 is the blank. That reads as 12345 and gives an estimate of about 13579.5.
  std::string credits(line.substr(kCreditsColumn - 1, creds - kCreditsColumn));
  if (const std::size_t comma = credits.find(','); comma != std::string::npos)
    credits.erase(comma, 1);
  const float v = static_cast<float>(read_number(credits));
  return v + v * kCreditMargin;
}

namespace steps {

// On false kOffer keeps its earlier value, so a caller must not go on to send it; the planet loops
// stop with kNoPrice instead.
bool first_offer_from_line(AutomationHost& host, HaggleSign sign, float percent) {
  const std::string_view line = host.current_line();
  const std::size_t open = line.find('[');
  if (open == std::string_view::npos ||
      line.find_first_of("0123456789", open) == std::string_view::npos)
    return false;
  const std::optional<std::string> offer = first_offer(sign, percent, line);
  if (!offer) return false;
  host.vars().set(kOffer, *offer);
  return true;
}

int whole_value(std::string_view text) {
  const double v = std::trunc(read_number(text));
  // Converting a double outside the range of int is undefined, so the value is clamped before the
  // cast. The fraction is cut toward zero: 12.9 gives 12 and -12.9 gives -12.
  return static_cast<int>(
      std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int current_sector(AutomationHost& host) {
  return whole_value(host.vars().get(kCurrentSector));
}

// The choices must be capitals, because the key is raised to upper case before the search. The
// result is one of them, which lets ask_product use its place in "FOE" as an index unchecked.
char choose_key(AutomationHost& host, std::string_view choices) {
  for (;;) {
    const std::string key = host.wait_key();
    // Alt and other two-byte keys are passed over, and so is Escape unless the choices contain it,
    // so the question stays until it is answered.
    if (key.size() != 1) continue;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (choices.find(c) != std::string_view::npos) return c;
  }
}

}  // namespace steps

}  // namespace orv::macros
