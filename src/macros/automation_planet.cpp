// The planet, combat and StarDock automations: Colonize Planet, Planet
// Trader, Maintain Planet, Launch Disruptors, Fire Photon, Unlock/Lock
// Underground and Lower Alignment. Each one's macro texts stand as
// constants beside it; the texts the game waits on are the game's.
#include <deque>
#include <string>

#include "macros/automation.h"
#include "macros/automation_steps.h"
#include "macros/number_text.h"

namespace orv::macros {

namespace {

using namespace steps;

constexpr int kMessageRow = 43;
constexpr int kCountColour = 137;

constexpr std::string_view kDisplaySector = "{send d}{%0}";
constexpr std::string_view kLeavePlanet = "{send q}{%0}";
// Lands on the planet the player names (%10) when the sector has several.
constexpr std::string_view kLandChoosing = "{send l}{rt> ?}{send %10}{[D]}";
constexpr std::string_view kLandOnly = "{send l}{[D]}";
// Opens the port and takes the first product's amount up to its price.
constexpr std::string_view kTradeAtPort = "{send p}{T] ?}{send t}{]?}{send ;}{] ?}";
// Takes the product %13 from the planet into the holds, up to the amount.
constexpr std::string_view kTakeFromPlanet =
    "{send t}{net?}{send n}{[T]}{send t}{nt ?}{send %13}{ds) ?}";
// The planet report's lines: products with their stock in columns 45-52.
constexpr std::size_t kStockColumn = 45;
constexpr std::size_t kStockWidth = 8;
// A port offers at most three products to buy.
constexpr int kProductsAtPort = 3;

// Remembers the cursor around a question on the message line.
std::string ask_remembering_cursor(AutomationHost& host, std::string_view question, int x) {
  host.save_cursor();
  std::string answer = host.ask_yes_no(question, x);
  host.restore_cursor();
  return answer;
}

std::string_view yes_no_value(std::string_view answer) {
  return answer == "Y" ? kYes : kNo;
}

// Reads a count on the message line (the cursor remembered around it).
std::string ask_count(AutomationHost& host, std::string_view question, int x, int length,
                      int column, int clear_x) {
  host.save_cursor();
  host.message_text(question, x, kQuestionColour);
  std::string count = host.input_field(length, kMessageRow, column, kCountColour, clear_x);
  host.clear_message_line();
  host.restore_cursor();
  return count;
}

// The macro that lands on the sector's planet: naming the planet (%10) when
// the ship's scanner or the sector display shows there are several.
// nullopt when the player pressed Escape during the sector display (so the
// landing does not go out after it).
std::optional<std::string> landing_script(AutomationHost& host) {
  MacroVariables& vars = host.vars();
  for (;;) {
    const std::string scanner = vars.get(kPlanetScanner);
    if (scanner == kYes) return std::string(kLandChoosing);
    if (scanner == kNo) {
      if (!play(host, kDisplaySector)) return std::nullopt;
      const HistoryHit planet =
          find_in_history(host.history(), "Planet", HistoryMatch::kBeginsWith);
      // A second planet is listed on the next line, indented.
      const bool several =
          planet.line != 0 && history_line(host.history(), planet.line + 1).starts_with("      ");
      return std::string(several ? kLandChoosing : kLandOnly);
    }
    vars.set(kPlanetScanner, std::string(yes_no_value(ask_remembering_cursor(
                                 host, "Does your ship have a Planet Scanner?  Y/N", 152))));
  }
}

struct ProductQuestion {
  std::string_view question;
  int x;
  int letter_x[3];
};
constexpr ProductQuestion kBuyQuestion{
    "Which product to buy?   Fuel Ore    Organics    Equipment", 88, {280, 375, 471}};
constexpr ProductQuestion kSellQuestion{
    "Which product to sell?   Fuel Ore    Organics    Equipment", 84, {284, 379, 475}};
constexpr std::string_view kProducts[] = {"Fuel Ore", "Organics", "Equipment"};
constexpr std::string_view kProductLetters = "FOE";

// Asks for a product; stores its place in "FOE" as a printed number (" 1")
// in variable `n` and returns its index.
std::size_t ask_product(AutomationHost& host, const ProductQuestion& q, int n) {
  host.message_text(q.question, q.x, kQuestionColour);
  for (std::size_t i = 0; i < 3; ++i)
    host.message_text(kProductLetters.substr(i, 1), q.letter_x[i], kKeyColour);
  const std::size_t index = kProductLetters.find(choose_key(host, kProductLetters));
  host.clear_message_line();
  host.vars().set(n, " " + std::to_string(index + 1));
  return index;
}

// The planet's stock of `product` from the newest report line naming it.
std::optional<double> planet_stock(AutomationHost& host, std::string_view product) {
  const HistoryHit hit = find_in_history(host.history(), product, HistoryMatch::kBeginsWith);
  if (hit.line == 0) return std::nullopt;
  const std::string_view line = history_line(host.history(), hit.line);
  if (line.size() < kStockColumn) return std::nullopt;
  std::string stock;
  for (const char c : line.substr(kStockColumn - 1, kStockWidth))
    if (c != ' ') stock += c;
  if (const std::size_t comma = stock.find(','); comma != std::string::npos) stock.erase(comma, 1);
  return read_number(stock);
}

// The empty holds the game shows on the take prompt: "([" number "]".
std::optional<int> empty_holds(std::string_view line) {
  const std::size_t open = line.find("([");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = line.find(']', open + 2);
  const std::string_view number =
      line.substr(open + 2, close == std::string_view::npos ? close : close - open - 2);
  if (number.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
  return whole_value(number);
}

// The game printed `text` in its last few lines.
bool said_recently(AutomationHost& host, std::string_view text) {
  constexpr std::size_t kRecentLines = 3;
  const std::deque<std::string>& history = host.history();
  for (std::size_t back = 0; back < kRecentLines && back < history.size(); ++back)
    if (history[history.size() - 1 - back].find(text) != std::string::npos) return true;
  return host.current_line().find(text) != std::string_view::npos;
}

AutomationEnd escape_or(AutomationHost& host, AutomationEnd otherwise) {
  return host.escaped() ? AutomationEnd::kEscape : otherwise;
}

// Planet Trader selling: takes the product from the planet, sells it at
// the port, and again, until the planet runs low.
AutomationEnd planet_sell_loop(AutomationHost& host, const PlanetTrade& trade,
                               const std::string& landing) {
  const std::string port_class = host.vars().get(kPortClass);
  std::string sale = "{send %17;}{]?}{send 0;}{]?}{send 0;}{%0}";
  if (port_class == "Class 8")
    sale = "{send %17;}{%0}";
  else if (port_class == "Class 1" || port_class == "Class 2" || port_class == "Class 3")
    sale = "{send %17;}{]?}{send 0;}{%0}";
  for (;;) {
    if (!play(host, landing)) return AutomationEnd::kEscape;
    const std::optional<double> stock = planet_stock(host, trade.product);
    if (!stock) return stop(host, kNoStockMessage, AutomationEnd::kNoStock);
    if (!play(host, kTakeFromPlanet)) return AutomationEnd::kEscape;
    const std::optional<int> holds = empty_holds(host.current_line());
    if (!holds || *holds >= *stock) {
      // Take nothing and stay at the planet's prompt.
      host.show_message(holds ? kRunLowMessage : kNoHoldsMessage, true);
      play(host, "{send 0;}{[D]}");
      return holds ? AutomationEnd::kRunLow : AutomationEnd::kNoHolds;
    }
    if (!play(host, "{send ;}{[D]}{send q}{%0}")) return AutomationEnd::kEscape;
    if (!play(host, kTradeAtPort)) return AutomationEnd::kEscape;
    if (!first_offer_from_line(host, HaggleSign::sell, kAutoSellPercent))
      return stop(host, kNoPriceMessage, AutomationEnd::kNoPrice);
    if (!play(host, sale, AutomationHost::kModeHaggle, HaggleSign::sell))
      return AutomationEnd::kEscape;
  }
}

// Planet Trader buying (and trading): buys the product at the port and
// leaves it on the planet; trading also takes the other product from the
// planet and sells it at the next visit to the port.
AutomationEnd planet_buy_loop(AutomationHost& host, const PlanetTrade& trade,
                              const std::string& landing) {
  bool traded = false;
  for (;;) {
    play(host, "{send p}{T] ?}{send t}{]?}");
    if (traded) {
      play(host, "{send ;}{] ?}");
      if (!first_offer_from_line(host, HaggleSign::sell, kAutoSellPercent))
        return host.escaped() ? AutomationEnd::kEscape
                              : stop(host, kNoPriceMessage, AutomationEnd::kNoPrice);
      play(host, "{send %17;}{]?}", AutomationHost::kModeHaggle, HaggleSign::sell);
    }
    for (int declined = 0;
         host.current_line().find(trade.product) == std::string_view::npos && !host.escaped();
         ++declined) {
      if (declined == kProductsAtPort)
        return stop(host, kNotOfferedMessage, AutomationEnd::kNotOffered);
      play(host, "{send 0;}{]?}");
    }
    if (host.escaped()) return AutomationEnd::kEscape;
    if (!play(host, "{send ;}{] ?}")) return AutomationEnd::kEscape;
    if (!first_offer_from_line(host, HaggleSign::buy, kAutoBuyPercent))
      return stop(host, kNoPriceMessage, AutomationEnd::kNoPrice);
    const std::string buy_and_leave = "{send %17;}{%0}" + landing +
                                      "{send t}{net?}{send n}{[T]}{send l}{nt ?}{send %12}{d) ?}" +
                                      "{send ;}{[D]}";
    if (!play(host, buy_and_leave, AutomationHost::kModeHaggle, HaggleSign::buy))
      return AutomationEnd::kEscape;
    if (trade.mode == 'T') {
      traded = true;
      if (!play(host, std::string(kTakeFromPlanet) + "{send ;}{[D]}"))
        return AutomationEnd::kEscape;
    }
    if (!play(host, kLeavePlanet)) return AutomationEnd::kEscape;
  }
}

}  // namespace

PlanetTrade planet_trade_choice(AutomationHost& host) {
  PlanetTrade trade;
  host.message_text("Sell, Buy, or Trade product", 208, kQuestionColour);
  host.message_text("S", 208, kKeyColour);
  host.message_text("B", 255, kKeyColour);
  host.message_text("T", 320, kKeyColour);
  trade.mode = choose_key(host, "SBT");
  host.clear_message_line();
  if (trade.mode != 'S') trade.product = kProducts[ask_product(host, kBuyQuestion, kWork12)];
  if (trade.mode != 'B') {
    const std::size_t sold = ask_product(host, kSellQuestion, kWork13);
    if (trade.mode == 'S') trade.product = kProducts[sold];
  }
  return trade;
}

// Carries colonists from sector 1 to the planet of the current sector, over
// and over: by Trans-Warp (then back by the drive too) or along the warps.
AutomationEnd colonize_planet(AutomationHost& host) {
  MacroVariables& vars = host.vars();
  if (current_sector(host) < 1)
    return stop(host, kSectorUnknownMessage, AutomationEnd::kSectorUnknown);
  for (const int n : {kWork10, kWork11, kWork12}) vars.set(n, "");
  char warp = 0;
  while (warp == 0) {
    const std::string drive = vars.get(kTransWarp);
    if (drive == kYes)
      warp = ask_remembering_cursor(
          host, "Do you wish to use Trans-Warp Drive for colonizing?  Y/N", 96)[0];
    else if (drive == kNo)
      warp = 'Z';
    else
      vars.set(kTransWarp, std::string(yes_no_value(ask_remembering_cursor(
                               host, "Does your ship have a Trans-Warp Drive?  Y/N", 144))));
  }
  // Escape here stops before the first move goes out.
  if (!play(host, kDisplaySector)) return AutomationEnd::kEscape;
  const std::string home = sector_text(vars.get(kCurrentSector));

  std::string to_terra, back_home, after_unloading;
  switch (warp) {
    case 'Y':
      to_terra = "{send 1;}{ve?}{send n}{[Y]}{send e}{%0}";
      back_home = "{send " + home + "}{ve?}{send y}{age?}{send y}{%0}";
      after_unloading =
          "{send t}{net?}{send n}{[T]}{send t}{nt ?}{send 1}{ds) ?}{send %11}{[D]}{send q}{%0}";
      break;
    case 'N':
      to_terra = "{send 1;}{ve?}{send n}{[Y]}{send e}{%0}";
      back_home = "{send " + home + "}{ve?}{send n}{[Y]}{send e}{%0}";
      after_unloading = "{send q}{%0}";
      break;
    default:
      to_terra = "{send 1;}{[Y]}{send e}{%0}";
      back_home = "{send " + home + "}{[Y]}{send e}{%0}";
      after_unloading = "{send q}{%0}";
      break;
  }
  const std::string load_colonists = "{send l}{rt> ?}{send 1;}{ave)}{send t}{ds) ?}{send ;}{%0}";
  const std::string unload =
      "{send l}{rt> ?}{send %10}{[D]}{send s}{net?}{send n}{[L]}"
      "{send l}{tion?}{send %12}{rd) ?}{send ;}{D]}" +
      after_unloading;
  for (;;) {
    if (!play(host, to_terra + load_colonists, AutomationHost::kModeAnswerStopIn))
      return AutomationEnd::kEscape;
    if (!play(host, back_home, AutomationHost::kModeAnswerStopIn)) return AutomationEnd::kEscape;
    if (!play(host, unload)) return AutomationEnd::kEscape;
  }
}

// Moves products between the planet of the current sector and its port.
AutomationEnd planet_trader(AutomationHost& host) {
  host.beep();
  host.vars().set(kWork10, "");
  const PlanetTrade trade = planet_trade_choice(host);
  const std::optional<std::string> landing = landing_script(host);
  if (!landing) return AutomationEnd::kEscape;
  return trade.mode == 'S' ? planet_sell_loop(host, trade, *landing)
                           : planet_buy_loop(host, trade, *landing);
}

// Lands (from the command prompt), has the planet's fighters and defences
// maintained when the report says so, and leaves again.
AutomationEnd maintain_planet(AutomationHost& host) {
  host.vars().set(kWork10, "");
  std::string leave;
  if (host.location() == status::GameLocation::kCommand) {
    const std::optional<std::string> landing = landing_script(host);
    if (!landing || !play(host, *landing)) return AutomationEnd::kEscape;
    leave = kLeavePlanet;
  }
  const HistoryHit fighters =
      find_in_history(host.history(), "Fighters", HistoryMatch::kBeginsWith);
  if (fighters.line == 0) return stop(host, kNoPlanetMessage, AutomationEnd::kNoPlanet);
  constexpr std::string_view kMaintain = "{send m}{net?}{send n}{Exit)}{send t;}{] ?}{send ;}{[D]}";
  const int n = fighters.line + 2;
  bool maintain = n > 100;
  if (!maintain) {
    const std::string_view line = history_line(host.history(), n);
    maintain = line.find("under") != std::string_view::npos ||
               (line.size() >= 20 && line.substr(13, 7) == "level 1") ||
               line.starts_with("You have") || line.empty();
  }
  if (maintain) play(host, kMaintain);
  if (host.escaped()) return AutomationEnd::kEscape;
  play(host, "{send d}{[D]}" + leave);
  return escape_or(host, AutomationEnd::kFinished);
}

// Launches the number of mine disruptors asked for at one target sector
// (asked for once), from the computer.
AutomationEnd launch_disruptors(AutomationHost& host) {
  const std::string count =
      ask_count(host, "Mine Disruptors ready, Captain. How many to launch?", 75, 2, 64, 500);
  if (count.empty()) return AutomationEnd::kNothingAsked;
  // Nothing to launch: the computer is not even entered, so the closing
  // "q" is not sent to the command prompt (where it starts quitting).
  const int launches = whole_value(count);
  if (launches < 1) return AutomationEnd::kNothingAsked;
  bool none_left = false;
  for (int i = 1; i <= launches; ++i) {
    if (i == 1) play(host, "{send c}{%9}{set %10}");
    play(host, "{send w}{one ?}{send Y}{uit)}{send %10;}{%9}");
    if (host.escaped()) {
      // With none left the game goes back to the computer's prompt and the
      // launch question never comes: the player's Escape ended that wait.
      none_left = said_recently(host, "do not have any Mine Disruptors");
      break;
    }
  }
  play(host, "{send q}{%0}");
  if (none_left) return stop(host, kNoDisruptorsMessage, AutomationEnd::kNoDisruptors);
  return escape_or(host, AutomationEnd::kFinished);
}

// Fires a photon missile into a sector (always asked, %15 emptied first)
// and moves there.
AutomationEnd fire_photon(AutomationHost& host) {
  play(host,
       "{set %15}{send c}{%9}{send p}{one ?}{send y}{t)}{send %15}{%9}"
       "{send q}{%0}{send %15}{%0}");
  return escape_or(host, AutomationEnd::kFinished);
}

namespace {

// Keeps the Starlog and the recorder paused while it lives.
class PrivateLink {
 public:
  explicit PrivateLink(AutomationHost& host) : host_(host) { host_.begin_private(); }
  ~PrivateLink() { host_.end_private(); }
  PrivateLink(const PrivateLink&) = delete;
  PrivateLink& operator=(const PrivateLink&) = delete;

