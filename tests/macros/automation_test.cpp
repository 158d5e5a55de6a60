// The built-in automations' dispatch, their shared operations and the port
// automations, played against a scripted game.
#include "macros/automation.h"

#include <gtest/gtest.h>

#include <functional>

#include "scripted_game.h"

namespace orv::test {
namespace {

using macros::Automation;
using macros::AutomationEnd;
using macros::HaggleSign;
using status::GameLocation;
using Strings = std::vector<std::string>;

// Mode of a run that answers a price with an offer. The tests read it back from the runs the
// scripted game records, where a plain run has mode 0.
constexpr int kHaggle = macros::AutomationHost::kModeHaggle;
// Used while Single Port Trading still sells: the game may come back with the next product's
// question instead of another price, and the run has to hand control back there.
constexpr int kUntilQuestion = macros::AutomationHost::kModeHaggleUntilQuestion;

// The main command prompt as the tests' game prints it (ends with %0's "p) :").
const std::string kPrompt = "Command [TL=00:00:00]:[45] (?=Help) :";

// A port report line naming its credits where the port's "Trade Journals"
// line has them: from column 56, one blank before "creds".
std::string journal(std::string_view credits) {
  // This text has 43 characters, so the resize adds 12 blanks and the number starts at index 55,
  // which is column 56. A text longer than 55 characters would be cut there.
  std::string line = "The Trade Journals estimate this port holds";
  line.resize(55, ' ');
  return line + std::string(credits) + " creds.";
}

// Builds a key as the dispatcher gets it: two characters, a NUL and then the scan code.
std::string key_of(int scan) {
  // The braces pick the list constructor, which keeps the NUL as a character. With parentheses
  // this would mean "zero copies of the second character" and give an empty string.
  return std::string{'\0', static_cast<char>(scan)};
}

// Runs one automation with a memory of its own, so port scripts stored by an earlier run cannot
// reach this one. Tests that look at the stored scripts, or fill them beforehand, call
// run_automation themselves.
AutomationEnd start(ScriptedGame& g, Automation which) {
  macros::AutomationMemory memory;
  return macros::run_automation(g, memory, which);
}

TEST(AutomationShared, SectorTextsGetAnEnterBelow600) {
  // The semicolon is the macro language's Enter and arrives in the sent text as \r. Leading blanks
  // are dropped, and 599 and 600 pin the limit from both sides.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"123", "123;"}, {"  45", "45;"}, {"750", "750"},
               {"599", "599;"}, {"600", "600"},  {"   7", "7;"}};
  for (const auto& c : cases) EXPECT_EQ(macros::sector_text(c.in), c.out) << c.in;
}

TEST(AutomationShared, HistoryIsSearchedFromTheNewestLineNumberedAsAFullHistory) {
  const std::deque<std::string> history = {"Planet A", "Fighters 10", "the port sells", "Planet B"};
  using macros::HistoryMatch;
  const auto newest_planet = macros::find_in_history(history, "Planet", HistoryMatch::kBeginsWith);
  EXPECT_EQ(newest_planet.line, 100);
  EXPECT_EQ(macros::find_in_history(history, "Fighters", HistoryMatch::kBeginsWith).line, 98);
  const auto sells = macros::find_in_history(history, "sells", HistoryMatch::kContains);
  EXPECT_EQ(sells.line, 99);
  // Positions count from 1: "the port " takes nine characters, so "sells" begins at 10.
  EXPECT_EQ(sells.position, 10);
  EXPECT_EQ(macros::find_in_history(history, "sells", HistoryMatch::kBeginsWith).line, 0);
  EXPECT_EQ(macros::history_line(history, 97), "Planet A");
  // One below the oldest line and one above the newest: numbers outside the history give an empty
  // text, not an error.
  EXPECT_EQ(macros::history_line(history, 96), "");
  EXPECT_EQ(macros::history_line(history, 101), "");
}

TEST(AutomationShared, PortCreditEstimateReadsTheJournalColumnsAndAddsATenth) {
  // 1500 and a tenth make 1650. In the next case reading stops at the second comma, so the number
  // is 12345, and with a tenth 13579.5.
  EXPECT_FLOAT_EQ(macros::port_credit_estimate({journal("1,500")}), 1650.0f);
  // Only the first comma goes, as in the game's prices: the rest stops the number.
  EXPECT_FLOAT_EQ(macros::port_credit_estimate({journal("12,345,678")}), 13579.5f);
  // The newest journal line counts.
  EXPECT_FLOAT_EQ(macros::port_credit_estimate({journal("9,000"), "x", journal("100")}), 110.0f);
  // Without a number at the expected column the estimate is 0. The second text does name the
  // journals and an amount, but with 25 characters it ends long before column 56; an empty history
  // counts the same way.
  EXPECT_EQ(macros::port_credit_estimate({"no journals here"}), 0.0f);
  EXPECT_EQ(macros::port_credit_estimate({"Trade Journals: 500 creds"}), 0.0f);
  EXPECT_EQ(macros::port_credit_estimate({}), 0.0f);
}

TEST(AutomationDispatch, KeysStartTheirAutomationOnlyAtTheirPlace) {
  // Each row pairs a key's scan code with its automation, one place where that automation must
  // refuse to start, and the message the player then gets.
  const struct {
    int scan;
    Automation which;
    GameLocation wrong;
    std::string_view message;
  } cases[] = {
      {20, Automation::kPairedPortTrading, GameLocation::kStarDock, macros::kNeedPort},
      {25, Automation::kSinglePortTrading, GameLocation::kPlanet, macros::kNeedPort},
      {32, Automation::kCreditDrainer, GameLocation::kComputer, macros::kNeedPort},
      {31, Automation::kStealEquipment, GameLocation::kUnknown, macros::kNeedPort},
      {46, Automation::kSellStealMove, GameLocation::kCitadel, macros::kNeedPort},
      {37, Automation::kColonizePlanet, GameLocation::kPlanet, macros::kNeedPlanet},
      {24, Automation::kPlanetTrader, GameLocation::kPlanet, macros::kNeedPlanet},
      {50, Automation::kMaintainPlanet, GameLocation::kStarDock, macros::kNeedPlanet},
      {38, Automation::kLaunchDisruptors, GameLocation::kComputer, macros::kNeedCommand},
      {33, Automation::kFirePhoton, GameLocation::kStarDock, macros::kNeedCommand},
      {22, Automation::kUnderground, GameLocation::kCommand, macros::kNeedStarDock},
      {30, Automation::kLowerAlignment, GameLocation::kTavern, macros::kNeedStarDock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scan);
    const auto row = macros::automation_for_key(key_of(c.scan));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->automation, c.which);
    // A new game for each row, since the check below expects exactly one message.
    ScriptedGame g;
    g.at = c.wrong;
    macros::AutomationMemory memory;
    // True says that the key belongs to an automation, even though the place is wrong and nothing
    // is run or drawn. The last check of this test shows the other answer, false for a key without
    // an automation.
    EXPECT_TRUE(macros::start_automation(g, memory, key_of(c.scan)));
    EXPECT_EQ(g.messages, Strings{std::string(c.message)});
    EXPECT_TRUE(g.runs.empty());
    EXPECT_TRUE(g.drawn.empty());
  }
  EXPECT_FALSE(macros::automation_for_key(key_of(48)));  // Alt-B: a user macro's key
  // A plain letter lacks the leading NUL, so typing T is not the same as Alt-T.
  EXPECT_FALSE(macros::automation_for_key("T"));
  ScriptedGame g;
  macros::AutomationMemory memory;
  EXPECT_FALSE(macros::start_automation(g, memory, key_of(16)));
}

