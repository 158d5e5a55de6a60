// The built-in automations as a player starts them: the built program,
// scripted, against the practice game. What the game received comes from
// its transcript, the messages from the program's trace.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "practice_game.h"
#include "testlib/program_run.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

constexpr const char* kAtCommand = "wait-for Command [TL=00:00:00]:[1] (?=Help) :\n";
constexpr const char* kLeave = "key Ctrl-X\nkey y\n";


bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// One player's session against a fresh practice game (seed 1 unless the
// game's arguments say otherwise).
struct AutomationRun {
  explicit AutomationRun(std::vector<std::string> game_args = {}) : game(with_transcript(std::move(game_args))) {
    install_icon_file(dir);
    install_offline_settings(dir, "PRACTICE");
  }
  std::vector<std::string> with_transcript(std::vector<std::string> args) {
    if (args.empty()) args = {"--seed", "1"};
    args.push_back("--transcript");
    args.push_back(dir.path() + "/sent.bin");
    return args;
  }
  // Runs the script from the first command prompt and leaves the program.
  RunResult run(const std::string& script) {
    const RunResult r = run_script(dir, std::string(kAtCommand) + script + kLeave,
                                   {"--telnet", game.address(), "--trace", dir.path() + "/trace.txt", "PRACTICE"},
                                   120);
    game.stop();
    return r;
  }
  std::string received() { return without_telnet(dir.read("sent.bin")); }
  std::string trace() { return dir.read("trace.txt"); }
  ScratchDir dir;
  orv::practice::PracticeGame game;
};

// Each automation started where it cannot work shows its place's message
// and sends nothing.
TEST(AutomationSession, AtTheWrongPromptTheLocationMessageIsShownAndNothingSent) {
  struct Case {
    const char* key;
    const char* message;
  };
  const std::vector<Case> at_computer = {
      {"Alt-T", "Need to be orbiting the port you want to access."},
      {"Alt-P", "Need to be orbiting the port you want to access."},
      {"Alt-K", "Need to be orbiting the planet you want to use."},
      {"Alt-M", "Need to be orbiting the planet you want to use."},
      {"Alt-L", "Need to be at OV's Main command line."},
      {"Alt-F", "Need to be at OV's Main command line."},
  };
  const std::vector<Case> at_command = {
      {"Alt-U", "Need to be at Stardock's Main prompt."},
      {"Alt-A", "Need to be at Stardock's Main prompt."},
  };
  AutomationRun p;
  std::string script;
  for (const Case& c : at_command) script += std::string("key ") + c.key + "\nwait-main\n";
  script += "type c\nwait-for Computer command\n";
  for (const Case& c : at_computer) script += std::string("key ") + c.key + "\nwait-main\n";
  script += "type q\nwait-for Command [TL\n";
  const RunResult r = p.run(script);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(p.received(), "\rcq");
  const std::string trace = p.trace();
  for (const auto* cases : {&at_command, &at_computer})
    for (const Case& c : *cases) EXPECT_TRUE(has_line(trace, std::string("message: ") + c.message)) << c.key << "\n" << trace;
}


// Seed 1: sector 3, next to sector 1, holds Hataqua, Class 6 (BSS). The
// ship starts with 10 holds of Fuel Ore and 40 empty holds.
constexpr const char* kToHataqua = "type 3\nkey Enter\nwait-for Command [TL=00:00:00]:[3] (?=Help) :\n";

