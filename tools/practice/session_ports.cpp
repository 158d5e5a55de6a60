// Ports: docking and the commerce report, the Federation's fighter sales,
// trading with haggling, and robbing or stealing with the busts they risk.
#include "session.h"

#include <algorithm>

#include "pricing.h"
#include "session_parts.h"
#include "texts.h"

namespace orv::practice {

namespace {

// A deal the port can no longer keep: another player traded the same
// product at this port while this one haggled.
constexpr std::string_view kTooLate = "`RToo late! Another trader got there first.\r\n";

}  // namespace

// Sends the player on by port class. Class 9 goes to stardock() before a turn is taken or a report
// shown. Other classes cost a turn and print the report; then class 0 goes to fighter sales and
// the rest get the menu. Trading, theft and quitting each end the visit.
void Session::port_menu() {
  Sector& sec = u_.at(sector_);
  if (!sec.port) {
    out("\r\n`RThere is no port in this sector!\r\n");
    return;
  }
  Port& port = *sec.port;
  if (port.port_class == 9) {
    stardock();
    return;
  }
  // Stops at zero, so docking with no turns left is still allowed and the count never turns
  // negative.
  turns_ = std::max(0, turns_ - 1);
  tick(20);
  out("\r\n`M<Port>\r\n\r\n`gDocking...\r\n\r\n`gOne turn deducted, `y" + num(turns_) + " `gturns left.\r\n\r\n");
  commerce_report(port);
  if (port.port_class == 0) {
    federation_port(port);
    return;
  }
  out("\r\n`y<`WT`y> `gTrade at this Port\r\n`y<`WR`y> `gRob or steal from this Port\r\n"
      "`y<`WQ`y> `gQuit, nevermind\r\n\r\n`mEnter your choice `y[T] `m? ");
  // Enter counts as T, the default in the prompt. Other keys are swallowed without printing the
  // menu again.
  for (;;) {
    const int k = upper_key();
    if (k == 'T' || k == '\r') {
      out("T\r\n");
      trade(port);
      return;
    }
    if (k == 'R') {
      out("R\r\n");
      thievery(port);
      return;
    }
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
  }
}

void Session::commerce_report(const Port& port) {
  std::string t = "`gCommerce report for `c" + port.name + "`g: `y" + date_text() + "  " + time_text() + "\r\n\r\n";
  t += "`m-=-=-        Docking Log        -=-=-\r\n";
  // The docking value picks the wording: 0 for an empty log, 1 for hours and minutes, 2 for
  // minutes, and anything else for days.
  switch (port.docking) {
    case 0:
      t += "`gNo current ship docking log on file.\r\n";
      break;
    case 1:
      // With zero hours, case 1 falls through to the minutes wording: 0 hours and 12 minutes reads
      // "12 minutes ago" instead of "0 hours and 12 minutes".
      if (port.docked_hours > 0) {
        t += "`y" + port.docked_name + " `gdocked " + num(port.docked_hours) + " hours and " +
             num(port.docked_minutes) + " minutes ago.\r\n";
        break;
      }
      [[fallthrough]];
    case 2:
      t += "`y" + port.docked_name + " `gdocked " + num(port.docked_minutes) + " minutes ago.\r\n";
      break;
    default:
      t += "`y" + port.docked_name + " `gdocked " + num(port.docked_days) + " day(s) ago.\r\n";
      break;
  }
  // The table is for trading classes 1 to 8. A class 0 port, which port_menu() also reports on,
  // gets just the docking log and the player's balance.
  if (port.port_class >= 1 && port.port_class <= 8) {
    t += "\r\n`M Items     Status  Trading % of max OnBoard\r\n`m -----     ------  ------- -------- -------\r\n";
    for (int k = 0; k < 3; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // Buying is seen from the port's side: a product marked Buying is one the player can sell
      // here. trade() uses the same class_buys() test to choose its direction.
      t += "`c" + ljust(kProductNames[i], 10) + " `g" + (class_buys(port.port_class, k) ? "Buying " : "Selling") +
           "`y" + rjust(port.quantity[i], 9) + rjust(port.percent(k), 8) + "%" + rjust(cargo_[i], 8) + "\r\n";
    }
  }
  t += "\r\n`gYou have `y" + commas(credits_) + " `gcredits and `y" + num(empty_holds()) +
       " `gempty cargo holds.\r\n";
  out(t);
}

void Session::federation_port(Port& port) {
  // The price in this sentence is plain text, while the charge below uses kFederationFighterPrice.
  // A new price has to be entered in both places.
  out("\r\n`gThe Federation sells fighters here at `y50 `gcredits each.\r\n");
  const long long most = federation_fighters_affordable(credits_);
  out("`mHow many fighters do you want to buy `y([" + num(most) + "] max) `m? ");
  long long n = read_number(0);
  if (n <= 0) return;
  // An answer above the limit is trimmed, not refused: with a limit of 10, asking for 50 buys 10.
  // This keeps the cost within what federation_fighters_affordable() allowed.
  n = std::min(n, most);
  credits_ -= n * kFederationFighterPrice;
  fighters_ += static_cast<int>(n);
  out("\r\n`gYou buy `y" + num(n) + " `gfighters from `c" + port.name + "`g.\r\n");
}

// Goes through the products twice: first those the port buys, then those it sells. The order
// matters, since sales free cargo holds and bring in credits that the purchases can then use. Each
// deal is settled before the next product is offered, so later limits use the new figures.
void Session::trade(Port& port) {
  out("\r\n");
  // Repeats the question until the answer lies between 0 and most, so callers need no range check
  // of their own. Zero passes over the product.
  auto ask = [&](int k, bool selling, int most) -> long long {
    const auto i = static_cast<std::size_t>(k);
    out(std::string(selling ? "`gWe are buying up to `y" : "`gWe are selling up to `y") + commas(port.quantity[i]) +
        "`g.  You have `y" + num(cargo_[i]) + "`g in your holds.\r\n");
    for (;;) {
      out("`mHow many holds of `c" + std::string(kProductNames[i]) + " `mdo you want to " +
          (selling ? "sell" : "buy") + " `y[" + num(most) + "]`m? ");
      const long long n = read_number(most);
      if (n >= 0 && n <= most) return n;
      out("`RThat is more than you can " + std::string(selling ? "sell" : "buy") + "!\r\n");
    }
  };
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Skips products the port doesn't buy, and those where either side has nothing to move, so
    // ask() is not called with a limit of zero.
    if (!class_buys(port.port_class, k) || cargo_[i] == 0 || port.quantity[i] == 0) continue;
    const long long n = ask(k, true, std::min(cargo_[i], port.quantity[i]));
    if (n == 0) continue;
    out("`gAgreed, `y" + num(n) + " `gunits.\r\n\r\n");
    const long long price = deal_price(n, unit_price_tenths(k, true, port.percent(k)));
    const long long paid = haggle(true, price, port.margin);
    // Another player may have sold to the port while this one haggled.
    if (paid > 0 && n > port.quantity[i]) {
      out(kTooLate);
    } else if (paid > 0) {
      // Reached when a price was agreed and the port still has room for all n units. Credits,
      // cargo and quantity change together here; if haggling failed or the port filled up, none of
      // them moves.
      credits_ += paid;
      cargo_[i] -= static_cast<int>(n);
      port.quantity[i] -= static_cast<int>(n);
    }
  }
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (class_buys(port.port_class, k) || port.quantity[i] == 0 || empty_holds() == 0) continue;
    // The price in whole credits serves just to estimate how many units the player can afford. The
    // deal itself is priced from tenths through deal_price().
    const long long unit = unit_price_credits(unit_price_tenths(k, false, port.percent(k)));
    // The tightest of space, supply and money wins: 30 empty holds, 100 units on offer and 500
    // credits at 40 each give 500 / 40 = 12. A limit of zero skips the product.
    const long long most = std::min<long long>({empty_holds(), port.quantity[i], credits_ / unit});
    if (most <= 0) continue;
    const long long n = ask(k, false, static_cast<int>(most));
    if (n == 0) continue;
    out("`gAgreed, `y" + num(n) + " `gunits.\r\n\r\n");
    const long long price = deal_price(n, unit_price_tenths(k, false, port.percent(k)));
    // The agreed sum comes from the player's offer, not from the estimate above, so it has to be
    // compared with credits_ again before anything is paid.
    const long long paid = haggle(false, price, port.margin);
    if (paid > 0 && n > port.quantity[i]) {
      out(kTooLate);
    } else if (paid > 0 && paid <= credits_) {
      credits_ -= paid;
      cargo_[i] += static_cast<int>(n);
      port.quantity[i] -= static_cast<int>(n);
    } else if (paid > credits_) {
      out("`RYou don't have that many credits!\r\n");
    }
  }
  out("\r\n`gYou have `y" + commas(credits_) + " `gcredits and `y" + num(empty_holds()) +
      " `gempty cargo holds.\r\n");
}