TEST(AutomationDispatch, MaintainPlanetAlsoStartsAtAPlanetPrompt) {
  ScriptedGame g;
  g.at = GameLocation::kPlanet;
  // The planet prompt is refused for the other two planet automations in the table above. Here the
  // end is kNoPlanet, with its own message instead of the kNeedPlanet refusal.
  EXPECT_EQ(start(g, Automation::kMaintainPlanet), AutomationEnd::kNoPlanet);
  EXPECT_EQ(g.messages, Strings{std::string(macros::kNoPlanetMessage)});
}

// Two ports, 45 (Class 2) and 123 (Class 4), traded as Equip/Org: the type
// key "x" counts as type 1; sector answers out of range are asked again.
TEST(PairedPortTrading, TradesBothWaysAndPlaysTheFirstTwoCyclesScriptsInTurn) {
  ScriptedGame g;
  g.keys = {"x"};
  g.fields = {"0", "", "1001", "123"};
  // Variable 18 holds the sector, padded with blanks, and variable 19 the port's class. The game's
  // reply to the move sets them, so the next cycle sees the new port.
  const std::vector<std::pair<int, std::string>> at_123 = {{18, " 123"}, {19, "Class 4"}};
  // Back at 45 the class is reported differently: cycle 3 still plays cycle 1's script.
  const std::vector<std::pair<int, std::string>> at_45 = {{18, "  45"}, {19, "Class 5"}};
  // One entry per run, in order: the lines added to the history, the current line the run ends on,
  // whether Escape was pressed, whether the run stopped at a question, and the variables to set.
  g.replies = {
      {{}, "Your offer [1,000] ?"},
      {{}, "Your offer [500] ?"},
      {{}, kPrompt},
      {{"Sector  : 123"}, kPrompt, false, false, at_123},
      {{}, "Your offer [2,000] ?"},
      {{}, "Your offer [800] ?"},
      {{}, kPrompt},
      {{"Sector  : 45"}, kPrompt, false, false, at_45},
      {{}, "Your offer [1,000] ?"},
      {{}, "", true},
  };
  macros::AutomationMemory memory;
  EXPECT_EQ(macros::run_automation(g, memory, Automation::kPairedPortTrading),
            AutomationEnd::kEscape);

  // In these scripts {send x} types x and a bare {x} waits for that text. This run docks, opens
  // the trade and takes the offered quantity with Enter, which leaves the game asking for a price.
  const std::string trade = "{send p}{T] ?}{send t}{]?}{send ;}{] ?}";
  // Variable 17 is the offer. After the deal the next product is taken at once with its default
  // quantity; the script below first declines one product with 0.
  const std::string first = "{send %17;}{]?}{send ;}{] ?}";
  const std::string second = "{send %17;}{]?}{send 0;}{]?}{send ;}{] ?}";
  const std::string buy = "{send %17;}{%0}";
  // Variable 13 is the destination as sector_text gives it, with its own Enter where one is
  // needed, so no semicolon follows here.
  const std::string move = "{send %13}{%0}";
  EXPECT_EQ(g.macros_run(),
            (Strings{trade, first, buy, move, trade, second, buy, move, trade, first}));
  // An empty queue proves that the three bad sector answers were read and refused before 123 was
  // taken.
  EXPECT_TRUE(g.fields.empty());
  EXPECT_EQ(memory.port_scripts[0], first);
  EXPECT_EQ(memory.port_scripts[1], second);

  // Indexes into the runs: a cycle has four (open, sell, buy, move), so the second cycle sells in
  // run 5 and buys in run 6.
  const std::vector<std::pair<int, HaggleSign>> haggles = {
      {1, HaggleSign::sell}, {2, HaggleSign::buy}, {5, HaggleSign::sell}, {6, HaggleSign::buy}};
  for (const auto& [run, sign] : haggles) {
    EXPECT_EQ(g.runs[run].mode, kHaggle) << run;
    EXPECT_EQ(g.runs[run].sign, sign) << run;
  }
  EXPECT_EQ(g.runs[0].mode, 0);
  EXPECT_EQ(g.runs[3].mode, 0);
  // Selling 5.5 % above the game's price, buying 4.5 % below.
  EXPECT_EQ(g.runs[1].sent, "1055\r\r");
  // 500 less 4.5 % is 477.5; the fraction is dropped.
  EXPECT_EQ(g.runs[2].sent, "477\r");
  EXPECT_EQ(g.runs[3].sent, "123\r");
  // The offer, then 0 to decline a product, then Enter for the default quantity of the one after
  // it.
  EXPECT_EQ(g.runs[5].sent, "2110\r0\r\r");
  EXPECT_EQ(g.runs[6].sent, "764\r");
  EXPECT_EQ(g.runs[7].sent, "45\r");
  EXPECT_TRUE(g.messages.empty());
}

