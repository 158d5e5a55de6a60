// The game's texts as the player's program meets them: the macro
// exchanges of the capture, the level scanner, the haggle and the
// automations played against a session, and the screens the log scanner
// and the trader log read by column.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "script_client.h"
#include "session.h"
#include "texts.h"
#include "universe.h"

namespace orv::practice::test {
namespace {

bool starts_with(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// A sector as the automations send it at the command prompt: with Enter
// below 600, without from 600 on.
std::string sector_text(int s) { return s < 600 ? std::to_string(s) + ";" : std::to_string(s); }

// Tests first queue a whole script with add(), travel(), note() and the client's own calls, then
// play it with one run(). After that they compare `u`, which they read as the starting state, with
// state(), which holds the outcome. Variables that a note captures by reference get their values
// during run(), so they must outlive it and mean nothing before it.
struct Play {
  explicit Play(std::uint64_t seed = 1, SessionOptions o = {}) : u(generate_universe(seed, 1000)), options(o) {}

  // Plays everything queued; a wait that the game never satisfies fails.
  void run() {
    // The session is created here and not in the constructor, so state() must not be called before
    // run(): until then it would dereference a null pointer.
    session = std::make_unique<Session>(u, client, options);
    try {
      session->run();
    } catch (const Stalled& e) {
      // FAIL() returns from run() but not from the test that called it. After a stall the test is
      // marked as failed, yet its later checks still execute against whatever was played up to
      // that point.
      FAIL() << e.what();
    }
  }
  // Runs `f` once the steps queued so far are done.
  void note(std::function<void(ScriptClient&)> f) {
    ScriptClient::Step s;
    s.marker = true;
    // The step copies `f`, so the function object passed to note() may be a temporary. It supplies
    // an empty string as its text, since its purpose is the call to `f` at this point of the
    // script.
    s.make = [f](ScriptClient& c) {
      f(c);
      return std::string();
    };
    client.add({s});
  }
  void add(const std::string& macro) { client.add(macro); }
  // Flies from `from` to `to`, the autopilot in express mode.
  void travel(int from, int to) {
    // This switch is set while the script is being queued, not when the trip is played. One
    // travel() call therefore turns it on for the whole run, including steps queued earlier.
    client.answer_mined = true;
    const std::string t = sector_text(to);
    // With a direct warp the ship just moves and the command prompt returns. Otherwise the game
    // first asks about the autopilot and "e" answers it. For a distant sector 45 the macro is
    // "{send 45;}{[Y]}{send e}{p) :}". Waiting for [Y] on an adjacent sector would stall.
    add(u.has_warp(from, to) ? "{send " + t + "}{p) :}" : "{send " + t + "}{[Y]}{send e}{p) :}");
  }
  // The first sector after 10 that passes the test.
  int find(const std::function<bool(const Sector&)>& test) const {
    for (int s = 11; s <= u.size; ++s) {
      if (test(u.at(s))) return s;
    }
    // Zero stands for "no such sector", as sectors count from 1. Callers assert that the result is
    // above 0 before they fly there or look it up with at().
    return 0;
  }
  const Session& state() const { return *session; }

  Universe u;
  SessionOptions options;
  ScriptClient client;
  // Declared last and so destroyed first, before the universe and the client that the session was
  // built with.
  std::unique_ptr<Session> session;
};

const char kEnter[] = "\xb0\xb1\xb2\xb3\xb4\xb5";

TEST(Session, StartsInSectorOneAtTheCommandPrompt) {
  Play p;
  p.run();
  EXPECT_EQ(p.client.line(), "Command [TL=00:00:00]:[1] (?=Help) : ");
  EXPECT_EQ(p.client.location(), kCommand);
  EXPECT_EQ(p.client.last_line_starting("Sector  :"), "Sector  : 1 in The Federation.");
  EXPECT_EQ(p.client.last_line_starting("Ports   :"), "Ports   : Sol, Class 0 (Special)");
  EXPECT_EQ(p.client.last_line_starting("Planets :"), "Planets : (M) Terra");
  EXPECT_TRUE(starts_with(p.client.last_line_starting("Warps to"), "Warps to Sector(s) :  "));
  // ESC[1;32m is the ANSI sequence for bold green. Finding it once shows that colours are on with
  // default options; PlainTextWhenColoursAreOff checks the opposite setting.
  EXPECT_NE(p.client.raw().find("\x1b[1;32m"), std::string::npos) << "no colours";
}

TEST(Session, InterrogationModeAnswersInTheLayoutsTheCaptureStores) {
  Play p;
  // The notes store history sizes at the step borders, which cut the one long history into slices:
  // start to listing is the sector listing, listing to ports the port report, ports to course the
  // course plot. The raw pair marks the same stretch in the unprocessed stream.
  std::size_t start = 0, listing = 0, ports = 0, course = 0, raw_from = 0, raw_to = 0;
  p.add("{send c}{p)?}");
  p.note([&](ScriptClient& c) {
    raw_from = c.raw().size();
    start = c.history().size();
  });
  p.add(std::string("{send ") + kEnter + "}{:}{send I}{:}");
  p.note([&](ScriptClient& c) { listing = c.history().size(); });
  p.add("{send R}{:}");
  p.note([&](ScriptClient& c) { ports = c.history().size(); });
  p.add("{send F}{FM >}{send 1;}{TO >}{send 500;}{:}");
  p.note([&](ScriptClient& c) {
    course = c.history().size();
    raw_to = c.raw().size();
  });
  p.add("{send Q}{p)?}");
  p.run();
  const auto& h = p.client.history();
  ASSERT_GT(course, ports);
  ASSERT_GT(ports, listing);
  ASSERT_GT(listing, start);
  EXPECT_EQ(p.client.location(), kComputer);

  // Sector listing: one line per known sector; no other line has a
  // number in columns 1-4.
  std::vector<std::string> expected_sectors, listed;
  for (int s : p.u.known) expected_sectors.push_back(sector_listing_line(p.u, s));
  for (std::size_t i = start; i < listing; ++i) {
    if (int_value(cols(h[i], 1, 4)) > 0) listed.push_back(h[i]);
  }
  // Comparing whole vectors checks order and count as well as text: a missing, doubled or
  // misplaced sector fails, not just a badly laid out one.
  EXPECT_EQ(listed, expected_sectors);

  std::vector<std::string> expected_ports, reported;
  for (int s : p.u.known) {
    const auto& port = p.u.at(s).port;
    // Only classes 1 to 8 belong in the report. Special ports such as Sol, which is class 0, are
    // left out of the expected lines, so the test also fails if the game reports them.
    if (port && port->port_class >= 1 && port->port_class <= 8) expected_ports.push_back(port_report_line(*port, s));
  }
  for (std::size_t i = listing; i < ports; ++i) {
    if (int_value(cols(h[i], 1, 4)) > 0) reported.push_back(h[i]);
  }
  EXPECT_EQ(reported, expected_ports);
  // Two empty lists would compare equal, so this makes sure that the comparison above had
  // something to compare.
  EXPECT_GT(reported.size(), 20u);

  // Course plot: the prompt echoes, then the path line.
  std::vector<std::string> answer(h.begin() + static_cast<std::ptrdiff_t>(ports),
                                  h.begin() + static_cast<std::ptrdiff_t>(course));
  // The next checks count back from the end. Without this assertion, size() - 3 on a shorter
  // answer would wrap around, being unsigned, and index far outside the vector.
  ASSERT_GE(answer.size(), 3u);
  EXPECT_EQ(answer[answer.size() - 3], "FM > 1");
  EXPECT_EQ(cols(answer[answer.size() - 2], 1, 10), "  TO > 500");
  const auto expected_path =
      path_lines(p.u.course(1, 500), [&](int s) { return std::find(p.u.known.begin(), p.u.known.end(), s) != p.u.known.end(); });
  // The right-hand side may hold several lines, but the left is just the last line of the answer.
  // The check thus also requires that the path from 1 to 500 fits on one line.
  EXPECT_EQ(std::vector<std::string>(answer.end() - 1, answer.end()), expected_path);
  EXPECT_EQ(p.client.line(), "Computer command [TL=00:00:00]:[1] (?=Help)? ");

  // The machine mode is plain text.
  const std::string cim = p.client.raw().substr(raw_from, raw_to - raw_from);
  // The slice begins after the computer menu's prompt and ends before Q is sent, so coloured text
  // on either side does not count.
  EXPECT_EQ(cim.find('\x1b'), std::string::npos);
}

TEST(Session, SectorNumbersFromSixHundredOnNeedNoEnter) {
  Play p;
  // Finds the first sector in the range that sector 1 has no warp to. An adjacent one would be
  // entered at once, without the autopilot question that the macro answers.
  auto far_in = [&](int lo, int hi) {
    for (int t = lo; t <= hi; ++t) {
      if (!p.u.has_warp(1, t)) return t;
    }
    return 0;
  };
  // One target needs no Enter; the other two, with two and three digits, lie below 600 and do. The
  // ranges are kept apart so that both input rules are exercised.
  const int targets[] = {far_in(600, 999), far_in(11, 99), far_in(100, 599)};
  for (int t : targets) {
    ASSERT_GT(t, 0);
    // Declining with "n" leaves the ship in sector 1, so each target is tried from the same prompt
    // and the warps checked by far_in stay valid.
    p.add("{send " + sector_text(t) + "}{[Y] }{send n}{p) :}");
  }
  p.run();
  for (int t : targets) {
    EXPECT_FALSE(p.client.last_line_starting("Command [TL=00:00:00]:[1] (?=Help) : " + std::to_string(t)).empty()) << t;
    bool plotted = false;
    // The words before the number are part of the match, so a plot to sector 145 cannot pass for
    // one to sector 45.
    for (const std::string& l : p.client.history()) plotted |= l.ends_with("to sector " + std::to_string(t) + " is:");
    EXPECT_TRUE(plotted) << t;
  }
  EXPECT_EQ(p.state().sector(), 1);
}

TEST(Session, MenusTakeTheTerminalThroughEveryGameLocation) {
  Play p;
  int planet_sector = 0, planet_id = 0;
  for (int s = 11; s <= p.u.size && !planet_sector; ++s) {
    for (const Planet& pl : p.u.at(s).planets) {
      // The inner loop is not left after a hit, so the second condition keeps the first citadel
      // planet from being replaced by a later one in the same sector.
      if (pl.citadel > 0 && !planet_sector) {
        planet_sector = s;
        planet_id = pl.id;
      }
    }
  }
  ASSERT_GT(planet_sector, 0);
  std::vector<Location> seen;
  // Queues a note that records the location once the script gets there. Each at() call below
  // accounts for one entry of the expected list, in order, so a step added with at() needs an
  // entry there too.
  auto at = [&] { p.note([&](ScriptClient& c) { seen.push_back(c.location()); }); };
  p.add("{send c}{p)?}");
  at();
  p.add("{send q}{p) :}");
  at();
  p.add("{send t}{p)?}");
  at();
  p.add("{send q}{p) :}");
  p.travel(1, planet_sector);
  p.add("{send l}{rt> ?}{send " + std::to_string(planet_id) + ";}{[D] }");
  at();
  // The same key means different things by location: "c" opens the computer at the command prompt,
  // the citadel on a planet, and the computer again inside the citadel. That is why the waits name
  // the exact prompt.
  p.add("{send c}{Citadel command (?=help) }");
  at();
  p.add("{send c}{p)?}");
  at();
  p.add("{send q}{Citadel command (?=help) }");
  at();
  p.add("{send x}{p)?}");
  at();
  p.add("{send q}{Citadel command (?=help) }{send q}{[D] }");
  at();
  p.add("{send q}{p) :}");
  at();
  p.travel(planet_sector, p.u.stardock);
  p.add("{send p}{(?=Help) ? }");
  at();
  p.add("{send h}{(?) ? }");
  at();
  p.add("{send q}{(?=Help) ? }{send t}{(?) ? }");
  at();
  p.add("{send q}{(?=Help) ? }{send g}{(?) ? }");
  at();
  p.add("{send q}{(?=Help) ? }");
  at();
  p.add("{send q}{p) :}");
  at();
  p.run();
  EXPECT_EQ(seen, (std::vector<Location>{kComputer, kCommand, kCorporate, kPlanet, kCitadel, kComputer, kCitadel,
                                         kCorporate, kPlanet, kCommand, kStarDock, kShop, kTavern, kShop, kStarDock,
                                         kCommand}));
  EXPECT_FALSE(p.client.last_line_starting("Blasting off").empty());
}

// A port of the given class and the course there.
int port_of_class(const Play& p, int cls) {
  return p.find([cls](const Sector& s) { return s.port && s.port->port_class == cls; });
}

TEST(Session, TradingNamesPricesInBracketsAndGivesWayToCounterOffers) {
  Play p;
  const int port = port_of_class(p, 1);  // buys Fuel Ore and Organics, sells Equipment
  ASSERT_GT(port, 0);
  std::size_t sell_offers = 0;
  long long first_price = 0;
  p.travel(1, port);
  p.add("{send p}{T] ?}{send t}{]?}{send ;}{] ?}");
  // Must be queued before the haggle, because it reads the opening price from the prompt line
  // while the port's first offer is still standing.
  p.note([&](ScriptClient& c) { first_price = first_offer(c.line(), '+', 0); });
  p.client.haggle('+', 0.055, "]?");
  // Both haggles append to the same offers list. Its size at this moment separates the sale's
  // offers from those of the purchase that follows.
  p.note([&](ScriptClient& c) { sell_offers = c.offers.size(); });
  p.add("{send ;}{] ?}");
  p.client.haggle('-', 0.045, "p) :");
  p.run();
  const auto& offers = p.client.offers;
  ASSERT_GT(sell_offers, 1u) << "the port took the first offer";
  ASSERT_GT(offers.size(), sell_offers + 1);
  // The last offer of each part is the one the port accepted. If the sale took 3 offers and the
  // purchase 4, the prices agreed on are entries 2 and 6.
  const long long sold = std::stoll(offers[sell_offers - 1]);
  const long long bought = std::stoll(offers.back());
  EXPECT_GT(sold, first_price);
  EXPECT_LE(offers.size() - sell_offers, 8u);
  // The player starts with 20000 credits, and the two agreed deals are the only changes to that
  // sum.
  EXPECT_EQ(p.state().credits(), 20000 + sold - bought);
  EXPECT_EQ(p.state().cargo()[kFuelOre], 0);
  EXPECT_GT(p.state().cargo()[kEquipment], 0);
  int agreed = 0, prompts = 0;
  for (const std::string& l : p.client.history()) {
    agreed += starts_with(l, "Agreed! ");
    prompts += starts_with(l, "Your offer [");
  }
  EXPECT_EQ(agreed, 2);
  // Each offer sent has to match one price prompt. A surplus on either side would mean an offer
  // typed elsewhere or a prompt left unanswered.
  EXPECT_EQ(static_cast<std::size_t>(prompts), offers.size());
  EXPECT_FALSE(p.client.last_line_starting("How many holds of Fuel Ore do you want to sell [10]? ").empty());
  EXPECT_EQ(p.client.location(), kCommand);
}

TEST(Session, RobbingShowsTheJournalsEstimateAndGreedEndsInABust) {
  Play p;
  const int port = port_of_class(p, 4);
  ASSERT_GT(port, 0);
  const long long cash = p.u.at(port).port->credits;
  double estimate = 0;
  p.travel(1, port);
  p.add("{send d}{p) :}{send p}{T] ?}{send r}{use]}{send ;}{lp)}{send r}{uit)}");
  p.note([&](ScriptClient& c) {
    const std::string l = c.last_line_starting("The Trade Journals");
    const std::size_t creds = l.find("creds") + 1;  // counted from 1
    // Cuts out the amount, which starts at index 55 and ends before the blank in front of "creds".
    // If "creds" starts at index 62, `creds` is 63 and the length 6, so indexes 55 to 60 are taken
    // and the blank at 61 is left out.
    std::string v = l.substr(55, creds - 57);
    // The thousands separator has to go because stod stops at a comma and would read "12,345" as
    // 12. One comma is expected in the amount.
    v.erase(v.find(','), 1);
    // The journal names less than the port holds, so its figure is raised by a tenth. A shown
    // 100,000 stands for about 110,000, and the check below allows 2% either way.
    estimate = std::stod(v) * 1.1;
  });
  p.add("{send 1000;}{p) :}");
  // Asking for far more than the port can hold triggers the bust. The later visit takes just one
  // hold of Equipment and is caught all the same, because this port now knows the player.
  p.add("{send p}{T] ?}{send r}{use]}{send ;}{lp)}{send r}{uit)}{send 9999999;}{p) :}");
  p.add("{send p}{T] ?}{send r}{ause]}{send ;}{lp)}{send s}{uit) ?}{send 3}{]}{send 1;}{p) :}");
  p.run();
  EXPECT_NEAR(estimate, static_cast<double>(cash), cash * 0.02);
  // 20000 at the start plus the 1000 from the first robbery. The two failed attempts must add and
  // cost nothing.
  EXPECT_EQ(p.state().credits(), 21000);
  EXPECT_TRUE(p.state().busted(port));
  int busts = 0;
  for (const std::string& l : p.client.history()) busts += starts_with(l, "The port G");
  EXPECT_EQ(busts, 2) << "a port that caught the player once catches him again";
}

TEST(Session, StealingASmallLoadSucceeds) {
  Play p;
  const int port = p.find([](const Sector& s) {
    return s.port && s.port->port_class >= 1 && s.port->port_class <= 8 && s.port->quantity[kEquipment] >= 400;
  });
  ASSERT_GT(port, 0);
  p.travel(1, port);
  p.add("{send p}{T] ?}{send r}{ause]}{send ;}{lp)}{send s}{uit) ?}{send 3}{]}{send ;}{p) :}");
  p.run();
  // The quantity question was answered with Enter alone, which takes the offered default: the 40
  // empty holds beside the 10 of Fuel Ore the ship starts with.
  EXPECT_EQ(p.state().cargo()[kEquipment], 40);
  EXPECT_FALSE(p.state().busted(port));
}

// A target whose course from sector 1 passes a sector with a port and
// meets enemy mines on the way.
int eventful_target(const Play& p) {
  for (int t = 11; t <= p.u.size; ++t) {
    const auto path = p.u.course(1, t);
    bool port = false, mines = false;
    // path[0] is sector 1 itself, where the ship already is, so the scan starts with the first
    // sector entered.
    for (std::size_t i = 1; i < path.size(); ++i) {
      const Sector& s = p.u.at(path[i]);
      // Ports and traders count only in sectors before the last, since the stop question belongs
      // to sectors passed through. Mines also count at the destination, as the ship enters it too.
      if (i + 1 < path.size() && (s.port || !s.traders.empty())) port = true;
      if (s.armid.owner == Owner::kEnemy || s.limpet.owner == Owner::kEnemy) mines = true;
    }
    // More than three entries means at least two sectors between start and target. Without a
    // direct warp the game is bound to ask about the autopilot, which the callers' macros wait
    // for.
    if (port && mines && path.size() > 3 && !p.u.has_warp(1, t)) return t;
  }
  return 0;
}

TEST(Session, TheAutopilotAsksToStopAndAboutMinedSectors) {
  Play p;
  const int target = eventful_target(p);
  ASSERT_GT(target, 0);
  p.client.answer_stop_in = true;
  p.client.answer_mined = true;
  // The answer is "y" here, not the "e" of travel(), because express mode would skip the stop
  // questions that this test counts.
  p.add("{send " + sector_text(target) + "}{[Y]}{send y}{p) :}");
  p.run();
  EXPECT_EQ(p.state().sector(), target);
  const auto path = p.u.course(1, target);
  int stops = 0, mined = 0, warping = 0;
  for (const std::string& l : p.client.history()) {
    stops += starts_with(l, " Stop in this sector (Y,N,E,I,R,S,D,P,?) (?=Help) [N] ? ");
    mined += starts_with(l, " Mined Sector: Do you wish to Avoid this sector in the future? (Y/N) ");
    warping += starts_with(l, "Auto Warping to Sector ");
  }
  EXPECT_GT(stops, 0);
  EXPECT_GT(mined, 0);
  // The course includes the starting sector, so a path of five sectors makes four warps.
  EXPECT_EQ(warping, static_cast<int>(path.size()) - 1);
  EXPECT_TRUE(starts_with(p.client.last_line_starting("The shortest path ("), "The shortest path ("));
  EXPECT_FALSE(p.client.last_line_starting("Arrived at Destination.").empty());
}

TEST(Session, APortVisitFromTheStopQuestionReturnsToIt) {
  Play p;
  const int target = eventful_target(p);
  ASSERT_GT(target, 0);
  p.client.answer_mined = true;
  std::string after_port;
  // answer_stop_in is still off at this point, so the client leaves the first stop question to the
  // script, which waits for it and answers with "p".
  p.add("{send " + sector_text(target) + "}{[Y]}{send y}{N] ? }");
  p.add("{send p}{T] ?}{send q}{N]}");
  p.note([&](ScriptClient& c) {
    after_port = c.line();
    // Switched on only after the port visit: from here the client answers the remaining stop
    // questions itself, while the script just sends the "n" for the one now on screen.
    c.answer_stop_in = true;
  });
  p.add("{send n}{p) :}");
  p.run();
  EXPECT_TRUE(starts_with(after_port, "Stop in this sector")) << after_port;
  EXPECT_EQ(p.state().sector(), target);
}

TEST(Session, PlanetsTakeAndLeaveColonistsProductsAndFighters) {
  Play p;
  const Planet* planet = nullptr;
  int where = 0;
  for (int s = 11; s <= p.u.size && !planet; ++s) {
    for (const Planet& pl : p.u.at(s).planets) {
      // The planet needs enough Fuel Ore to fill the 40 empty holds and at least one fighter, or
      // the transfers below would have nothing to show.
      if (!planet && pl.owner == Owner::kPlayer && pl.stock[kFuelOre] >= 100 && pl.fighters > 0) {
        // Points into p.u and is read again after run() as the state before the visit, so nothing
        // may change that universe or its planet lists in between.
        planet = &pl;
        where = s;
      }
    }
  }
  ASSERT_NE(planet, nullptr);
  const std::string id = std::to_string(planet->id);
  std::string take_prompt, fuel_line, citadel_line;
  // Colonists from Terra, flown to the planet and put to work on Organics.
  p.add("{send l}{rt> ?}{send 1;}{ave)}{send t}{ds) ?}{send ;}{p) :}");
  p.travel(1, where);
  p.add("{send l}{rt> ?}{send " + id + ";}{[D]}{send s}{net?}{send n}{[L]}");
  p.add("{send l}{tion?}{send 2;}{rd) ?}{send ;}{D]}");
  // Fuel Ore from the planet; the product number comes with a blank first.
  p.add("{send t}{net?}{send n}{[T]}{send t}{nt ?}{send  1}{ds) ?}");
  // Queued between the question and its answer, so line() still shows the prompt with the number
  // of empty holds.
  p.note([&](ScriptClient& c) { take_prompt = c.line(); });
  p.add("{send ;}{[D]}");
  // The planet's fighters aboard.
  p.add("{send m}{net?}{send n}{Exit)}{send t;}{] ?}{send ;}{[D]}");
  p.add("{send d}{[D]}");
  p.note([&](ScriptClient& c) {
    const auto& h = c.history();
    // Starts at the lines of the display just requested. Landing also prints planet data, and
    // those older figures would be from before the transfers.
    for (std::size_t i = c.step_start(); i < h.size(); ++i) {
      if (starts_with(h[i], "Fuel Ore")) fuel_line = h[i];
      if (starts_with(h[i], "Fighters") && i + 2 < h.size()) citadel_line = h[i + 2];
    }
  });
  p.add("{send q}{p) :}");
  p.run();
  // The played universe has its own planet objects, so the planet is found again by its id.
  // Looking at the first and the last entry covers sectors with one or two planets.
  const Planet& after = p.state().universe().at(where).planets.front().id == planet->id
                            ? p.state().universe().at(where).planets.front()
                            : p.state().universe().at(where).planets.back();
  EXPECT_EQ(after.colonists[kOrganics], planet->colonists[kOrganics] + 40);
  EXPECT_EQ(take_prompt, "How many holds of Fuel Ore do you want to take ([40] empty holds) ? ");
  EXPECT_EQ(after.stock[kFuelOre], planet->stock[kFuelOre] - 40);
  // The 10 units aboard from the start plus the 40 taken. The colonists had to leave the holds
  // first, or there would have been no room.
  EXPECT_EQ(p.state().cargo()[kFuelOre], 50);
  EXPECT_EQ(after.fighters, 0);
  // The display: the planet's stock in columns 45-52, the citadel line two
  // lines below the fighters.
  std::string stock = cols(fuel_line, 45, 52);
  // The figure is padded with blanks on the left within its columns, while commas() is compared
  // without padding.
  stock.erase(0, stock.find_first_not_of(' '));
  EXPECT_EQ(stock, commas(after.stock[kFuelOre])) << fuel_line;
  const bool citadel_known = citadel_line.find("under") != std::string::npos ||
                             cols(citadel_line, 14, 18) == "level" || starts_with(citadel_line, "You have");
  EXPECT_TRUE(citadel_known) << citadel_line;
  EXPECT_FALSE(p.client.last_line_starting("Blasting off from").empty());
}

TEST(Session, TheTavernSellsTheUndergroundPasswordAndRudenessCostsAlignment) {
  Play p;
  std::string password;
  p.travel(1, p.u.stardock);
  p.add("{send p}{(?=Help) ? }");
  p.add("{send T}{?) ?}{send t}{>}{send Underground;}{it?\"}{send Y}{in?\"}{send Y}{ay?}{send Y}{>}");
  p.note([&](ScriptClient& c) {
    // Searches backwards so that the newest line with the word is used, in case it occurred
    // earlier in the session.
    for (auto it = c.history().rbegin(); it != c.history().rend(); ++it) {
      const auto at = it->find("today");
      if (at != std::string::npos) {
        // From the "t" of "today", ten characters cover `today is "`, and the closing quote is
        // dropped. In `today is "abc"` the word is at 0 and the size is 14, so 3 characters from
        // index 10 give abc.
        password = it->substr(at + 10, it->size() - at - 11);
        break;
      }
    }
  });
  p.add("{send ;}{?) ?}{send q}{lp)}{send u}{eply :}{send 77;}{ord?}{send y}{?\" >}");
  p.add("{send NewWord;}{(?)}{send ?}{(?)}");
  p.add("{send q}{lp)}{send t}{?) ?}");
  p.add("{send t}{>}{send shit;}{>}{send ;}{) ?}{send t}{>}{send shit;}{>}{send ;}{) ?}{send q}{p)}");
  p.run();
  EXPECT_EQ(p.state().credits(), 15000);
  EXPECT_FALSE(password.empty());
  // Rebuilds the full sentence around the extracted word, so a word cut too short or too long is
  // noticed here.
  EXPECT_NE(p.client.last_line_starting("He whispers: the password today is \"" + password + "\"").size(), 0u);
  EXPECT_EQ(p.state().alignment(), 98);
  EXPECT_EQ(p.client.location(), kStarDock);
}

TEST(Session, TheUndergroundDoorStaysShutWithoutThePassword) {
  Play p;
  p.travel(1, p.u.stardock);
  p.add("{send p}{(?=Help) ? }{send u}{eply :}{send guess;}{(?=Help) ? }");
  p.run();
  EXPECT_FALSE(p.client.last_line_starting("Wrong!").empty());
  EXPECT_EQ(p.client.location(), kStarDock);
}

TEST(Session, ComputerScreensInTheColumnsTheLogScannerReads) {
  Play p;
  std::map<char, std::vector<std::string>> screens;
  auto screen = [&](char key, const std::string& wait) {
    p.add(std::string("{send ") + key + "}{" + wait + "}");
    // `key` is copied because the note runs long after this call has returned. The other captures
    // refer to locals of the test, which are still alive during run().
    p.note([&, key](ScriptClient& c) {
      screens[key] = std::vector<std::string>(c.history().begin() + static_cast<std::ptrdiff_t>(c.step_start()),
                                              c.history().end());
    });
  };
  p.add("{send c}{p)?}");
  for (char k : std::string("VYXGKZ")) screen(k, "p)?");
  p.add("{send q}{p) :}");
  screen('I', "p) :");
  p.run();
  // Returns the index of the first matching line, or -1. The checks use it both to see that a line
  // exists and to compare the order of lines on the screen.
  auto find = [](const std::vector<std::string>& lines, const std::function<bool(const std::string&)>& f) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (f(lines[i])) return static_cast<int>(i);
    }
    return -1;
  };

