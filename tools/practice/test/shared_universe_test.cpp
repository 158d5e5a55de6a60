// Sessions in a universe shared with other players: what another player
// changes while this one is answering a question is checked again before
// this one's answer is carried out. The other player is played here by a
// change made to the universe at the moment the session waits for a key,
// which is when a session lets go of the universe's lock.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "script_client.h"
#include "session.h"
#include "universe.h"

namespace orv::practice::test {
namespace {

struct SharedPlay {
  SharedPlay() : world(generate_universe(1, 1000)) {}

  Universe& u() { return world.universe; }
  void add(const std::string& macro) { client.add(macro); }
  // Runs `f` on the universe once the steps queued so far are done, while
  // the session waits for its next key.
  void meanwhile(std::function<void(Universe&)> f) {
    ScriptClient::Step s;
    s.marker = true;
    s.make = [this, f](ScriptClient&) {
      f(world.universe);
      return std::string();
    };
    client.add({s});
  }
  void travel(int to) {
    client.answer_mined = true;
    const std::string t = to < 600 ? std::to_string(to) + ";" : std::to_string(to);
    add(u().has_warp(1, to) ? "{send " + t + "}{p) :}" : "{send " + t + "}{[Y]}{send e}{p) :}");
  }
  int find(const std::function<bool(const Sector&)>& test) {
    for (int s = 11; s <= u().size; ++s) {
      if (test(u().at(s))) return s;
    }
    return 0;
  }
  void run() {
    session = std::make_unique<Session>(world, client);
    try {
      session->run();
    } catch (const Stalled& e) {
      FAIL() << e.what();
    }
  }
  bool saw(const std::string& line) const {
    for (const std::string& l : client.history()) {
      if (l == line) return true;
    }
    return false;
  }

  SharedUniverse world;
  ScriptClient client;
  std::unique_ptr<Session> session;
};

TEST(SharedUniverse, ATradeThePortCanNoLongerKeepIsCalledOff) {
  SharedPlay p;
  const int port = p.find([](const Sector& s) { return s.port && s.port->port_class == 1; });
  ASSERT_GT(port, 0);
  p.travel(port);
  // Fuel Ore agreed at the first question; at the offer prompt another
  // player fills the port's wants.
  p.add("{send p}{T] ?}{send t}{]?}{send ;}{] ?}");
  p.meanwhile([port](Universe& u) { u.at(port).port->quantity[kFuelOre] = 0; });
  p.add("{send ;}{]?}{send 0;}{p) :}");
  p.run();
  EXPECT_TRUE(p.saw("Too late! Another trader got there first."));
  EXPECT_EQ(p.session->cargo()[kFuelOre], 10);
  EXPECT_EQ(p.session->credits(), 20000);
  EXPECT_EQ(p.u().at(port).port->quantity[kFuelOre], 0);
}

TEST(SharedUniverse, AnAttackOnATraderWhoIsGoneHitsNothing) {
  SharedPlay p;
  const int where = p.find([](const Sector& s) { return !s.traders.empty(); });
  ASSERT_GT(where, 0);
  p.travel(where);
  p.add("{send a}{[N] ?}{send y}{max) ?}");
  p.meanwhile([where](Universe& u) { u.at(where).traders.clear(); });
  p.add("{send 10;}{p) :}");
  p.run();
  EXPECT_TRUE(p.saw("Your target is gone."));
  EXPECT_TRUE(p.u().at(where).traders.empty());
}

TEST(SharedUniverse, FightersDeployedMeanwhileAreNotOverwritten) {
  SharedPlay p;
  ASSERT_NE(p.u().at(1).fighters.owner, Owner::kEnemy);
  p.add("{send f}{max) ?}");
  p.meanwhile([](Universe& u) { u.at(1).fighters = {50, Owner::kPlayer, "", 2}; });
  p.add("{send 100;}{oll ?}{send d}{p) :}");
  p.run();
  EXPECT_TRUE(p.saw("The fighters in this sector changed while you decided."));
  EXPECT_EQ(p.u().at(1).fighters.count, 50);
  EXPECT_EQ(p.u().at(1).fighters.mode, 2);
}

TEST(SharedUniverse, ProductTakenFromAPlanetIsNoMoreThanIsLeft) {
  SharedPlay p;
  int where = 0, id = 0;
  for (int s = 11; s <= p.u().size && !where; ++s) {
    for (const Planet& pl : p.u().at(s).planets) {
      if (!where && pl.owner == Owner::kPlayer && pl.stock[kFuelOre] >= 100) {
        where = s;
        id = pl.id;
      }
    }
  }
  ASSERT_GT(where, 0);
  p.travel(where);
  p.add("{send l}{rt> ?}{send " + std::to_string(id) + ";}{[D]}{send t}{net?}{send n}{[T]}{send t}{nt ?}"
        "{send  1}{ds) ?}");
  p.meanwhile([where, id](Universe& u) {
    for (Planet& pl : u.at(where).planets) {
      if (pl.id == id) pl.stock[kFuelOre] = 5;
    }
  });
  p.add("{send ;}{[D]}{send q}{p) :}");
  p.run();
  EXPECT_EQ(p.session->cargo()[kFuelOre], 15);
  for (const Planet& pl : p.u().at(where).planets) {
    if (pl.id == id) {
      EXPECT_EQ(pl.stock[kFuelOre], 0);
    }
  }
}

}  // namespace
}  // namespace orv::practice::test