TEST(PairedPortTrading, EscapeDuringThePurchaseDoesNotMoveTheShip) {
  ScriptedGame g;
  g.keys = {"1"};
  g.fields = {"123"};
  g.replies = {{{}, "Your offer [1,000] ?"}, {{}, "Your offer [500] ?"}, {{}, "", true}};
  EXPECT_EQ(start(g, Automation::kPairedPortTrading), AutomationEnd::kEscape);
  EXPECT_EQ(g.runs.size(), 3u);
  // Neither offer, 1055 or 477, contains "123", so finding that text could only mean that the ship
  // was moved.
  EXPECT_EQ(g.all_sent().find("123"), std::string::npos);
}

TEST(PairedPortTrading, ASectorOf600AndAboveGoesWithoutEnter) {
  ScriptedGame g;
  g.keys = {"3"};
  g.fields = {"750"};
  g.replies = {
      {{}, "Your offer [1,000] ?"}, {{}, "Your offer [500] ?"}, {{}, kPrompt}, {{}, kPrompt}};
  // The end is not checked: the replies stop after the first move, and that move is what this test
  // is about.
  start(g, Automation::kPairedPortTrading);
  // An assert, because the next line reads the fourth run and would go past the end if there were
  // fewer.
  ASSERT_GE(g.runs.size(), 4u);
  EXPECT_EQ(g.runs[3].sent, "750");
  // Variable 12 keeps the way home. The start sector 45 is below 600, so unlike 750 it carries an
  // Enter.
  EXPECT_EQ(g.variables().get(12), "45;");
}