  // Game statistics.
  const auto& v = screens['V'];
  const int title = find(v, [](const std::string& l) { return cols(l, 10, 22) == "Current Stats"; });
  ASSERT_GE(title, 0);
  const int cash = find(v, [](const std::string& l) { return cols(l, 16, 19) == "open"; });
  ASSERT_GT(cash, title + 1);
  const std::string& cash_line = v[static_cast<std::size_t>(cash)];
  EXPECT_EQ(cash_line.back(), '.');
  EXPECT_NE(cash_line.find("h of "), std::string::npos);
  const int planets = find(v, [](const std::string& l) { return l.size() > 9 && l.substr(l.size() - 9) == "Citadels."; });
  ASSERT_GT(planets, title);
  const std::string& pl = v[static_cast<std::size_t>(planets)];
  EXPECT_GT(int_value(pl.substr(0, pl.find("planets"))), 10);
  EXPECT_NE(pl.find('%'), std::string::npos);
  EXPECT_GT(find(v, [](const std::string& l) { return l.find("Fighters and ") != std::string::npos && l.ends_with("Universe."); }), title);

  // Planet scans: title columns, sectors in columns 3-6, "Total" in 52-56.
  for (const auto& [key, column] : {std::pair{'Y', 37}, std::pair{'X', 38}}) {
    const auto& s = screens[key];
    const int t = find(s, [column = column](const std::string& l) {
      return cols(l, static_cast<std::size_t>(column), static_cast<std::size_t>(column) + 10) == "Planet Scan";
    });
    ASSERT_GE(t, 0) << key;
    const int total = find(s, [](const std::string& l) { return cols(l, 52, 56) == "Total" || starts_with(l, "No P"); });
    ASSERT_GT(total, t) << key;
    int rows = 0;
    for (int i = t + 1; i < total; ++i) {
      const int sector = int_value(cols(s[static_cast<std::size_t>(i)], 2, 6));
      if (sector > 0) {
        // The number was read from columns 2 to 6. Requiring blanks in columns 1 and 2 proves that
        // it starts no earlier than column 3.
        EXPECT_EQ(cols(s[static_cast<std::size_t>(i)], 1, 2), "  ");
        ++rows;
      }
      EXPECT_NE(cols(s[static_cast<std::size_t>(i)], 1, 5), "-----");
    }
    EXPECT_GT(rows, 0) << key;
  }