TEST(AutomationSession, SinglePortTradingSellsWhatThePortBuysAndBuysItsLastProductWithHaggling) {
  AutomationRun p;
  const RunResult r = p.run(std::string(kToHataqua) + "key Alt-P\nwait-main\ntype i\n"
                                    "wait-for Credits        : 17,307\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  // 20,000 + 304 - 2,997: both deals were agreed.
  // The 10 holds of Fuel Ore sold with offers 1.2 % down each time; the
  // Organics declined; all 50 holds filled with Equipment, offers going up.
  EXPECT_EQ(p.received(), "\r3\rpt\r316\r312\r308\r304\r0\r\r2893\r2927\r2962\r2997\ri");
}

// Seed 1: sector 5 next to Hataqua holds Xian, Class 3 (SBB), which buys
// what Hataqua sells. One cycle there and back, then Escape. The game
// sends slowly, so that the Escape comes while a wait is still waiting (a
// key pending when a command starts is dropped).
TEST(AutomationSession, PairedPortTradingTradesAtBothPortsAndMovesBetweenThem) {
  AutomationRun p({"--seed", "1", "--slow-send", "1"});
  const RunResult r = p.run(std::string(kToHataqua) +
                            "key Alt-T\nkey 1\ntype 5\nkey Enter\n"
                            "wait-for Command [TL=00:00:00]:[5] (?=Help) :\n"
                            "wait-for Command [TL=00:00:00]:[3] (?=Help) :\n"
                            // Escape while the third visit waits for the port's menu.
                            "wait-for Docking...\nkey Esc\nwait-main\n"
                            "type q\nwait-for Command [TL=00:00:00]:[3] (?=Help) :\ntype i\n"
                            // 20,000 + 304 - 1,933 + 2,394 - 1,310: all four deals agreed.
                            "wait-for Credits        : 19,455\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  // At Hataqua: the Fuel Ore sold, 50 Organics bought; to sector 5; there
  // the Organics sold, 50 Fuel Ore bought; back to sector 3, where the
  // Escape ends the run at the port's menu, which the player leaves.
  EXPECT_EQ(p.received(),
            "\r3\r"
            "pt\r316\r312\r308\r304\r\r1867\r1889\r1911\r1933\r5\r"
            "pt\r2484\r2454\r2424\r2394\r\r1265\r1280\r1295\r1310\r3\r"
            "p"
            "qi");
}

// The Credit Drainer at Hataqua, whose journals estimate 7,704 credits.
// The amount asked first is robbed until the estimate falls short of it;
// then the estimate itself; then the estimate is spent and it stops.
TEST(AutomationSession, CreditDrainerRobsThePortUntilItsEstimateRunsOut) {
  AutomationRun p;
  const RunResult r = p.run(std::string(kToHataqua) +
                            "key Alt-D\n"
                            // The amount is asked as the second run starts; that
                            // run's start drops one key first.
                            "wait-for rob (Q=Quit) ?\nkey Space\ntype 3000\nkey Enter\nwait-main\n"
                            "type i\nwait-for Credits        : 28,475\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  // 3,000 twice, then the estimate, 2,250 + 10 % (the port earns a little
  // meanwhile).
  EXPECT_EQ(p.received(), "\r3\rd" "pr\rr3000\r" "pr\rr3000\r" "pr\rr2475\r" "i");
}

TEST(AutomationSession, StealEquipmentAsksTheAmountOnceAndLoadsIt) {
  AutomationRun p;
  const RunResult r = p.run(std::string(kToHataqua) +
                            "key Alt-S\n"
                            "wait-for want to steal\nkey Space\ntype 12\nkey Enter\nwait-main\n"
                            "type i\nwait-for Total Holds    : 50 - Fuel Ore=10 Equipment=12 Empty=28\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  EXPECT_EQ(p.received(), "\r3\rd" "pr\rs3" "12\r" "i");
}

// First questions answered with nothing to do: Sell/Steal/Move with 0,
// Launch Disruptors with an empty count. Nothing reaches the game.
TEST(AutomationSession, AZeroOrEmptyFirstAnswerEndsAtOnce) {
  AutomationRun p;
  const RunResult r = p.run(std::string(kToHataqua) +
                            "key Alt-C\ntype 0\nkey Enter\nwait-main\n"
                            "key Alt-L\nkey Enter\nwait-main\n"
                            "type d\nwait-for Warps to Sector(s)\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  EXPECT_EQ(p.received(), "\r3\rd");
  EXPECT_TRUE(has_line(p.trace(), "message: What adjacent sector do you wish to work with?")) << p.trace();
  EXPECT_TRUE(has_line(p.trace(), "message: Mine Disruptors ready, Captain. How many to launch?")) << p.trace();
}

// Seed 1: the StarDock is in sector 738, reached by the express autopilot.
constexpr const char* kToStarDock =
    "type 738\nwait-for Engage the Autopilot?\ntype e\nwait-for Command [TL=00:00:00]:[738] (?=Help) :\n"
    "type p\nwait-for <StarDock> Where to?\n";

TEST(AutomationSession, LowerAlignmentWithTwoSwearsTwiceInTheTavernAndSaysAllDone) {
  AutomationRun p;
  const RunResult r = p.run(std::string(kToStarDock) +
                            "key Alt-A\ntype 2\nkey Enter\nwait-main\n"
                            "type q\nwait-for Blasting off\ntype i\nwait-for Alignment=98 \n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  EXPECT_EQ(p.received(), "\r738ep" "t" "tshit\r\r" "tshit\r\r" "q" "qi");
  const std::string trace = p.trace();
  EXPECT_TRUE(has_line(trace, "message: Lower alignment how many points?")) << trace;
  EXPECT_TRUE(has_line(trace, "message: All done")) << trace;
}

// Buys the password from the grimy trader, answers the door with it and
// sets a new random password.
TEST(AutomationSession, UndergroundBuysThePasswordEntersAndSetsANewOne) {
  AutomationRun p;
  const RunResult r = p.run(std::string(kToStarDock) +
                            "key Alt-U\n"
                            "wait-main\ntype q\nwait-for <StarDock> Where to?\ntype q\nwait-for Blasting off\n"
                            "type i\nwait-for Credits        : 15,000\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  const std::string sent = p.received();
  const std::string before = "\r738ep" "Tt" "Underground\r" "YYY" "\r" "q" "u" "Kestrel11\r" "y";
  ASSERT_EQ(sent.substr(0, before.size()), before);
  // 35 characters from '#' to '@', four blanks and an apostrophe; then the
  // menu's help; then the player leaves.
  const std::string password = sent.substr(before.size(), 35);
  for (const char c : password) EXPECT_TRUE(c >= 35 && c <= 64) << password;
  EXPECT_EQ(sent.substr(before.size() + 35), "    '\r" "?" "qqi");
}

// Three disruptors into sector 3: the target is asked once, on the first
// launch (that command's start drops one key first).
TEST(AutomationSession, LaunchDisruptorsWithThreeAsksTheTargetOnce) {
  AutomationRun p;
  const RunResult r = p.run("key Alt-L\ntype 3\nkey Enter\n"
                            "wait-for Target sector (Q=Quit) ?\nkey Space\ntype 3\nkey Enter\nwait-main\n"
                            "type i\nwait-for Mine Disruptors: 2\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  EXPECT_EQ(p.received(), "\rc" "wY3\r" "wY3\r" "wY3\r" "q" "i");
}

// Fire Photon asks for the target, fires into it and moves there.
TEST(AutomationSession, FirePhotonFiresIntoTheAskedSectorAndMovesThere) {
  AutomationRun p;
  const RunResult r = p.run("key Alt-F\n"
                            "wait-for (Q to abort)\nkey Space\ntype 3\nkey Enter\nwait-main\n"
                            "type i\nwait-for Photon Missiles: 2\ntype d\nwait-for Sector  : 3 in\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  EXPECT_EQ(p.received(), "\rc" "py3\r" "q" "3\r" "id");
}

// Seed 1: planet 3 in sector 22, Brume Ze, has a Citadel under
// construction and 50 fighters. Started on the planet: no landing, the
// fighters taken aboard, the planet shown again, no leaving.
TEST(AutomationSession, MaintainPlanetAtAPlanetPromptTakesTheFightersAndStaysThere) {
  AutomationRun p;
  const RunResult r = p.run("type 22\nkey Enter\nwait-for Engage the Autopilot?\ntype e\n"
                            "wait-for Command [TL=00:00:00]:[22] (?=Help) :\n"
                            "type l\nwait-for Land on which planet\ntype 3\nkey Enter\nwait-for Planet command\n"
                            "key Alt-M\nwait-main\n"
                            "type q\nwait-for Command [TL=00:00:00]:[22]\ntype i\nwait-for Fighters       : 1,550\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  EXPECT_EQ(p.received(), "\r22\re" "l3\r" "mnt\r\r" "d" "qi");
}

// The game hangs up in the middle of the port's trade questions: the
// notice is shown once, the automation stops, and later Alt keys do
// nothing.
TEST(AutomationSession, ALostCarrierMidRunShowsTheNoticeOnceAndStops) {
  AutomationRun p({"--seed", "1", "--drop-after", "2300"});
  const RunResult r = p.run(std::string(kToHataqua) + "key Alt-P\nwait-main\nkey Alt-P\nwait-main\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  EXPECT_EQ(p.received(), "\r3\rpt");
  const std::string trace = p.trace();
  EXPECT_EQ(count_of(trace, "message: The game host closed the connection\n"), 1u) << trace;
}

// Seed 1: planet 2 in sector 8, Meridian Us, holds 25 Fuel Ore; the ship
// has 40 empty holds. Planet Trader selling Fuel Ore stops at once: the
// holds would take the whole stock.
TEST(AutomationSession, PlanetTraderStopsWhenThePlanetRunsLow) {
  AutomationRun p;
  const RunResult r = p.run("type 8\nkey Enter\nwait-for Engage the Autopilot?\ntype e\n"
                            "wait-for Command [TL=00:00:00]:[8] (?=Help) :\n"
                            // Sell Fuel Ore; the ship has a planet scanner.
                            "key Alt-O\ntype s\ntype f\ntype y\n"
                            // The planet's number, asked as its command starts.
                            "wait-for Land on which planet\nkey Space\ntype 2\nkey Enter\nwait-main\n"
                            "type q\nwait-for Command [TL=00:00:00]:[8]\ntype i\n"
                            "wait-for Total Holds    : 50 - Fuel Ore=10 Empty=40\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  // Landed, asked to take Fuel Ore (" 1"), then none taken.
  EXPECT_EQ(p.received(), "\r8\re" "l2\r" "tnt 1" "0\r" "qi");
  EXPECT_TRUE(has_line(p.trace(), "message: Sorry, this commodity has run low. Aborting macro.")) << p.trace();
}

// Colonize Planet from sector 8 without Trans-Warp: colonists from Terra
// to planet 2, left in Fuel Ore production; Escape on the way back to
// sector 1. The game sends slowly so that the gates below fall where a
// command starts (the key then dropped) or inside a wait (the Escape).
TEST(AutomationSession, ColonizePlanetCarriesColonistsFromTerraToThePlanet) {
  AutomationRun p({"--seed", "1", "--slow-send", "1"});
  const RunResult r = p.run("type 8\nkey Enter\nwait-for Engage the Autopilot?\ntype e\n"
                            "wait-for Command [TL=00:00:00]:[8] (?=Help) :\n"
                            // No Trans-Warp drive.
                            "key Alt-K\ntype n\n"
                            "wait-for Blasting off from Terra\n"
                            "wait-for Land on which planet <Q to abort> ?\nkey Space\ntype 2\nkey Enter\n"
                            "wait-for Leave them in which production?\nkey Space\ntype 1\nkey Enter\n"
                            "wait-for Blasting off from Meridian Us\n"
                            "wait-for Engage the Autopilot?\nkey Esc\nwait-main\n"
                            "type n\nwait-for Command [TL=00:00:00]:[8]\ntype i\n"
                            "wait-for Total Holds    : 50 - Fuel Ore=10 Empty=40\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  // Display; to sector 1 by autopilot, Terra, 40 groups taken; home;
  // the planet, colonists left in production 1; off the planet; the next
  // trip ended at the autopilot's question, which the player declines.
  // The 40 holds are empty again: the colonists stayed on the planet.
  EXPECT_EQ(p.received(), "\r8\re" "d" "1\re" "l1\rt\r" "8\re" "l2\rsnl1\r\rq" "1\r" "n" "i");
  EXPECT_TRUE(has_line(p.trace(), "message: Does your ship have a Trans-Warp Drive?  Y/N")) << p.trace();
}

// Seed 1: sector 109, next to Hataqua, holds Zeu, Class 2 (BSB). One
// cycle of Sell/Steal/Move from there: the Fuel Ore sold, Equipment stolen,
// the move to sector 3, whose Class 6 port has no sale of its own here.
TEST(AutomationSession, SellStealMoveSellsStealsAndMovesOn) {
  AutomationRun p;
  const RunResult r = p.run(std::string(kToHataqua) +
                            "type 109\nkey Enter\nwait-for Command [TL=00:00:00]:[109] (?=Help) :\n"
                            "key Alt-C\ntype 3\nkey Enter\nwait-main\n"
                            "type i\nwait-for Total Holds    : 50 - Equipment=50 Empty=0\n");
  ASSERT_EQ(r.exit_status, 0) << r.err << p.trace();
  EXPECT_EQ(p.received(), "\r3\r109\r" "pt\r339\r334\r329\r0\r" "pr\rs3\r" "3\r" "i");
  EXPECT_TRUE(has_line(p.trace(), "message: No sale is known for this port's class. Aborting macro.")) << p.trace();
}

}  // namespace
}  // namespace orv::test