TEST(PairedPortTrading, ALineWithoutAPriceStopsBeforeAnyOffer) {
  ScriptedGame g;
  g.keys = {"1"};
  g.fields = {"123"};
  // The line ends in "] ?", which satisfies the wait, but holds no number to bargain from. The
  // automation must notice this itself, before a second run sends anything.
  g.replies = {{{}, "You don't have anything they want] ?"}};
  EXPECT_EQ(start(g, Automation::kPairedPortTrading), AutomationEnd::kNoPrice);
  EXPECT_EQ(g.runs.size(), 1u);
  EXPECT_EQ(g.messages, Strings{std::string(macros::kNoPriceMessage)});
}

TEST(SinglePortTrading, SellsThenSkipsAndBuys) {
  ScriptedGame g;
  // The class decides how many products are declined before the purchase: one for Class 5 here,
  // none for Class 2 and two for Class 7 in the next test.
  g.variables().set(19, "Class 5");
  g.set_current(kPrompt);
  g.replies = {
      {{}, "How many holds of Fuel Ore do you want to sell [20]?"},
      {{}, "Your offer [1,000] ?"},
      {{}, "How many holds of Organics do you want to buy [20]?"},
      {{}, "Your offer [500] ?"},
      {{}, kPrompt},
  };
  EXPECT_EQ(start(g, Automation::kSinglePortTrading), AutomationEnd::kFinished);
  EXPECT_EQ(g.macros_run(),
            (Strings{"{send p}{T] ?}{send t}{]?}", "{send ;}{] ?}", "{send %17;}{]?}",
                     "{send 0;}{]?}{send ;}{] ?}", "{send %17;}{%0}"}));
  // This run only confirms the quantity to sell; the offer follows in run 2. The game's next
  // question says "buy", which ends the selling, so run 3 is a plain run and run 4 haggles as a
  // buyer.
  EXPECT_EQ(g.runs[1].mode, kUntilQuestion);
  EXPECT_EQ(g.runs[2].mode, kUntilQuestion);
  EXPECT_EQ(g.runs[2].sign, HaggleSign::sell);
  EXPECT_EQ(g.runs[2].sent, "1055\r");
  EXPECT_EQ(g.runs[3].mode, 0);
  EXPECT_EQ(g.runs[4].mode, kHaggle);
  EXPECT_EQ(g.runs[4].sign, HaggleSign::buy);
  EXPECT_EQ(g.runs[4].sent, "477\r");
}