  // Fighter scan: "Personal" or "Corp" under columns 28-31, the sector in
  // 3-6, the count ending in column 18, "Total" in 20-24.
  {
    const auto& g = screens['G'];
    ASSERT_GE(find(g, [](const std::string& l) { return cols(l, 10, 21) == "  Fighters  "; }), 0);
    int rows = 0;
    long long sum = 0;
    for (const std::string& l : g) {
      // The two owner words are aligned differently. "Corp" starts in column 28, but "Personal"
      // starts in column 26, so columns 28 to 31 show its third to sixth letters, "rson".
      if (cols(l, 28, 31) == "Corp" || cols(l, 28, 31) == "rson") {
        ++rows;
        EXPECT_GT(int_value(cols(l, 3, 6)), 0) << l;
        sum += int_value(cols(l, 10, 18));
      }
    }
    EXPECT_GT(rows, 0);
    const int total = find(g, [](const std::string& l) { return cols(l, 20, 24) == "Total"; });
    ASSERT_GE(total, 0);
    // The total line has to add up to the rows read above, which also shows that no fighter row
    // was overlooked by the owner test.
    EXPECT_EQ(int_value(cols(g[static_cast<std::size_t>(total)], 3, 18)), sum);
  }

  // Mine scans: Armid then Limpet, owners in columns 25-28 or 28-31.
  {
    const auto& k = screens['K'];
    const int armid = find(k, [](const std::string& l) { return cols(l, 18, 27) == "Mine  Scan"; });
    const int limpet = find(k, [](const std::string& l) { return cols(l, 17, 28) == "Limpet  Scan"; });
    ASSERT_GE(armid, 0);
    ASSERT_GT(limpet, armid);
    // find() yields the first match, so this is the end of the Armid part. The checks after it
    // require that it lies between the two headings.
    const int armid_end = find(k, [](const std::string& l) { return cols(l, 20, 24) == "Total" || starts_with(l, "No m"); });
    EXPECT_GT(armid_end, armid);
    EXPECT_LT(armid_end, limpet);
    int rows = 0;
    for (const std::string& l : k) {
      if (cols(l, 25, 28) == "Corp" || cols(l, 28, 31) == "rson") {
        ++rows;
        EXPECT_GT(int_value(cols(l, 3, 6)), 0) << l;
        EXPECT_GT(int_value(cols(l, 16, 18)), 0) << l;
      }
    }
    EXPECT_GT(rows, 0);
  }

