// The rules of the practice game's ports, apart from any text or session:
// what a unit of a product costs, how a port haggles, when robbing or
// stealing gets the player caught, and what the player's standing gains or
// loses by it. Every function is pure; the session prints the results.
#pragma once

#include <array>

namespace orv::practice {

// Tenths of a credit per unit of Fuel Ore, Organics and Equipment, the
// middle of the range a port's stock moves the price in.
inline constexpr std::array<int, 3> kBasePriceTenths = {250, 380, 600};

// The price of one unit of `product` (kFuelOre...) in tenths of a credit,
// at a port that buys it (`port_buys`) or sells it and holds `percent`
// (0-100) of its maximum of it. A buying port pays from 150 % of the base
// price (at 0 %) down to 100 % (at 100 %); a selling port asks from 130 %
// down to 97 %.
long long unit_price_tenths(int product, bool port_buys, int percent);

// The price a port first names for `units` units: whole credits, rounded
// down, never below 1.
long long deal_price(long long units, long long unit_price_tenths);

// What one unit costs in whole credits when a port works out how many the
// player can afford: rounded down, never below 1.
long long unit_price_credits(long long unit_price_tenths);

// The furthest a port gives way from the price it named: the most it pays
// when it buys (`margin_percent` above), the least it takes when it sells
// (`margin_percent` below). Whole credits, rounded down.
long long haggle_limit(bool port_buys, long long price, int margin_percent);

// Offers the port hears before it loses interest.
inline constexpr int kHaggleRounds = 8;

enum class OfferVerdict {
  kAccepted,   // the offer stands; it is what is paid
  kCountered,  // the port names a new price (asking()) and asks again
  kRefused,    // no offer (0 or none): the port is not interested
};

// One haggle at a port. The port names its price and answers each offer:
// it takes any offer within its limit, and otherwise meets the player half
// way (rounded in its own favour), never beyond its limit and never back
// from a price it already named.
class PortHaggle {
 public:
  PortHaggle(bool port_buys, long long price, int margin_percent);

  long long asking() const { return asking_; }  // the price the port names now
  long long limit() const { return limit_; }
  // True once kHaggleRounds offers were countered: the port is done.
  bool exhausted() const { return rounds_ >= kHaggleRounds; }
  OfferVerdict answer(long long offer);

 private:
  bool port_buys_;
  long long limit_;
  long long asking_;
  int rounds_ = 0;
};

// The port's cash as the Trade Journals estimate it (low by a tenth).
long long journals_estimate(long long port_credits);

// A port that caught the player once catches him every time after; else a
// robbery is caught when it asks for more than the port holds, and a theft
// when it takes more than a quarter of the port's stock.
bool robbery_caught(bool caught_before, long long credits_asked, long long port_credits);
bool theft_caught(bool caught_before, long long units, long long port_quantity);

// The player's alignment and experience points.
struct Standing {
  int alignment = 0;
  int experience = 0;
  friend bool operator==(const Standing&, const Standing&) = default;
};

Standing after_good_trade(Standing s);  // a haggle the port agreed to
Standing after_robbery(Standing s);     // credits taken and not caught
Standing after_theft(Standing s);       // product taken and not caught
Standing after_bust(Standing s);        // caught: experience never below 0

// Fighters at a Federation port: a fixed price and a most per visit.
inline constexpr long long kFederationFighterPrice = 50;
inline constexpr long long kFederationFighterLimit = 5000;
// How many fighters `credits` buy there (never negative).
long long federation_fighters_affordable(long long credits);

}  // namespace orv::practice