TEST(SinglePortTrading, StoppedInASectorEndsAtTheStopQuestion) {
  const struct {
    const char* port_class;
    const char* skip;
  } cases[] = {{"Class 2", ""}, {"Class 7", "{send 0;}{]?}{send 0;}{]?}"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port_class);
    ScriptedGame g;
    g.variables().set(19, c.port_class);
    // The line showing at the start decides what the last run waits for. Stopped on the way
    // through a sector, the game returns to this question and not to the command prompt, so a wait
    // for %0 would not end.
    g.set_current("Stop in this sector (Y,N,E,I,R,S,D,P,?) (?=Help) [N] ? ");
    g.replies = {
        {{}, "How many holds of Equipment do you want to buy [10]?"},
        {{}, "Your offer [500] ?"},
        {{}, "Stop in this sector (Y,N,E,I,R,S,D,P,?) (?=Help) [N]"},
    };
    EXPECT_EQ(start(g, Automation::kSinglePortTrading), AutomationEnd::kFinished);
    EXPECT_EQ(g.macros_run(), (Strings{"{send p}{T] ?}{send t}{]?}",
                                       std::string(c.skip) + "{send ;}{] ?}", "{send %17;}{N]}"}));
  }
}

TEST(SinglePortTrading, AQuestionDuringTheSaleIsNotAnsweredWithAnOffer) {
  ScriptedGame g;
  g.replies = {
      {{}, "How many holds of Fuel Ore do you want to sell [20]?"},
      {{}, "You have no room. Leave anyway (Y/N)? ", false, true},
  };
  // The stop at a foreign question counts as a normal end: there is no third run, so no number is
  // typed into a yes or no question, and the mark for the stop is taken down again.
  EXPECT_EQ(start(g, Automation::kSinglePortTrading), AutomationEnd::kFinished);
  EXPECT_EQ(g.macros_run(), (Strings{"{send p}{T] ?}{send t}{]?}", "{send ;}{] ?}"}));
  EXPECT_FALSE(g.stopped_at_question());
}

TEST(SinglePortTrading, AGameThatKeepsAskingToSellIsLeftAfterThreeProducts) {
  ScriptedGame g;
  g.replies.push_back({{}, "How many holds of Fuel Ore do you want to sell [20]?"});
  for (int i = 0; i < 3; ++i) {
    g.replies.push_back({{}, "Your offer [1,000] ?"});
    g.replies.push_back({{}, "How many holds of Fuel Ore do you want to sell [20]?"});
  }
  EXPECT_EQ(start(g, Automation::kSinglePortTrading), AutomationEnd::kTooManyRounds);
  // One run to open the trade, then two for each of three products: the quantity and the offer.
  // The limit is what ends the loop, as this game would go on asking.
  EXPECT_EQ(g.runs.size(), 7u);
  EXPECT_EQ(g.messages, Strings{std::string(macros::kTooManyRoundsMessage)});
}

TEST(CreditDrainer, AnEstimateBelow2000SendsZeroAndStops) {
  ScriptedGame g;
  // 1,364 and a tenth make about 1,500, below the limit of 2,000. The question for the amount is
  // already open by then, so it is answered with 0 to get back to the prompt, and the player is
  // not asked.
  g.replies = {{{}, kPrompt},
               {{journal("1,364")}, "(R)ob credits, (S)teal product or (Q)uit)"},
               {{}, kPrompt}};
  EXPECT_EQ(start(g, Automation::kCreditDrainer), AutomationEnd::kFinished);
  EXPECT_EQ(g.macros_run(),
            (Strings{"{send d}{%0}", "{send p}{T] ?}{send r}{use]}{send ;}{lp)}{send r}{uit)}",
                     "{send 0;}{%0}"}));
  EXPECT_EQ(g.runs[2].sent, "0\r");
  EXPECT_TRUE(g.asked.empty());
}