  // Fleet: the heading, a line of dashes, then ships by number and sector.
  {
    const auto& z = screens['Z'];
    const int head = find(z, [](const std::string& l) { return starts_with(l, "<Active Ship Scan>"); });
    const int dashes = find(z, [](const std::string& l) { return starts_with(l, "----"); });
    ASSERT_GE(head, 0);
    ASSERT_GT(dashes, head);
    // Rows run until the first empty line, and `n` counts along from 1, so the ship numbers must
    // be consecutive.
    for (int i = dashes + 1, n = 1; i < static_cast<int>(z.size()) && !z[static_cast<std::size_t>(i)].empty(); ++i, ++n) {
      const std::string& l = z[static_cast<std::size_t>(i)];
      EXPECT_EQ(int_value(cols(l, 1, 4)), n) << l;
      EXPECT_GT(int_value(cols(l, 6, 9)), 0) << l;
      EXPECT_NE(cols(l, 37, 44), "        ") << l;
    }
  }

  // Ship information: "<Info>", one line skipped, then the lines up to an
  // empty one.
  {
    const auto& i = screens['I'];
    const int head = find(i, [](const std::string& l) { return starts_with(l, "<Info>"); });
    ASSERT_GE(head, 0);
    ASSERT_LT(head + 3, static_cast<int>(i.size()));
    EXPECT_TRUE(i[static_cast<std::size_t>(head) + 1].empty());
    EXPECT_TRUE(starts_with(i[static_cast<std::size_t>(head) + 2], "Trader Name"));
  }
}

TEST(Session, CommerceReportsAndFighterReportsInTheColumnsOfTheTraderLog) {
  Play p;
  // One port for each kind of docking-log line.
  std::vector<int> ports;
  for (int kind = 0; kind < 4; ++kind) {
    const int s = p.find([kind](const Sector& sec) {
      if (!sec.port || sec.port->port_class < 1 || sec.port->port_class > 8 || sec.port->docking != kind) return false;
      // The hours of kind 1 must not be zero, because the check on the third line of its report
      // looks for " hours and ".
      return kind != 1 || sec.port->docked_hours > 0;
    });
    ASSERT_GT(s, 0) << kind;
    ports.push_back(s);
  }
  int from = 1;
  for (int s : ports) {
    // Each trip starts where the previous one ended; travel() needs the right origin to know
    // whether the autopilot question will come.
    p.travel(from, s);
    p.add("{send p}{T] ?}{send q}{p) :}");
    from = s;
  }
  p.run();
  const auto& h = p.client.history();
  std::vector<std::string> third;
  int reports = 0;
  for (std::size_t i = 0; i + 3 < h.size(); ++i) {
    if (starts_with(h[i], "Commerce")) {
      // find() counts from 0 and cols() from 1, so with the colon at index 20 the range is columns
      // 22 to 30: the blank right after the colon and the eight characters of the date.
      EXPECT_EQ(cols(h[i], h[i].find(':') + 2, h[i].find(':') + 10), " 03/14/38") << h[i];
      // The last 11 characters have the form HH:MM:SS AM, which puts the colons at 2 and 5.
      const std::string time = h[i].substr(h[i].size() - 11);
      EXPECT_EQ(time[2], ':');
      EXPECT_EQ(time[5], ':');
      EXPECT_TRUE(time.ends_with(" AM") || time.ends_with(" PM")) << time;
      third.push_back(h[i + 3]);
    }
    if (starts_with(h[i], "Received from Deployed")) {
      ++reports;
      EXPECT_EQ(cols(h[i], 36, 46).substr(8), " AM") << h[i];
      EXPECT_EQ(cols(h[i], 52, 59), "03/14/38") << h[i];
      const std::string& next = h[i + 1];
      ASSERT_NE(next.find("'s"), std::string::npos) << next;
      const int sector = int_value(next.substr(16, next.find(':') - 16));
      EXPECT_EQ(p.u.at(sector).fighters.owner, Owner::kPlayer) << next;
      // The name lies between ": " and "'s". With the colon at index 19 and "'s" at 25, it starts
      // at 21 and has 25 - 19 - 2 = 4 characters.
      const std::string name = next.substr(next.find(':') + 2, next.find("'s") - next.find(':') - 2);
      EXPECT_FALSE(name.empty());
    }
  }
  // One report for each port visit. As the ports were visited in order of their kind, third[k]
  // belongs to docking kind k.
  ASSERT_EQ(third.size(), 4u);
  EXPECT_TRUE(starts_with(third[0], "No current")) << third[0];
  EXPECT_NE(third[1].find(" docked "), std::string::npos);
  EXPECT_NE(third[1].find(" hours and "), std::string::npos) << third[1];
  EXPECT_TRUE(third[2].ends_with(" minutes ago.")) << third[2];
  EXPECT_NE(third[3].find(" day(s) ago."), std::string::npos) << third[3];
  EXPECT_GT(reports, 0);
}

TEST(Session, ProbeDisplaysHaveTheProbeLineTwoAboveTheSectorLine) {
  Play p;
  // The test accepts any sector, so find() returns 11 and the probe goes to sector 411, far enough
  // to pass other sectors on its way.
  const int target = p.find([](const Sector&) { return true; }) + 400;
  p.add("{send e}{probe : }{send " + std::to_string(target) + ";}{p) :}");
  p.run();
  const auto& h = p.client.history();
  int probed = 0;
  for (std::size_t i = 2; i < h.size(); ++i) {
    if (starts_with(h[i], "Sector  :") && starts_with(h[i - 2], "Probe")) ++probed;
  }
  EXPECT_GT(probed, 0);
  EXPECT_EQ(p.state().sector(), 1);
}

TEST(Session, WeaponsAndCombatTexts) {
  Play p;
  const int mined = p.u.at(1).warps.back();  // enemy mines next to sector 1
  ASSERT_EQ(p.u.at(mined).armid.owner, Owner::kEnemy);
  const int trader = p.find([](const Sector& s) { return !s.traders.empty() && !s.traders[0].alien; });
  ASSERT_GT(trader, 0);
  const std::string m = std::to_string(mined);
  p.add("{send c}{p)?}{send w}{one ?}{send Y}{uit)}{send " + m + ";}{p)?}{send q}{p) :}");
  // The second half flies into the sector by its direct warp and waits for nothing but the command
  // prompt. That relies on the disruptor, sent first, having removed the Armid mines.
  p.add("{send c}{p)?}{send p}{one ?}{send y}{t)}{send " + m + ";}{p)?}{send q}{p) :}{send " + sector_text(mined) + "}{p) :}");
  p.travel(mined, trader);
  p.add("{send a}{[N] ? }{send y}{max) ? }{send 10;}{p) :}");
  p.run();
  EXPECT_FALSE(p.client.last_line_starting("Disruptor launched into sector " + m).empty());
  EXPECT_EQ(p.state().universe().at(mined).armid.count, 0);
  EXPECT_FALSE(p.client.last_line_starting("Photon Missile launched").empty());
  EXPECT_FALSE(p.client.last_line_starting("You lost ").empty());
  EXPECT_EQ(p.state().sector(), trader);
}

TEST(Session, BurstsAndBrokenEscapesStillEndAtThePrompt) {
  SessionOptions o;
  o.burst = 20000;
  o.broken_escapes = true;
  Play p(1, o);
  p.add("{send d}{p) :}");
  p.run();
  EXPECT_EQ(p.client.line(), "Command [TL=00:00:00]:[1] (?=Help) : ");
  EXPECT_GT(p.client.raw().size(), 20000u);
  // The raw stream has to contain an escape sequence with 70 digits and yet the prompt line above
  // must come out whole, so both options are known to have taken effect.
  EXPECT_NE(p.client.raw().find(std::string("\x1b[") + std::string(70, '1')), std::string::npos);
}

TEST(Session, PlainTextWhenColoursAreOff) {
  SessionOptions o;
  o.colour = false;
  Play p(1, o);
  p.add("{send d}{p) :}{send c}{p)?}{send v}{p)?}{send q}{p) :}{send i}{p) :}");
  p.run();
  // Searches everything received, after a script that passes through the sector display, the
  // computer, its statistics and the ship information.
  EXPECT_EQ(p.client.raw().find('\x1b'), std::string::npos);
  EXPECT_EQ(p.client.line(), "Command [TL=00:00:00]:[1] (?=Help) : ");
}

TEST(Session, TransWarpAndNoScannerChangeTheQuestions) {
  SessionOptions o;
  o.transwarp = true;
  o.scanner = false;
  Play p(1, o);
  const int far = eventful_target(p);
  const int home = p.find([](const Sector& s) { return s.planets.size() == 1; });
  ASSERT_GT(far, 0);
  ASSERT_GT(home, 0);
  // With TransWarp the game asks about the drive before it offers the autopilot. "y" here jumps
  // straight to the target; "n" in the next trip leads back to the usual [Y] question.
  p.add("{send " + sector_text(far) + "}{ve?}{send y}{age?}{send y}{p) :}");
  p.client.answer_mined = true;
  p.add("{send " + sector_text(home) + "}{ve?}{send n}{[Y]}{send e}{p) :}");
  // Without a scanner and with a single planet in the sector, "l" lands at once. The tests with a
  // scanner have to pick a planet number first.
  p.add("{send l}{[D]}{send q}{p) :}");
  p.run();
  EXPECT_EQ(p.state().sector(), home);
  EXPECT_FALSE(p.client.last_line_starting("TransWarp Locked!").empty());
  EXPECT_FALSE(p.client.last_line_starting("Planet #").empty());
}

}  // namespace
}  // namespace orv::practice::test
