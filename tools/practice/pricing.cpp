/*
 * Works out port prices, haggling and penalties in whole numbers, so every division drops a
 * fraction and the order of the steps matters. A unit price in tenths of a credit feeds the deal
 * price, which is where a haggle starts from. The haggle fixes its limit once and then moves its
 * asking price towards that limit, keeping count of its counter-offers.
 */
#include "pricing.h"

#include <algorithm>
#include <cstddef>

namespace orv::practice {

// At half stock, product 0 gives 250 * (150 - 25) / 100 = 312 tenths when the port buys and 250 *
// (130 - 16) / 100 = 285 when it sells. `product` indexes the table unchecked, so it must be 0 to
// 2.
long long unit_price_tenths(int product, bool port_buys, int percent) {
  const long long base = kBasePriceTenths[static_cast<std::size_t>(product)];
  // A buying port pays more the emptier its wants are filled; a selling
  // port asks more the less it has left.
  return port_buys ? base * (150 - percent / 2) / 100 : base * (130 - percent / 3) / 100;
}

// Multiplies before dividing to keep the tenths: 10 units at 312 come to 312 credits, not 310.
long long deal_price(long long units, long long unit_price_tenths) {
  return std::max(1LL, units * unit_price_tenths / 10);
}

long long unit_price_credits(long long unit_price_tenths) { return std::max(1LL, unit_price_tenths / 10); }

long long haggle_limit(bool port_buys, long long price, int margin_percent) {
  return port_buys ? price * (100 + margin_percent) / 100 : price * (100 - margin_percent) / 100;
}

PortHaggle::PortHaggle(bool port_buys, long long price, int margin_percent)
    : port_buys_(port_buys), limit_(haggle_limit(port_buys, price, margin_percent)), asking_(price) {}

OfferVerdict PortHaggle::answer(long long offer) {
  if (offer <= 0) return OfferVerdict::kRefused;
  if (port_buys_ ? offer <= limit_ : offer >= limit_) return OfferVerdict::kAccepted;
  // Counts counter-offers alone. The caller has to ask exhausted(), as nothing here stops at the
  // last round.
  ++rounds_;
  // Buying at 100 with limit 110, an offer of 111 gives 105, and 130 gives 115, cut to 110.
  // Selling at 100 with limit 90, an offer of 81 gives 91, the added 1 rounding up.
  asking_ = port_buys_ ? std::min(limit_, std::max(asking_, (asking_ + offer) / 2))
                       : std::max(limit_, std::min(asking_, (asking_ + offer + 1) / 2));
  return OfferVerdict::kCountered;
}

long long journals_estimate(long long port_credits) { return port_credits * 10 / 11; }

bool robbery_caught(bool caught_before, long long credits_asked, long long port_credits) {
  return caught_before || credits_asked > port_credits;
}

bool theft_caught(bool caught_before, long long units, long long port_quantity) {
  // The quarter is rounded down: from 103 units 25 can be taken, and from fewer than 4 even one is
  // caught.
  return caught_before || units > port_quantity / 4;
}

Standing after_good_trade(Standing s) { return {s.alignment, s.experience + 1}; }
Standing after_robbery(Standing s) { return {s.alignment - 5, s.experience + 2}; }
Standing after_theft(Standing s) { return {s.alignment - 3, s.experience + 1}; }
Standing after_bust(Standing s) { return {s.alignment - 10, std::max(0, s.experience - 5)}; }

long long federation_fighters_affordable(long long credits) {
  return std::max(0LL, std::min(credits / kFederationFighterPrice, kFederationFighterLimit));
}

}  // namespace orv::practice