TEST(CreditDrainer, RobsTheAskedAmountThenWhatTheNewEstimateLeaves) {
  ScriptedGame g;
  // Stands for what the player types when a run meets a variable that is not set yet, here
  // variable 10.
  g.typed_values = {"3000"};
  const std::string rob = "{send p}{T] ?}{send r}{use]}{send ;}{lp)}{send r}{uit)}";
  // The first estimate is 5,500 and covers the 3,000 asked for. The second is 2,200: less than
  // 3,000 but not below 2,000, so 2,200 is robbed and the automation then stops.
  g.replies = {{{}, kPrompt},
               {{journal("5,000")}, "or (Q)uit)"},
               {{}, kPrompt},
               {{journal("2,000")}, "or (Q)uit)"},
               {{}, kPrompt}};
  EXPECT_EQ(start(g, Automation::kCreditDrainer), AutomationEnd::kFinished);
  EXPECT_EQ(g.macros_run(),
            (Strings{"{send d}{%0}", rob, "{send %10}{%0}", rob, "{send %10}{%0}"}));
  // The amount is asked once; for the second robbery the automation writes variable 10 itself.
  EXPECT_EQ(g.asked, std::vector<int>{10});
  EXPECT_EQ(g.runs[2].sent, "3000\r");
  EXPECT_EQ(g.runs[4].sent, "2200\r");
  EXPECT_EQ(g.variables().get(10), "2200;");
}

TEST(CreditDrainer, ABustedPortStopsIt) {
  ScriptedGame g;
  g.busted = {45};
  g.typed_values = {"3000"};
  // The estimate of 9,900 leaves plenty after 3,000, so only the bust can be the reason for
  // stopping after the third run.
  g.replies = {{{}, kPrompt}, {{journal("9,000")}, "or (Q)uit)"}, {{}, kPrompt}};
  EXPECT_EQ(start(g, Automation::kCreditDrainer), AutomationEnd::kBusted);
  EXPECT_EQ(g.runs.size(), 3u);
  EXPECT_EQ(g.messages, Strings{std::string(macros::kBustedMessage)});
}

TEST(StealEquipment, AsksTheAmountOnceInOneMacro) {
  const struct {
    const char* current;
    const char* end;
  } cases[] = {{"Command [TL=00:00:00]:[45] (?=Help) :", "{%0}"},
               {"Stop in this sector (Y,N,E,I,R,S,D,P,?) (?=Help) [N] ? ", "{N]}"}};
  for (const auto& c : cases) {
    ScriptedGame g;
    g.set_current(c.current);
    // A value left from earlier use. It must be cleared before the run, or 99 would be stolen
    // without asking; the check on g.asked catches that.
    g.variables().set(12, "99;");
    g.typed_values = {"25"};
    g.replies = {{{}, "done"}};
    // The reply has to end with the text this case waits for, and the second character of the
    // expected wait tells which one that is.
    g.replies.front().current = std::string("ok ") + (c.end[1] == 'N' ? "N]" : "p) :");
    EXPECT_EQ(start(g, Automation::kStealEquipment), AutomationEnd::kFinished);
    EXPECT_EQ(g.macros_run(), Strings{"{send d}{%0}{send p}{T] ?}{send r}{ause]}{send ;}{lp)}"
                                      "{send s}{uit) ?}{send 3}{]}{send %12;}" +
                                      std::string(c.end)});
    EXPECT_EQ(g.asked, std::vector<int>{12});
    // Display, port, rob or steal menu, Enter, steal, product 3, then the amount 25 with its
    // Enter.
    EXPECT_EQ(g.runs[0].sent, "dpr\rs325\r");
  }
}

TEST(SellStealMove, ZeroOrNothingEndsAtOnce) {
  for (const char* answer : {"0", ""}) {
    ScriptedGame g;
    g.fields = {answer};
    EXPECT_EQ(start(g, Automation::kSellStealMove), AutomationEnd::kNothingAsked);
    EXPECT_TRUE(g.runs.empty());
  }
}