 private:
  AutomationHost& host_;
};

// Keeps the terminal quiet (mode 5) and the recorder paused while it lives.
class QuietTerminal {
 public:
  explicit QuietTerminal(AutomationHost& host) : host_(host) { host_.begin_quiet(); }
  ~QuietTerminal() { host_.end_quiet(); }
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;

 private:
  AutomationHost& host_;
};

constexpr int kUndergroundPasswordLength = 35;
constexpr int kPasswordLowestCode = 35;  // "#"
constexpr int kPasswordCodes = 30;       // "#" to "@"

}  // namespace

// Buys the Underground's password in the tavern, enters with it, and locks
// the Underground behind a new random password.
AutomationEnd unlock_underground(AutomationHost& host) {
  MacroVariables& vars = host.vars();
  if (!play(host,
            "{send T}{?) ?}{send t}{>}{send Underground;}{it?\"}{send Y}{in?\"}{send Y}{ay?}"))
    return AutomationEnd::kEscape;
  // The game's answer and the replies are passwords: kept out of the logs.
  const PrivateLink keep_private(host);
  play(host, "{send Y}{>}", AutomationHost::kModeLineStart);
  const HistoryHit today = find_in_history(host.history(), "today", HistoryMatch::kContains);
  // The password starts 10 characters after "today"; the line's last
  // character closes it.
  const std::string_view said = history_line(host.history(), today.line);
  const std::size_t from = static_cast<std::size_t>(today.position) + 9;
  if (today.line == 0 || said.size() < from + 2) {
    if (host.escaped()) return AutomationEnd::kEscape;
    return stop(host, kNoPasswordMessage, AutomationEnd::kNoPassword);
  }
  vars.set(kWork14, std::string(said.substr(from, said.size() - 1 - from)));
  // The reply is the password just read.
  if (!play(host, "{send ;}{?) ?}{send q}{lp)}{send u}{eply :}{send %14;}{ord?}{send y}{?\" >}"))
    return AutomationEnd::kEscape;
  std::string lock;
  for (int i = 0; i < kUndergroundPasswordLength; ++i)
    lock +=
        static_cast<char>(static_cast<int>(host.random() * kPasswordCodes) + kPasswordLowestCode);
  lock += "    '";
  vars.set(kWork14, lock);
  play(host, "{send %14;}{(?)}{send ?}{(?)}");
  return escape_or(host, AutomationEnd::kFinished);
}

// Lowers the alignment by one point per round of the tavern's talk, with
// the terminal kept quiet meanwhile and a count printed as it goes.
AutomationEnd lower_alignment(AutomationHost& host) {
  const std::string count = ask_count(host, "Lower alignment how many points?", 143, 3, 54, 416);
  const int points = whole_value(count);
  if (points < 1) return AutomationEnd::kNothingAsked;
  constexpr int kCountForeground = 12;
  constexpr int kCountBackground = 0;
  {
    const QuietTerminal quiet(host);
    play(host, "{send t}{?) ?}");
    int c = 0;
    for (int i = 1; i <= points; ++i) {
      play(host, "{send t}{>}{send shit;}{>}{send ;}{) ?}");
      --c;
      if (i != points) host.print_line(std::to_string(c), kCountForeground, kCountBackground);
      if (host.escaped()) break;
    }
    play(host, "{send q}{p)}");
  }
  host.print_line("    ", kCountForeground, kCountBackground);
  host.restore_cursor();
  host.show_message(kAllDoneMessage, false);
  return escape_or(host, AutomationEnd::kFinished);
}

}  // namespace orv::macros