// The port names its price in square brackets and answers offers it does
// not like with a new price; it gives way up to its margin. Returns what
// was agreed, or 0 when the port lost interest.
long long Session::haggle(bool port_buys, long long price, int margin) {
  // Holds the state of this one negotiation: answer() judges an offer, and asking() is read again
  // after each counter-offer for the new price.
  PortHaggle port(port_buys, price, margin);
  const std::string says = port_buys ? "`gWe'll buy them for `y" : "`gWe'll sell them for `y";
  out(says + commas(port.asking()) + " `gcredits.\r\n");
  // Failure has two ways out, a refusal that breaks the loop and an exhausted port that ends it.
  // Both reach the same message and the 0 that trade() takes as no deal.
  while (!port.exhausted()) {
    out("`mYour offer `y[" + commas(port.asking()) + "] `m? ");
    const long long offer = read_number(port.asking());
    const OfferVerdict verdict = port.answer(offer);
    if (verdict == OfferVerdict::kRefused) break;
    if (verdict == OfferVerdict::kAccepted) {
      // The gain in standing comes with the agreement itself, before trade() moves any goods or
      // money.
      set_standing(after_good_trade(standing()));
      out("`gAgreed! For your good trading you receive `y1 `gexperience point(s).\r\n");
      return offer;
    }
    out(says + commas(port.asking()) + " `gcredits.\r\n");
  }
  out("`RWe're not interested.\r\n");
  return 0;
}