TEST(SellStealMove, SellsStealsMovesAndStopsAtAClassWithoutASale) {
  ScriptedGame g;
  // 1001 is out of range and is asked again, as in Paired Port Trading; 123 is then used.
  g.fields = {"1001", "123"};
  g.replies = {{{}, "Your offer [1,000] ?"},
               {{}, kPrompt},
               {{}, kPrompt},
               {{"Sector  : 123"}, kPrompt, false, false, {{18, " 123"}, {19, "Class 7"}}}};
  macros::AutomationMemory memory;
  // Scripts left by an earlier automation must be replaced, not played: the check on
  // port_scripts[0] expects the script for the starting port.
  memory.port_scripts = {"stale", "stale"};
  EXPECT_EQ(macros::run_automation(g, memory, Automation::kSellStealMove),
            AutomationEnd::kNoSellScript);
  EXPECT_EQ(
      g.macros_run(),
      (Strings{"{send p}{T] ?}{send t}{]?}{send ;}{] ?}", "{send %17;}{]?}{send 0;}{%0}",
               "{send p}{T] ?}{send r}{ause]}{send ;}{lp)}{send s}{uit) ?}{send 3}{]}{send ;}{%0}",
               "{send %13}{%0}"}));
  EXPECT_EQ(g.runs[1].mode, kHaggle);
  EXPECT_EQ(g.runs[1].sign, HaggleSign::sell);
  EXPECT_EQ(g.runs[3].sent, "123\r");
  EXPECT_EQ(memory.port_scripts[0], "{send %17;}{]?}{send 0;}{%0}");
  EXPECT_EQ(g.messages, Strings{std::string(macros::kNoSellScriptMessage)});
}

TEST(SellStealMove, ScriptsByPortClass) {
  // The number of zeros is the number of products declined after the sale: none for Class 8, two
  // for Class 4, one for Class 3. The classes in the loop below give no script, which is how the
  // automation knows to stop.
  EXPECT_EQ(macros::sell_steal_move_script("Class 8"), "{send %17;}{%0}");
  EXPECT_EQ(macros::sell_steal_move_script("Class 4"), "{send %17;}{]?}{send 0;}{]?}{send 0;}{%0}");
  EXPECT_EQ(macros::sell_steal_move_script("Class 3"), "{send %17;}{]?}{send 0;}{%0}");
  for (const char* none : {"Class 1", "Class 5", "Class 6", "Class 7", "Class 9", ""})
    EXPECT_FALSE(macros::sell_steal_move_script(none)) << none;
}

TEST(PairedPortTrading, ScriptsByTypeClassAndCycle) {
  const std::string plain = "{send %17;}{]?}{send ;}{] ?}";
  const std::string skip = "{send %17;}{]?}{send 0;}{]?}{send ;}{] ?}";
  const struct {
    int type;
    const char* port_class;
    int cycle;
    // Refers to one of the two strings above, which outlive the table.
    const std::string& script;
  } cases[] = {{1, "Class 4", 1, skip},  {1, "Class 5", 2, skip},  {1, "Class 6", 1, plain},
               {2, "Class 6", 1, skip},  {2, "Class 6", 2, plain}, {2, "Class 4", 1, plain},
               {3, "Class 4", 1, plain}, {3, "Class 6", 1, plain}};
  for (const auto& c : cases)
    EXPECT_EQ(macros::paired_port_script(c.type, c.port_class, c.cycle), c.script)
        << c.type << " " << c.port_class << " " << c.cycle;
}

// What each automation needs to get going, for the tables below.
struct Begin {
  Automation which;
  // Called just before the start, after the test has set its own typed values, so what it sets
  // wins.
  std::function<void(ScriptedGame&)> prepare;
};

