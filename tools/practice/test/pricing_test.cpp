// The ports' rules as tables: unit prices by product, direction and stock,
// deal prices, how far a port gives way and how it answers offers, when
// robbing and stealing get caught, and what each outcome does to the
// player's standing.
#include "pricing.h"

#include <gtest/gtest.h>

#include "universe.h"

namespace orv::practice {
namespace {

TEST(Pricing, UnitPricesFollowProductDirectionAndStock) {
  struct Case {
    int product;
    bool port_buys;
    int percent;
    long long tenths;
  };
  const Case cases[] = {
      // A buying port: 150 % of the base price when empty of wants, 100 % when full.
      {kFuelOre, true, 0, 375},
      {kFuelOre, true, 100, 250},
      {kFuelOre, true, 51, 312},  // 150 - 25 = 125 %, 312.5 rounded down
      {kOrganics, true, 0, 570},
      {kEquipment, true, 37, 792},  // 150 - 18 = 132 %
      // A selling port: 130 % when nearly sold out, 97 % when full.
      {kFuelOre, false, 0, 325},
      {kFuelOre, false, 100, 242},  // 130 - 33 = 97 %, 242.5 rounded down
      {kOrganics, false, 50, 433},  // 130 - 16 = 114 %
      {kEquipment, false, 100, 582},
      {kEquipment, false, 0, 780},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unit_price_tenths(c.product, c.port_buys, c.percent), c.tenths)
        << "product " << c.product << (c.port_buys ? " bought" : " sold") << " at " << c.percent << " %";
  }
}

TEST(Pricing, DealsAndUnitsAreWholeCreditsRoundedDownAndNeverFree) {
  struct Case {
    long long units, tenths, deal, unit;
  };
  const Case cases[] = {
      {10, 375, 375, 37},
      {3, 333, 99, 33},  // 99.9
      {0, 500, 1, 50},   // the smallest deal still costs a credit
      {1, 5, 1, 1},
      {7, 10, 7, 1},
      {1, 9, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(deal_price(c.units, c.tenths), c.deal) << c.units << " units at " << c.tenths;
    EXPECT_EQ(unit_price_credits(c.tenths), c.unit) << c.tenths;
  }
}

TEST(Pricing, APortGivesWayByItsMarginAndNoFurther) {
  struct Case {
    bool port_buys;
    long long price;
    int margin;
    long long limit;
  };
  const Case cases[] = {
      {true, 1000, 3, 1030},  {false, 1000, 3, 970}, {true, 999, 3, 1028},  // 1028.97
      {false, 999, 3, 969},                                                   // 969.03
      {true, 100, 0, 100},    {false, 2000, 5, 1900},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(haggle_limit(c.port_buys, c.price, c.margin), c.limit)
        << (c.port_buys ? "buys " : "sells ") << c.price << " margin " << c.margin;
    EXPECT_EQ(PortHaggle(c.port_buys, c.price, c.margin).limit(), c.limit);
  }
}

TEST(Pricing, APortAcceptsWithinItsLimitAndOtherwiseMeetsThePlayerHalfWay) {
  struct Case {
    const char* what;
    bool port_buys;
    long long price;
    long long offer;
    OfferVerdict verdict;
    long long asking_after;
  };
  using V = OfferVerdict;
  // Margin 3 throughout: a buying port pays up to 1030 for a price of
  // 1000, a selling one goes down to 970.
  const Case cases[] = {
      {"buying: the limit itself", true, 1000, 1030, V::kAccepted, 1000},
      {"buying: less than asked", true, 1000, 999, V::kAccepted, 1000},
      {"buying: just above the limit", true, 1000, 1031, V::kCountered, 1015},
      {"buying: half way rounded down", true, 1001, 1040, V::kCountered, 1020},
      {"buying: never beyond the limit", true, 1000, 2000, V::kCountered, 1030},
      {"buying: no offer", true, 1000, 0, V::kRefused, 1000},
      {"buying: no number", true, 1000, -1, V::kRefused, 1000},
      {"selling: the limit itself", false, 1000, 970, V::kAccepted, 1000},
      {"selling: more than asked", false, 1000, 1001, V::kAccepted, 1000},
      {"selling: just below the limit", false, 1000, 969, V::kCountered, 985},
      {"selling: half way rounded up", false, 1001, 960, V::kCountered, 981},
      {"selling: never below the limit", false, 1000, 500, V::kCountered, 970},
      {"selling: no offer", false, 1000, 0, V::kRefused, 1000},
  };
  for (const Case& c : cases) {
    PortHaggle port(c.port_buys, c.price, 3);
    EXPECT_EQ(port.answer(c.offer), c.verdict) << c.what;
    EXPECT_EQ(port.asking(), c.asking_after) << c.what;
    EXPECT_FALSE(port.exhausted()) << c.what;
  }
}

TEST(Pricing, AStubbornPlayerHearsEightCountersAndThenThePortIsDone) {
  for (const bool port_buys : {true, false}) {
    PortHaggle port(port_buys, 1000, 3);
    const long long stubborn = port_buys ? 5000 : 1;
    int counters = 0;
    while (!port.exhausted()) {
      ASSERT_EQ(port.answer(stubborn), OfferVerdict::kCountered);
      ++counters;
      ASSERT_LE(counters, 100);
    }
    EXPECT_EQ(counters, kHaggleRounds);
    EXPECT_EQ(kHaggleRounds, 8);
    EXPECT_EQ(port.asking(), port.limit());
  }
}

TEST(Pricing, APlayerWhoComesTowardsThePortReachesADeal) {
  // Offers as an automatic haggle makes them: 5.5 % over the price, then
  // 1.2 % less each time.
  PortHaggle port(true, 1000, 3);
  EXPECT_EQ(port.answer(1055), OfferVerdict::kCountered);
  EXPECT_EQ(port.asking(), 1027);
  EXPECT_EQ(port.answer(1042), OfferVerdict::kCountered);
  EXPECT_EQ(port.asking(), 1030);
  EXPECT_EQ(port.answer(1029), OfferVerdict::kAccepted);
}

TEST(Pricing, RobbingAndStealingAreCaughtByGreedOrByAnEarlierBust) {
  EXPECT_EQ(journals_estimate(1100), 1000);
  EXPECT_EQ(journals_estimate(1000), 909);
  EXPECT_EQ(journals_estimate(0), 0);
  struct Case {
    bool caught_before;
    long long asked, held;
    bool robbery, theft;
  };
  const Case cases[] = {
      {false, 25, 100, false, false},  // a quarter of the stock is the most to steal
      {false, 26, 100, false, true},
      {false, 25, 103, false, false},  // 103 / 4 = 25
      {false, 26, 103, false, true},
      {false, 100, 100, false, true},  // all the cash is still not too much to rob
      {false, 101, 100, true, true},
      {false, 1, 3, false, true},  // a small stock cannot be stolen from
      {true, 1, 1000, true, true},  // a port that caught the player once watches him
  };
  for (const Case& c : cases) {
    EXPECT_EQ(robbery_caught(c.caught_before, c.asked, c.held), c.robbery)
        << c.asked << " of " << c.held << (c.caught_before ? ", caught before" : "");
    EXPECT_EQ(theft_caught(c.caught_before, c.asked, c.held), c.theft)
        << c.asked << " of " << c.held << (c.caught_before ? ", caught before" : "");
  }
}

TEST(Pricing, OutcomesMoveAlignmentAndExperience) {
  struct Case {
    const char* what;
    Standing (*rule)(Standing);
    Standing before, after;
  };
  const Case cases[] = {
      {"good trade", after_good_trade, {100, 50}, {100, 51}},
      {"robbery", after_robbery, {100, 50}, {95, 52}},
      {"theft", after_theft, {100, 50}, {97, 51}},
      {"bust", after_bust, {100, 50}, {90, 45}},
      {"bust with little experience", after_bust, {0, 3}, {-10, 0}},
  };
  for (const Case& c : cases) {
    const Standing s = c.rule(c.before);
    EXPECT_EQ(s, c.after) << c.what << ": " << s.alignment << ", " << s.experience;
  }
}

TEST(Pricing, TheFederationSellsFightersAtFiftyUpToFiveThousand) {
  const std::pair<long long, long long> cases[] = {
      {0, 0}, {49, 0}, {50, 1}, {20000, 400}, {250000, 5000}, {250050, 5000}, {-100, 0},
  };
  for (const auto& [credits, fighters] : cases) {
    EXPECT_EQ(federation_fighters_affordable(credits), fighters) << credits << " credits";
  }
  EXPECT_EQ(kFederationFighterPrice, 50);
}

}  // namespace
}  // namespace orv::practice