// Asks for robbery or theft, then for an amount, and then lets robbery_caught() or theft_caught()
// decide. When caught, the method returns through bust() before credits or cargo are touched, so
// the loss is in standing and in the record for this sector.
void Session::thievery(Port& port) {
  out("\r\n`RThe guards of this port watch every move you make. Getting caught costs dearly.\r\n`y[Pause]");
  key();
  out("\r\n\r\n`mDo you want to `y(R)`mob credits or `y(S)`mteal product? `y(?=Help) ");
  int k;
  // Waits for a key that means something. Q and Enter match neither branch below and end at the
  // last line, which echoes Q.
  do {
    k = upper_key();
  } while (k != 'R' && k != 'S' && k != 'Q' && k != '\r');
  // Read before the attempt, so it tells of earlier busts in this sector and not of the one that
  // may follow. Both kinds of crime pass it on to their odds.
  const bool caught_before = busted(sector_);
  if (k == 'R') {
    out("R\r\n\r\n`gThe Trade Journals estimate this port is holding about `y" + commas(journals_estimate(port.credits)) +
        " `gcreds.\r\n");
    out("`mHow many credits do you want to rob `y(Q=Quit) `m? ");
    const long long n = read_number(0);
    if (n <= 0) {
      out("\r\n`gYou decide against it.\r\n");
      return;
    }
    if (robbery_caught(caught_before, n, port.credits)) {
      bust();
      return;
    }
    port.credits -= static_cast<int>(n);
    credits_ += n;
    set_standing(after_robbery(standing()));
    out("\r\n`gSuccess! You slip away with `y" + commas(n) + " `gcredits.\r\n");
    return;
  }
  if (k == 'S') {
    out("S\r\n\r\n`mWhich product? `y1 `gFuel Ore  `y2 `gOrganics  `y3 `gEquipment\r\n"
        "`mSteal which product `y(1-3, Q=Quit) `m? ");
    const int d = digit_key();
    if (d < '1' || d > '3') {
      out("Q\r\n\r\n`gYou decide against it.\r\n");
      return;
    }
    send(std::string(1, static_cast<char>(d)));
    const auto i = static_cast<std::size_t>(d - '1');
    // Loot must fit in the empty holds and be in stock: 15 holds empty and 40 units there give a
    // limit of 15.
    const int most = std::min(empty_holds(), port.quantity[i]);
    out("\r\n`mHow many holds of `c" + std::string(kProductNames[i]) + " `mdo you want to steal `y[" + num(most) +
        "]`m? ");
    const long long n = read_number(most);
    // Asking for more than the limit calls the theft off instead of trimming it. With no room or
    // no stock the limit is 0, so any positive answer ends here too.
    if (n <= 0 || n > most) {
      out("\r\n`gYou decide against it.\r\n");
      return;
    }
    if (theft_caught(caught_before, n, port.quantity[i])) {
      bust();
      return;
    }
    cargo_[i] += static_cast<int>(n);
    port.quantity[i] -= static_cast<int>(n);
    set_standing(after_theft(standing()));
    out("\r\n`gYou load `y" + num(n) + " `gholds of " + kProductNames[i] + " before anyone notices.\r\n");
    return;
  }
  out("Q\r\n");
}

// Adds the sector to busted_, which makes caught_before true on later attempts here, and lowers
// standing through after_bust(). The caller must return right after it.
void Session::bust() {
  busted_.insert(sector_);
  set_standing(after_bust(standing()));
  out("\r\n`RThe port Guards catch you red-handed and throw you off the station!\r\n");
}

}  // namespace orv::practice
