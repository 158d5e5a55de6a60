// The port automations: Paired Port Trading, Single Port Trading, Credit
// Drainer, Steal Equipment and Sell/Steal/Move. Each one's macro texts
// stand as constants beside it; the texts the game waits on are the game's.
#include <string>
#include <utility>

#include "macros/automation.h"
#include "macros/automation_steps.h"
#include "macros/number_text.h"

namespace orv::macros {

namespace {

using namespace steps;

constexpr int kMessageRow = 43;
constexpr int kSectorFieldLength = 4;
constexpr int kSectorFieldColumn = 63;
constexpr int kSectorFieldColour = 137;
constexpr int kSectorFieldClear = 480;

// A port has three products, so it asks about at most three sales.
constexpr int kProductsAtPort = 3;

// Opens the port's trading and takes the amount the game proposes for the
// first product, up to the price prompt.
constexpr std::string_view kTradeAtPort = "{send p}{T] ?}{send t}{]?}{send ;}{] ?}";
// The buying offer, back at the command prompt.
constexpr std::string_view kOfferToCommand = "{send %17;}{%0}";
constexpr std::string_view kOfferToStopQuestion = "{send %17;}{N]}";
// Moves to the sector in %13.
constexpr std::string_view kMoveToOther = "{send %13}{%0}";
// Declines the product offered and waits for the next one.
constexpr std::string_view kDecline = "{send 0;}{]?}";

// Reads a sector number into %12 on the message line until it lies in
// [lowest, the universe size], and stores it as that number's text (so
// that what is sent is only the number). Returns the number.
int ask_sector(AutomationHost& host, std::string_view question, int x, int lowest) {
  MacroVariables& vars = host.vars();
  for (;;) {
    host.clear_message_line();
    host.message_text(question, x, kQuestionColour);
    const std::string typed = host.input_field(kSectorFieldLength, kMessageRow, kSectorFieldColumn,
                                               kSectorFieldColour, kSectorFieldClear);
    const int sector = whole_value(typed);
    const bool typed_number = typed.find_first_of("0123456789") != std::string::npos;
    // An empty field reads as 0: asked again where 0 is no answer.
    if ((typed_number || lowest == 0) && sector >= lowest && sector <= host.universe_size()) {
      vars.set(kWork12, typed_number ? std::to_string(sector) : std::string{});
      return sector;
    }
  }
}

void swap_pair(MacroVariables& vars) {
  std::string a = vars.get(kWork12);
  vars.set(kWork12, vars.get(kWork13));
  vars.set(kWork13, std::move(a));
}

// %12 (the other port) and %13 (this one) as the sector texts they are sent as.
void set_pair(MacroVariables& vars) {
  vars.set(kWork12, sector_text(vars.get(kWork12)));
  vars.set(kWork13, sector_text(vars.get(kCurrentSector)));
}

// The script of cycle k: made fresh in cycles 1 and 2, those two in turn after.
template <typename Make>
std::optional<std::string> cycle_script(AutomationMemory& memory, int cycle, Make make) {
  if (cycle > 2) return memory.port_scripts[static_cast<std::size_t>((cycle - 1) % 2)];
  std::optional<std::string> script = make();
  if (script) memory.port_scripts[static_cast<std::size_t>(cycle - 1)] = *script;
  return script;
}

AutomationEnd escape_or(AutomationHost& host, AutomationEnd otherwise) {
  return host.escaped() ? AutomationEnd::kEscape : otherwise;
}

AutomationEnd no_price(AutomationHost& host) {
  if (host.escaped()) return AutomationEnd::kEscape;
  return stop(host, kNoPriceMessage, AutomationEnd::kNoPrice);
}

}  // namespace

std::string paired_port_script(int trade_type, std::string_view port_class, int cycle) {
  std::string script = "{send %17;}{]?}";
  if ((trade_type == 2 && port_class == "Class 6" && cycle == 1) ||
      (trade_type == 1 && (port_class == "Class 4" || port_class == "Class 5")))
    script += kDecline;
  script += "{send ;}{] ?}";
  return script;
}

std::optional<std::string> sell_steal_move_script(std::string_view port_class) {
  if (port_class == "Class 8") return "{send %17;}{%0}";
  if (port_class == "Class 4") return "{send %17;}{]?}{send 0;}{]?}{send 0;}{%0}";
  if (port_class == "Class 2" || port_class == "Class 3") return "{send %17;}{]?}{send 0;}{%0}";
  return std::nullopt;
}

// Trades back and forth between this sector's port and an adjacent one's:
// sells at one, buys there, moves, and the same at the other.
AutomationEnd paired_port_trading(AutomationHost& host, AutomationMemory& memory) {
  MacroVariables& vars = host.vars();
  if (current_sector(host) < 1)
    return stop(host, kSectorUnknownMessage, AutomationEnd::kSectorUnknown);
  host.save_cursor();
  if (host.sound_on()) host.beep();
  host.message_text("Please specify type of trade: ", 15, kQuestionColour);
  host.message_text("( ) Equip/Org  ( ) Equip/Fuel  ( ) Org/Fuel", 260, 0);
  host.message_text("1", 268, kKeyColour);
  host.message_text("2", 388, kKeyColour);
  host.message_text("3", 515, kKeyColour);
  const std::string key = host.wait_key();
  const int typed = key.size() == 1 ? whole_value(key) : 0;
  const int trade_type = typed == 2 || typed == 3 ? typed : 1;
  ask_sector(host, "What adjacent sector do you wish to trade with?", 95, 1);
  host.clear_message_line();
  host.restore_cursor();
  set_pair(vars);

  for (int cycle = 1;; ++cycle) {
    const std::string sale = *cycle_script(memory, cycle, [&]() -> std::optional<std::string> {
      return paired_port_script(trade_type, vars.get(kPortClass), cycle);
    });
    if (!play(host, kTradeAtPort)) return AutomationEnd::kEscape;
    if (!first_offer_from_line(host, HaggleSign::sell, kAutoSellPercent)) return no_price(host);
    if (!play(host, sale, AutomationHost::kModeHaggle, HaggleSign::sell))
      return AutomationEnd::kEscape;
    if (!first_offer_from_line(host, HaggleSign::buy, kAutoBuyPercent)) return no_price(host);
    // Escape during the purchase stops here, so the ship is not moved after it.
    if (!play(host, kOfferToCommand, AutomationHost::kModeHaggle, HaggleSign::buy))
      return AutomationEnd::kEscape;
    swap_pair(vars);
    if (!play(host, kMoveToOther)) return AutomationEnd::kEscape;
  }
}

// Sells what the port buys, then buys the one product the ship's class of
// port leaves to buy.
AutomationEnd single_port_trading(AutomationHost& host) {
  const bool stopped = stopped_in_sector(host.current_line());
  if (!play(host, "{send p}{T] ?}{send t}{]?}")) return AutomationEnd::kEscape;
  const auto line_has = [&](std::string_view text) {
    return host.current_line().find(text) != std::string_view::npos;
  };
  if (line_has("sell")) {
    int sales = 0;
    do {
      if (++sales > kProductsAtPort) {
        host.clear_stop_marker();
        return stop(host, kTooManyRoundsMessage, AutomationEnd::kTooManyRounds);
      }
      host.run("{send ;}{] ?}", AutomationHost::kModeHaggleUntilQuestion, HaggleSign::sell);
      // The game asked a question instead of a price: it is not answered
      // with an offer.
      if (host.stopped_at_question()) break;
      if (!first_offer_from_line(host, HaggleSign::sell, kAutoSellPercent)) {
        host.clear_stop_marker();
        return no_price(host);
      }
      host.run("{send %17;}{]?}", AutomationHost::kModeHaggleUntilQuestion, HaggleSign::sell);
    } while (!line_has("buy") && !host.escaped() && !host.stopped_at_question());
    host.clear_stop_marker();
  }
  if (host.escaped()) return AutomationEnd::kEscape;
  if (!line_has("buy")) return AutomationEnd::kFinished;

  // Skip the products this class of port sells that are not bought here.
  const std::string port_class = host.vars().get(kPortClass);
  const int class_digit =
      port_class.empty() ? 0 : whole_value(port_class.substr(port_class.size() - 1));
  std::string skip = class_digit >= 4 && class_digit <= 7 ? std::string(kDecline) : std::string{};
  if (port_class == "Class 7") skip += kDecline;
  if (!play(host, skip + "{send ;}{] ?}", AutomationHost::kModeOff, HaggleSign::buy))
    return AutomationEnd::kEscape;
  if (!first_offer_from_line(host, HaggleSign::buy, kAutoBuyPercent)) return no_price(host);
  play(host, stopped ? kOfferToStopQuestion : kOfferToCommand, AutomationHost::kModeHaggle,
       HaggleSign::buy);
  return escape_or(host, AutomationEnd::kFinished);
}

// Robs the port over and over while the estimate of its credits stays at
// 2000 or more.
AutomationEnd credit_drainer(AutomationHost& host) {
  MacroVariables& vars = host.vars();
  vars.set(kWork10, "");
  // Escape here stops before the port is entered.
  if (!play(host, "{send d}{%0}")) return AutomationEnd::kEscape;
  bool estimated = false;
  float estimate = 0;
  for (;;) {
    if (!play(host, "{send p}{T] ?}{send r}{use]}{send ;}{lp)}{send r}{uit)}"))
      return AutomationEnd::kEscape;
    if (!estimated) {
      estimate = port_credit_estimate(host.history());
      estimated = true;
    }
    if (read_number(vars.get(kWork10)) > estimate) {
      estimate = port_credit_estimate(host.history());
      vars.set(kWork10, whole_part(number_text(estimate, kSingleDigits)) + ";");
    }
    if (!(estimate > 1999)) {
      play(host, "{send 0;}{%0}");
      return escape_or(host, AutomationEnd::kFinished);
    }
    // An empty %10 is asked for the first time.
    play(host, "{send %10}{%0}");
    const int amount = whole_value(vars.get(kWork10));
    if (host.escaped()) return AutomationEnd::kEscape;
    if (amount < 1) return AutomationEnd::kFinished;
    if (host.port_busted(current_sector(host)))
      return stop(host, kBustedMessage, AutomationEnd::kBusted);
    estimate -= static_cast<float>(amount);
    if (!(estimate >= 2000)) return AutomationEnd::kFinished;
  }
}

// Steals equipment once; the amount is asked for (%12 emptied).
AutomationEnd steal_equipment(AutomationHost& host) {
  host.vars().set(kWork12, "");
  std::string macro = "{send d}{%0}{send p}{T] ?}{send r}{ause]}{send ;}{lp)}";
  macro += "{send s}{uit) ?}{send 3}{]}{send %12;}";
  macro += stopped_in_sector(host.current_line()) ? "{N]}" : "{%0}";
  play(host, macro);
  return escape_or(host, AutomationEnd::kFinished);
}

// Sells at the port, steals equipment, moves to the adjacent sector and
// does the same there, back and forth.
AutomationEnd sell_steal_move(AutomationHost& host, AutomationMemory& memory) {
  MacroVariables& vars = host.vars();
  if (current_sector(host) < 1)
    return stop(host, kSectorUnknownMessage, AutomationEnd::kSectorUnknown);
  vars.set(kWork13, "");
  host.save_cursor();
  const int sector = ask_sector(host, "What adjacent sector do you wish to work with?", 99, 0);
  host.clear_message_line();
  host.restore_cursor();
  if (sector == 0) return AutomationEnd::kNothingAsked;
  set_pair(vars);

  for (int cycle = 1;; ++cycle) {
    const std::optional<std::string> sale =
        cycle_script(memory, cycle, [&] { return sell_steal_move_script(vars.get(kPortClass)); });
    if (!sale) return stop(host, kNoSellScriptMessage, AutomationEnd::kNoSellScript);
    if (!play(host, kTradeAtPort)) return AutomationEnd::kEscape;
    if (!first_offer_from_line(host, HaggleSign::sell, kAutoSellPercent)) return no_price(host);
    if (!play(host, *sale, AutomationHost::kModeHaggle, HaggleSign::sell))
      return AutomationEnd::kEscape;
    if (!play(host,
              "{send p}{T] ?}{send r}{ause]}{send ;}{lp)}{send s}{uit) ?}{send 3}{]}{send ;}{%0}"))
      return AutomationEnd::kEscape;
    if (host.port_busted(current_sector(host)))
      return stop(host, kBustedMessage, AutomationEnd::kBusted);
    swap_pair(vars);
    if (!play(host, kMoveToOther)) return AutomationEnd::kEscape;
  }
}

}  // namespace orv::macros
