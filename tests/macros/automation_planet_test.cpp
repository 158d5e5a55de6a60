// The planet, combat and StarDock automations, played against a scripted game.
#include <gtest/gtest.h>

#include "macros/automation.h"
#include "scripted_game.h"

namespace orv::test {
namespace {

using macros::Automation;
using macros::AutomationEnd;
using macros::HaggleSign;
using status::GameLocation;
using Strings = std::vector<std::string>;

constexpr int kHaggle = macros::AutomationHost::kModeHaggle;
constexpr int kStopIn = macros::AutomationHost::kModeAnswerStopIn;
// Replies that end a `{%0}` macro use this prompt. The 45 in brackets is the sector the ship
// starts in, which is why the expected return trips send `45;`.
const std::string kPrompt = "Command [TL=00:00:00]:[45] (?=Help) :";
// Ends in `[D]`, the text that macros such as `{send %10}{[D]}` wait for once the ship has landed.
const std::string kPlanetPrompt = "Planet command (?=help) [D]";

// Each call gets a fresh AutomationMemory, so two starts on one ScriptedGame share its variables
// and recorded runs, but nothing the first automation remembered.
AutomationEnd start(ScriptedGame& g, Automation which) {
  macros::AutomationMemory memory;
  return macros::run_automation(g, memory, which);
}

// A planet report's product line: the stock in columns 45-52.
std::string stock_line(std::string product, std::string_view stock) {
  // Cuts or pads the name to exactly 44 characters, so the stock field starts in column 45
  // whatever the product is.
  product.resize(44, ' ');
  std::string field(stock);
  // Right-aligns the stock in 8 characters: "1,500" gets 3 leading spaces. The stock must be at
  // most 8 characters long, because the subtraction is unsigned and would wrap to a huge count for
  // a longer one.
  field.insert(0, 8 - field.size(), ' ');
  return product + field + "         0";
}

// The macro notation used throughout: `{send x}` types x, with `;` standing for a carriage return,
// and a brace without `send` waits for that text, usually the tail of a prompt. `{ds) ?}`, for
// example, matches "empty holds) ?".
const std::string kLoadColonists = "{send l}{rt> ?}{send 1;}{ave)}{send t}{ds) ?}{send ;}{%0}";
// Shared by the trips with and without the drive. What follows differs: a ship that warps also
// takes product 1 on board before it leaves, while a walking one just sends q.
const std::string kUnload =
    "{send l}{rt> ?}{send %10}{[D]}{send s}{net?}{send n}{[L]}{send l}{tion?}{send %12}{rd) ?}{send ;}{D]}";

// An empty %21 means the drive is not known yet, so two questions come: whether the ship has one,
// whose answer is kept in %21, and whether to use it. The third field of the last reply is the
// player's Escape, which ends the otherwise endless loop.
TEST(ColonizePlanet, AsksAboutTheDriveStoresTheAnswersAndWarpsBothWays) {
  ScriptedGame g;
  g.variables().set(21, "");
  g.variables().set(10, "3");
  g.yes_no = {"Y", "Y"};
  g.typed_values = {"2", "900", "1"};
  g.replies = {{{}, kPrompt}, {{}, kPrompt}, {{}, kPrompt}, {{}, kPrompt}, {{}, "", true}};
  EXPECT_EQ(start(g, Automation::kColonizePlanet), AutomationEnd::kEscape);
  EXPECT_EQ(g.variables().get(21), "YES");
  EXPECT_EQ(g.drawn, (Strings{"Does your ship have a Trans-Warp Drive?  Y/N",
                              "Do you wish to use Trans-Warp Drive for colonizing?  Y/N"}));
  // The way out answers n at the drive question and e at `[Y]`; the way back to 45 below answers y
  // twice. A change to one leg must not be copied blindly to the other.
  const std::string there = "{send 1;}{ve?}{send n}{[Y]}{send e}{%0}" + kLoadColonists;
  const std::string back = "{send 45;}{ve?}{send y}{age?}{send y}{%0}";
  const std::string unload =
      kUnload +
      "{send t}{net?}{send n}{[T]}{send t}{nt ?}{send 1}{ds) ?}{send %11}{[D]}{send q}{%0}";
  // The fifth run repeats the outbound trip, which shows that the automation loops after unloading
  // and does not send the opening `d` again.
  EXPECT_EQ(g.macros_run(), (Strings{"{send d}{%0}", there, back, unload, there}));
  // The two runs that move the ship between sectors use the stop-answering mode. Unloading at the
  // planet stays in mode 0.
  EXPECT_EQ(g.runs[1].mode, kStopIn);
  EXPECT_EQ(g.runs[2].mode, kStopIn);
  EXPECT_EQ(g.runs[3].mode, 0);
  // %10 - %12 start empty, so the planet and the amounts are asked for.
  EXPECT_EQ(g.asked, (std::vector<int>{10, 12, 11}));
}

// The stored answer is "NO " with a trailing space, and it must still count as a no. The outbound
// and return macros then have no `{ve?}` step, since a ship without the drive is not offered it.
// Only two values are typed because %11 belongs to the warp variant of the unloading.
TEST(ColonizePlanet, WithoutADriveItFollowsTheWarpsWithoutAsking) {
  ScriptedGame g;
  g.variables().set(21, "NO ");
  g.typed_values = {"1", "1"};
  g.replies = {{{}, kPrompt}, {{}, kPrompt}, {{}, kPrompt}, {{}, kPrompt}};
  start(g, Automation::kColonizePlanet);
  EXPECT_TRUE(g.drawn.empty());
  EXPECT_EQ(g.macros_run(), (Strings{"{send d}{%0}", "{send 1;}{[Y]}{send e}{%0}" + kLoadColonists,
                                     "{send 45;}{[Y]}{send e}{%0}", kUnload + "{send q}{%0}",
                                     "{send 1;}{[Y]}{send e}{%0}" + kLoadColonists}));
}

// Having the drive and using it are separate: with %21 already "YES" only the second question is
// asked. The game still offers the drive on the way, so the macro has to wait for `{ve?}` and
// answer n, unlike the case without a drive.
TEST(ColonizePlanet, DecliningTheDriveWalksThereAndBack) {
  ScriptedGame g;
  g.variables().set(21, "YES");
  g.yes_no = {"N"};
  g.typed_values = {"1", "1"};
  g.replies = {{{}, kPrompt}, {{}, kPrompt}, {{}, kPrompt}};
  start(g, Automation::kColonizePlanet);
  // An assertion rather than an expectation, because the next line indexes runs[2] and must not be
  // reached with fewer runs.
  ASSERT_GE(g.runs.size(), 3u);
  EXPECT_EQ(g.runs[2].macro, "{send 45;}{ve?}{send n}{[Y]}{send e}{%0}");
  EXPECT_EQ(g.events, (Strings{"save cursor", "restore cursor"}));
}

// The keys x and q match no choice in their menus and are passed over; the lower-case s and f are
// accepted. The planet holds 500 and the ship has 500 empty holds, so a stock that merely equals
// the holds already counts as low.
TEST(PlanetTrader, SellingStopsWhenThePlanetRunsLow) {
  ScriptedGame g;
  g.keys = {"x", "s", "q", "f"};
  g.variables().set(22, "YES");
  g.typed_values = {"1"};
  g.replies = {
      {{"Planet #1 in sector 45: Home", stock_line("Fuel Ore", "500")}, kPlanetPrompt},
      {{}, "How many holds of Fuel Ore do you want to take ([500] empty holds) ?"},
      {{}, kPlanetPrompt},
  };
  EXPECT_EQ(start(g, Automation::kPlanetTrader), AutomationEnd::kRunLow);
  EXPECT_EQ(g.drawn[0], "Sell, Buy, or Trade product");
  EXPECT_EQ(g.drawn[4], "Which product to sell?   Fuel Ore    Organics    Equipment");
  // Products are stored as a space and a digit: 1 for Fuel Ore, 2 for Organics, 3 for Equipment.
  // %13 is the product sold and %12 the one bought.
  EXPECT_EQ(g.variables().get(13), " 1");
  EXPECT_EQ(g.macros_run(), (Strings{"{send l}{rt> ?}{send %10}{[D]}",
                                     "{send t}{net?}{send n}{[T]}{send t}{nt ?}{send %13}{ds) ?}",
                                     "{send 0;}{[D]}"}));
  // The take question is still open when the low stock is noticed, so it is answered with 0 to
  // return to the planet prompt with nothing taken.
  EXPECT_EQ(g.runs[2].sent, "0\r");
  EXPECT_EQ(g.messages, Strings{std::string(macros::kRunLowMessage)});
}

// With 1,500 in stock and 40 empty holds the sale goes ahead. There are five replies for six
// macros: the run past the end of the script is what ends the test with kEscape.
TEST(PlanetTrader, SellingTakesFromThePlanetAndHagglesAtThePort) {
  ScriptedGame g;
  g.keys = {"S", "O"};
  g.variables().set(22, "YES");
  g.variables().set(19, "Class 8");
  g.typed_values = {"1"};
  g.replies = {
      {{stock_line("Organics", "1,500")}, kPlanetPrompt},
      {{}, "How many holds of Organics do you want to take ([40] empty holds) ?"},
      {{}, kPrompt},
      {{}, "Your offer [1,000] ?"},
      {{}, kPrompt},
  };
  EXPECT_EQ(start(g, Automation::kPlanetTrader), AutomationEnd::kEscape);
  EXPECT_EQ(g.macros_run(),
            (Strings{"{send l}{rt> ?}{send %10}{[D]}",
                     "{send t}{net?}{send n}{[T]}{send t}{nt ?}{send %13}{ds) ?}",
                     "{send ;}{[D]}{send q}{%0}", "{send p}{T] ?}{send t}{]?}{send ;}{] ?}",
                     "{send %17;}{%0}", "{send l}{rt> ?}{send %10}{[D]}"}));
  EXPECT_EQ(g.runs[4].mode, kHaggle);
  EXPECT_EQ(g.runs[4].sign, HaggleSign::sell);
  // The comma in "1,000" must be dropped before the counter-offer is worked out. Selling asks for
  // more than the port offers, here 1055; the buying test below bids less, 286 against 300.
  EXPECT_EQ(g.runs[4].sent, "1055\r");
  // The keys t, n, t and then %13 as it is stored, with its leading space and no carriage return.
  EXPECT_EQ(g.runs[1].sent, "tnt 2");
}

TEST(PlanetTrader, SellingWithoutTheStockOrTheHoldsStopsSafely) {
  {
    // Equipment is chosen but the report lists only Fuel Ore. The automation stops after landing,
    // before it opens the take question, so nothing needs declining.
    ScriptedGame g;  // the product line never came
    g.keys = {"S", "E"};
    g.variables().set(22, "YES");
    g.typed_values = {"1"};
    g.replies = {{{stock_line("Fuel Ore", "900")}, kPlanetPrompt}};
    EXPECT_EQ(start(g, Automation::kPlanetTrader), AutomationEnd::kNoStock);
    EXPECT_EQ(g.runs.size(), 1u);
    EXPECT_EQ(g.messages, Strings{std::string(macros::kNoStockMessage)});
  }
  {
    // The prompt has no bracketed number to read, though the planet has 900 in stock. The open
    // question is still answered with 0 before stopping, hence three runs rather than one.
    ScriptedGame g;  // the take prompt shows no empty holds: nothing is taken
    g.keys = {"S", "E"};
    g.variables().set(22, "YES");
    g.typed_values = {"1"};
    g.replies = {{{stock_line("Equipment", "900")}, kPlanetPrompt},
                 {{}, "How many holds of Equipment do you want to take ds) ?"},
                 {{}, kPlanetPrompt}};
    EXPECT_EQ(start(g, Automation::kPlanetTrader), AutomationEnd::kNoHolds);
    ASSERT_EQ(g.runs.size(), 3u);
    EXPECT_EQ(g.runs[2].sent, "0\r");
    EXPECT_EQ(g.messages, Strings{std::string(macros::kNoHoldsMessage)});
  }
}

// The port offers Fuel Ore first, which is declined with 0. Organics, the chosen product, is
// accepted at the offered amount with a bare carriage return, and only then does the haggling
// start.
TEST(PlanetTrader, BuyingDeclinesOtherProductsAndLeavesThePurchaseOnThePlanet) {
  ScriptedGame g;
  g.keys = {"B", "O"};
  g.variables().set(22, "YES");
  g.typed_values = {"1"};
  g.replies = {
      {{}, "How many holds of Fuel Ore do you want to buy [30]?"},
      {{}, "How many holds of Organics do you want to buy [30]?"},
      {{}, "Your offer [300] ?"},
      {{}, kPlanetPrompt},
      {{}, kPrompt},
  };
  EXPECT_EQ(start(g, Automation::kPlanetTrader), AutomationEnd::kEscape);
  EXPECT_EQ(g.variables().get(12), " 2");
  // One macro covers the final bid, the landing and the unloading, so the haggle run does not end
  // until the planet prompt is back.
  const std::string buy_and_leave =
      "{send %17;}{%0}{send l}{rt> ?}{send %10}{[D]}{send t}{net?}{send n}{[T]}{send l}{nt ?}"
      "{send %12}{d) ?}{send ;}{[D]}";
  EXPECT_EQ(g.macros_run(), (Strings{"{send p}{T] ?}{send t}{]?}", "{send 0;}{]?}", "{send ;}{] ?}",
                                     buy_and_leave, "{send q}{%0}", "{send p}{T] ?}{send t}{]?}"}));
  EXPECT_EQ(g.runs[3].mode, kHaggle);
  EXPECT_EQ(g.runs[3].sign, HaggleSign::buy);
  // Splits into the bid `286\r`, the landing `l` with planet `1\r`, then `tnl`, product ` 2` and a
  // last `\r`. The typed planet number brings its own carriage return, so `{send %10}` has no `;`,
  // whereas the product from the menu has none.
  EXPECT_EQ(g.runs[3].sent, "286\rl1\rtnl 2\r");
}

// E is the product to buy and F the one to sell. The first port visit only buys, since no Fuel Ore
// is on board yet; the planet stop unloads Equipment and picks up Fuel Ore (run 3), and the second
// visit sells it before buying again.
TEST(PlanetTrader, TradingSellsThePlanetsOtherProductOnTheNextVisit) {
  ScriptedGame g;
  g.keys = {"T", "E", "F"};
  g.variables().set(22, "YES");
  g.typed_values = {"1"};
  g.replies = {
      {{}, "How many holds of Equipment do you want to buy [30]?"},
      {{}, "Your offer [300] ?"},
      {{}, kPlanetPrompt},
      {{}, kPlanetPrompt},
      {{}, kPrompt},
      {{}, "How many holds of Fuel Ore do you want to sell [30]?"},
      {{}, "Your offer [1,000] ?"},
      {{}, "How many holds of Equipment do you want to buy [30]?"},
  };
  start(g, Automation::kPlanetTrader);
  EXPECT_EQ(g.variables().get(12), " 3");
  EXPECT_EQ(g.variables().get(13), " 1");
  const Strings run = g.macros_run();
  ASSERT_GE(run.size(), 9u);
  EXPECT_EQ(run[3], "{send t}{net?}{send n}{[T]}{send t}{nt ?}{send %13}{ds) ?}{send ;}{[D]}");
  EXPECT_EQ(run[5], "{send p}{T] ?}{send t}{]?}");
  EXPECT_EQ(run[6], "{send ;}{] ?}");
  // Waits for `]?`, the port's next product question, and not for `{%0}`: after the sale the same
  // visit goes on to the purchase, which run 8 accepts.
  EXPECT_EQ(run[7], "{send %17;}{]?}");
  EXPECT_EQ(g.runs[7].sent, "1055\r");
  EXPECT_EQ(g.runs[7].sign, HaggleSign::sell);
  EXPECT_EQ(run[8], "{send ;}{] ?}");
}

// Without a scanner the automation first displays the sector and counts its planets. With one
// planet `l` lands at once, so waiting for a planet number would hang; with two the number must be
// sent. The "Ships" line does not count as a planet, while the unlabelled second line does.
TEST(PlanetTrader, TheLandingFollowsTheScannerOrTheSectorDisplay) {
  const struct {
    const char* scanner;
    std::vector<std::string> display;
    const char* landing;
  } cases[] = {
      {"NO ", {"Planets : (M) Home", "Ships   : none"}, "{send l}{[D]}"},
      {"NO ", {"Planets : (M) Home", "          (L) Away"}, "{send l}{rt> ?}{send %10}{[D]}"},
  };
  for (const auto& c : cases) {
    ScriptedGame g;
    g.keys = {"S", "F"};
    g.typed_values = {"1"};
    g.variables().set(22, c.scanner);
    g.replies = {{c.display, kPrompt},
                 {{stock_line("Fuel Ore", "100")}, kPlanetPrompt},
                 {{}, "take ([100] empty holds) ?"},
                 {{}, kPlanetPrompt}};
    start(g, Automation::kPlanetTrader);
    ASSERT_GE(g.runs.size(), 2u);
    EXPECT_EQ(g.runs[0].macro, "{send d}{%0}");
    EXPECT_EQ(g.runs[1].macro, c.landing);
  }
  ScriptedGame g;  // not known yet: asked once and kept
  g.keys = {"S", "F"};
  g.variables().set(22, "");
  g.yes_no = {"Y"};
  g.typed_values = {"1"};
  // No replies are scripted: the checks need only the scanner question and the first macro. With a
  // scanner the sector display is skipped and the landing always sends a planet number.
  start(g, Automation::kPlanetTrader);
  EXPECT_EQ(g.variables().get(22), "YES");
  EXPECT_EQ(g.drawn.back(), "Does your ship have a Planet Scanner?  Y/N");
  EXPECT_EQ(g.runs[0].macro, "{send l}{rt> ?}{send %10}{[D]}");
}

// The ship is already at the planet prompt, so the report is read from the lines on screen instead
// of from a landing. "Fighters" is the second line, which makes after_next the fourth. Only the
// "Shields" row skips the maintenance; "Defenses at  level 1 ready" shares its wording and still
// does not.
TEST(MaintainPlanet, AtAPlanetPromptNothingLandsOrLeaves) {
  const std::string maintain = "{send m}{net?}{send n}{Exit)}{send t;}{] ?}{send ;}{[D]}";
  const struct {
    const char* after_next;  // the report line two below "Fighters"
    bool maintained;
  } cases[] = {{"Colonists under attack", true},
               {"Defenses at  level 1 ready", true},
               {"You have 3 turns", true},
               {"", true},
               {"Shields     : level 4 ready", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after_next);
    ScriptedGame g;
    g.at = GameLocation::kPlanet;
    g.lines() = {"Planet #1", "Fighters      : 1,000", "Citadel       : none", c.after_next};
    g.replies = {{{}, kPlanetPrompt}, {{}, kPlanetPrompt}};
    EXPECT_EQ(start(g, Automation::kMaintainPlanet), AutomationEnd::kFinished);
    const Strings expected =
        c.maintained ? Strings{maintain, "{send d}{[D]}"} : Strings{"{send d}{[D]}"};
    EXPECT_EQ(g.macros_run(), expected);
  }
}

// The report ends at "Fighters", with nothing two lines below it, and that also leads to
// maintenance. Because the automation landed by itself, its last macro adds `{send q}{%0}` to
// leave again.
TEST(MaintainPlanet, FromTheCommandPromptItLandsAndLeaves) {
  ScriptedGame g;
  g.variables().set(22, "YES");
  g.typed_values = {"2"};
  g.replies = {{{"Fighters      : 10"}, kPlanetPrompt}, {{}, kPlanetPrompt}, {{}, kPrompt}};
  EXPECT_EQ(start(g, Automation::kMaintainPlanet), AutomationEnd::kFinished);
  EXPECT_EQ(g.macros_run(), (Strings{"{send l}{rt> ?}{send %10}{[D]}",
                                     "{send m}{net?}{send n}{Exit)}{send t;}{] ?}{send ;}{[D]}",
                                     "{send d}{[D]}{send q}{%0}"}));
  EXPECT_EQ(g.asked, std::vector<int>{10});
}

// %10 already holds a value, yet `{set %10}` in the first macro asks for a new target. It stands
// outside the launch macro, so the three launches reuse the one answer.
TEST(LaunchDisruptors, ThreeLaunchesAskTheTargetOnce) {
  ScriptedGame g;
  g.variables().set(10, "77;");
  g.fields = {"3"};
  g.typed_values = {"2500"};
  const std::string computer = "Computer command [TL=00:00:00]:[45] (?=Help)? p)?";
  g.replies = {{{}, computer}, {{}, computer}, {{}, computer}, {{}, computer}, {{}, kPrompt}};
  EXPECT_EQ(start(g, Automation::kLaunchDisruptors), AutomationEnd::kFinished);
  const std::string launch = "{send w}{one ?}{send Y}{uit)}{send %10;}{%9}";
  EXPECT_EQ(g.macros_run(),
            (Strings{"{send c}{%9}{set %10}", launch, launch, launch, "{send q}{%0}"}));
  EXPECT_EQ(g.asked, std::vector<int>{10});
  EXPECT_EQ(g.runs[1].sent.substr(0, 2), "wY");
  EXPECT_EQ(g.drawn, Strings{"Mine Disruptors ready, Captain. How many to launch?"});
  EXPECT_EQ(g.events, (Strings{"save cursor", "restore cursor"}));
}

// The Escape arrives in the same run as the game's message, and the message decides the result:
// kNoDisruptors, not kEscape. The third launch is dropped, but q is still sent so that the player
// is not left in the computer.
TEST(LaunchDisruptors, RunningOutIsSaidAndTheComputerLeft) {
  ScriptedGame g;
  g.fields = {"3"};
  g.typed_values = {"2500"};
  const std::string computer = "Computer command [TL=00:00:00]:[45] (?=Help)? p)?";
  // The second launch question never comes; the player presses Escape.
  g.replies = {{{}, computer},
               {{}, computer},
               {{"", "You do not have any Mine Disruptors."}, computer + " ", true}};
  EXPECT_EQ(start(g, Automation::kLaunchDisruptors), AutomationEnd::kNoDisruptors);
  EXPECT_EQ(g.runs.size(), 4u);
  EXPECT_EQ(g.runs.back().macro, "{send q}{%0}");
  EXPECT_EQ(g.runs.back().sent, "q");
  EXPECT_EQ(g.messages, Strings{std::string(macros::kNoDisruptorsMessage)});
}

// Empty, zero, negative and non-numeric counts are all refused before the first macro, so the
// computer is never entered.
TEST(LaunchDisruptors, NoCountOrNoneToLaunchSendsNothing) {
  for (const char* count : {"", "0", "-2", "xy"}) {
    ScriptedGame g;
    g.fields = {count};
    EXPECT_EQ(start(g, Automation::kLaunchDisruptors), AutomationEnd::kNothingAsked) << count;
    EXPECT_TRUE(g.runs.empty()) << count;
  }
}

// %15 is filled before each start to show that an old value does not suppress the question. The
// whole job is one macro, so runs[1] belongs to the second start and must carry the second target,
// 654.
TEST(FirePhoton, AlwaysAsksForTheTarget) {
  ScriptedGame g;
  g.typed_values = {"321", "654"};
  const std::string computer = "Computer command (?=Help)? p)?";
  for (int i = 0; i < 2; ++i) {
    g.variables().set(15, "  45 > 321");
    g.replies = {{{}, kPrompt}};
    EXPECT_EQ(start(g, Automation::kFirePhoton), AutomationEnd::kFinished);
  }
  EXPECT_EQ(g.macros_run(),
            (Strings(2,
                     "{set %15}{send c}{%9}{send p}{one ?}{send y}{t)}{send %15}{%9}"
                     "{send q}{%0}{send %15}{%0}")));
  EXPECT_EQ(g.asked, (std::vector<int>{15, 15}));
  EXPECT_EQ(g.runs[1].sent.substr(0, 7), "cpy654\r");
}

// Two points mean two identical talk runs between entering the tavern and leaving it with q. The
// second reply to "again (Y/N) ?" is left to the next talk macro or to the final q.
TEST(LowerAlignment, TwoPointsPrintMinusOneOnceThenAllDone) {
  ScriptedGame g;
  g.at = GameLocation::kStarDock;
  g.fields = {"2"};
  const std::string talk = "{send t}{>}{send shit;}{>}{send ;}{) ?}";
  g.replies = {{{"The bartender looks up"}, "Tavern (?) ?"},
               {{"He frowns"}, "again (Y/N) ?"},
               {{}, "again (Y/N) ?"},
               {{}, "<StarDock> Where to? (?=Help)"}};
  EXPECT_EQ(start(g, Automation::kLowerAlignment), AutomationEnd::kFinished);
  EXPECT_EQ(g.macros_run(), (Strings{"{send t}{?) ?}", talk, talk, "{send q}{p)}"}));
  EXPECT_EQ(g.printed, (Strings{"-1", "    "}));
  EXPECT_EQ(g.messages, Strings{std::string(macros::kAllDoneMessage)});
  // The first save and restore belong to the question about the count. Quiet must end before the
  // last restore, and it must cover the talk runs for the history check below to hold.
  EXPECT_EQ(g.events, (Strings{"save cursor", "restore cursor", "begin quiet", "end quiet",
                               "restore cursor"}));
  // The quiet terminal kept the tavern's talk out of the history.
  EXPECT_TRUE(g.lines().empty());
  EXPECT_EQ(g.drawn, Strings{"Lower alignment how many points?"});
}

// The refusal is silent: unlike the other early stops, it shows no message either.
TEST(LowerAlignment, NoCountSendsNothing) {
  for (const char* count : {"", "0"}) {
    ScriptedGame g;
    g.at = GameLocation::kStarDock;
    g.fields = {count};
    EXPECT_EQ(start(g, Automation::kLowerAlignment), AutomationEnd::kNothingAsked);
    EXPECT_TRUE(g.runs.empty());
    EXPECT_TRUE(g.messages.empty());
  }
}

// %14 is sent twice with different contents: first SESAME, taken from between the quotes in the
// game's text, then the new lock that replaces it. %16 and %20 are filled only so that the checks
// at the end can prove they are not sent.
TEST(Underground, RepliesWithThePasswordReadAndLocksBehindANewOne) {
  ScriptedGame g;
  g.at = GameLocation::kStarDock;
  g.variables().set(16, "1234");
  g.variables().set(20, "shipsecret");
  g.random_value = 0.5;  // every lock character is 35 + 15: "2"
  g.replies = {
      {{}, "Will you pay?"},
      {{"He whispers: the password today is \"SESAME\""}, ">"},
      {{}, "Do you wish to lock it (Y/N)? [?\" >"},
      {{}, "Done (?)"},
  };
  EXPECT_EQ(start(g, Automation::kUnderground), AutomationEnd::kFinished);
  EXPECT_EQ(
      g.macros_run(),
      (Strings{"{send T}{?) ?}{send t}{>}{send Underground;}{it?\"}{send Y}{in?\"}{send Y}{ay?}",
               "{send Y}{>}",
               "{send ;}{?) ?}{send q}{lp)}{send u}{eply :}{send %14;}{ord?}{send y}{?\" >}",
               "{send %14;}{(?)}{send ?}{(?)}"}));
  EXPECT_EQ(g.runs[1].mode, macros::AutomationHost::kModeLineStart);
  EXPECT_EQ(g.runs[2].sent, "\rquSESAME\ry");
  // 35 random characters followed by four spaces and an apostrophe, 40 in all. The stored %14 must
  // equal what was sent, or the new password would be lost.
  const std::string lock = std::string(35, '2') + "    '";
  EXPECT_EQ(g.runs[3].sent, lock + "\r?");
  EXPECT_EQ(g.variables().get(14), lock);
  // Both passwords went while the logs were paused; the ship's never went.
  EXPECT_NE(g.sent_in_private.find("SESAME"), std::string::npos);
  EXPECT_NE(g.sent_in_private.find(lock), std::string::npos);
  EXPECT_EQ(g.sent_in_public.find("SESAME"), std::string::npos);
  EXPECT_EQ(g.all_sent().find("1234"), std::string::npos);
  EXPECT_EQ(g.all_sent().find("shipsecret"), std::string::npos);
  EXPECT_EQ(g.events, (Strings{"begin private", "end private"}));
}

// An old value in %14 must not stand in for the password the game failed to give. The run stops
// after two macros, and the private section is closed on this path too, otherwise the logs would
// stay paused.
TEST(Underground, NoPasswordFromTheGameSendsNoReply) {
  ScriptedGame g;
  g.at = GameLocation::kStarDock;
  g.variables().set(14, "OLDPASS");
  g.replies = {{{}, "Will you pay?"}, {{"He shrugs."}, ">"}};
  EXPECT_EQ(start(g, Automation::kUnderground), AutomationEnd::kNoPassword);
  EXPECT_EQ(g.runs.size(), 2u);
  EXPECT_EQ(g.all_sent().find("OLDPASS"), std::string::npos);
  EXPECT_EQ(g.messages, Strings{std::string(macros::kNoPasswordMessage)});
  EXPECT_EQ(g.events, (Strings{"begin private", "end private"}));
}

}  // namespace
}  // namespace orv::test