// The two tests below match their tables to this list by position. An entry added, removed or
// moved here needs the same change in both. Planet Trader is listed twice, once for each first
// key, which makes 13 entries.
std::vector<Begin> setups() {
  return {
      {Automation::kPairedPortTrading,
       [](ScriptedGame& g) {
         g.keys = {"1"};
         g.fields = {"123"};
       }},
      {Automation::kSinglePortTrading, [](ScriptedGame&) {}},
      {Automation::kCreditDrainer, [](ScriptedGame&) {}},
      {Automation::kStealEquipment, [](ScriptedGame&) {}},
      {Automation::kSellStealMove, [](ScriptedGame& g) { g.fields = {"123"}; }},
      {Automation::kColonizePlanet, [](ScriptedGame& g) { g.variables().set(21, "NO "); }},
      {Automation::kPlanetTrader,
       [](ScriptedGame& g) {
         // Two keys are enough because variable 22 already holds an answer.
         g.keys = {"S", "F"};
         g.variables().set(22, "YES");
       }},
      {Automation::kPlanetTrader,
       [](ScriptedGame& g) {
         g.keys = {"B", "F"};
         g.variables().set(22, "YES");
       }},
      {Automation::kMaintainPlanet, [](ScriptedGame& g) { g.variables().set(22, "NO "); }},
      {Automation::kLaunchDisruptors, [](ScriptedGame& g) { g.fields = {"3"}; }},
      {Automation::kFirePhoton, [](ScriptedGame&) {}},
      {Automation::kUnderground, [](ScriptedGame& g) { g.at = GameLocation::kStarDock; }},
      {Automation::kLowerAlignment,
       [](ScriptedGame& g) {
         g.at = GameLocation::kStarDock;
         g.fields = {"2"};
       }},
  };
}

// A first wait that never ends, left with Escape: each automation stops at
// its next test; only the runs the game is owed still go out (the closing
// "q" of the computer and of the tavern).
TEST(AutomationEscape, EscapeDuringTheFirstWaitStopsEachAutomation) {
  // By position in setups(). The two entries with three runs are Launch Disruptors and Lower
  // Alignment.
  const std::vector<std::size_t> runs = {1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 3};
  const std::vector<Begin> all = setups();
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(all[i].which));
    ScriptedGame g;
    g.typed_values = {"1", "1", "1", "1", "1"};
    all[i].prepare(g);
    const AutomationEnd end = start(g, all[i].which);
    EXPECT_EQ(end, AutomationEnd::kEscape);
    EXPECT_EQ(g.runs.size(), runs[i]);
    EXPECT_EQ(g.unanswered_runs, 1);
    // Nothing after the Escape but the first command of an owed run.
    for (std::size_t r = 1; r < g.runs.size(); ++r)
      EXPECT_LE(g.runs[r].sent.size(), 1u) << g.runs[r].macro;
  }
}

// A game that ends every wait but never says what the automation looks
// for: each automation stops by itself and says why, or (Colonize Planet,
// which only follows prompts) goes on exactly as long as the game answers.
TEST(AutomationBadInput, APuzzledGameNeverKeepsAnAutomationSendingBlindly) {
  // By position in setups(). kEscape, for Colonize Planet, comes from the game falling silent
  // after its last reply.
  const std::vector<AutomationEnd> ends = {
      AutomationEnd::kNoPrice,  AutomationEnd::kFinished,   AutomationEnd::kFinished,
      AutomationEnd::kFinished, AutomationEnd::kNoPrice,    AutomationEnd::kEscape,
      AutomationEnd::kNoStock,  AutomationEnd::kNotOffered, AutomationEnd::kNoPlanet,
      AutomationEnd::kFinished, AutomationEnd::kFinished,   AutomationEnd::kNoPassword,
      AutomationEnd::kFinished};
  const std::vector<Begin> all = setups();
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(all[i].which));
    ScriptedGame g;
    g.typed_values = std::deque<std::string>(10, "1");
    g.puzzled_replies = 60;
    all[i].prepare(g);
    EXPECT_EQ(start(g, all[i].which), ends[i]);
    if (ends[i] == AutomationEnd::kEscape) {
      // Colonize Planet used up all 60 replies.
      EXPECT_EQ(g.puzzled_replies, 0);
    } else {
      // More than 40 of 60 left means that fewer than 20 runs were answered, which bounds how long
      // an automation may go on against a game it cannot follow.
      EXPECT_GT(g.puzzled_replies, 40);
      EXPECT_EQ(g.unanswered_runs, 0);
    }
    const bool said = !g.messages.empty();
    const bool own_stop = ends[i] != AutomationEnd::kFinished && ends[i] != AutomationEnd::kEscape;
    // A message is due when the automation gave up by itself. Lower Alignment is the exception: it
    // finishes normally but still speaks.
    EXPECT_EQ(said, own_stop || all[i].which == Automation::kLowerAlignment);
  }
}

}  // namespace
}  // namespace orv::test
