// The game-text recogniser: prompts and the game location, the current
// sector and last move, alerts with their boxes, icons and sounds, and
// busted ports. Lines are handed over as the terminal hands them: the
// cursor already on the row below, the line not yet in the history.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "status/icons.h"
#include "status/panel.h"
#include "status/recogniser.h"
#include "status/screen_checks.h"
#include "terminal/display.h"

namespace orv::test {
namespace {

using screen::Ega;

// The panel drawn (so the icons exist), the window black, sound off unless
// a test turns it on, a universe of 1000 sectors.
struct Game {
  Game() {
    install_icon_file(rig.dir);
    State& s = st();
    status::draw_main_screen(s.status_parts);
    s.ega.fill_rect(0, 0, 639, 199, 0);
    s.ega.copy_page(0, 1);
    s.settings.sound = false;
    s.settings.universe_size = 1000;
    s.game.busted.assign(1001, 0);
    s.plat.clear_played();
  }
  State& st() { return *rig.st; }
  Ega& ega() { return rig.st->ega; }

  // A completed line printed on `row`: the recogniser sees it with the
  // cursor on the next row, then it joins the history.
  void line(std::string_view text, int row = 10) {
    if (text.size() >= 8) status::recognise_prompt(st().status_parts, text.substr(0, 8));
    ega().locate(row + 1, 1);
    status::recognise_line(st().status_parts, text);
    terminal::add_to_history(st().display_parts, text);
  }
  void prompt(std::string_view text) {
    status::recognise_prompt(st().status_parts, text.substr(0, 8));
    terminal::add_to_history(st().display_parts, text);
  }

  Rig rig;
};

// --- the game location ------------------------------------------------------

TEST(Prompts, TransitionsFollowTheTable) {
  struct Case {
    int from;
    const char* start;
    int to;      // -1: unchanged
    bool drawn;  // the new location's menu replaces the menu area
  } cases[] = {
      {0, "Command ", 1, true},  {0, "Computer", 2, true},  {0, "Planet c", 3, true},
      {0, "<StarDoc", 4, true},  {0, "Corporat", 5, true},  {0, "Planet #", -1, false},
      {0, "Citadel ", -1, false}, {1, "Computer", 2, true}, {1, "Planet #", 3, true},
      {1, "<StarDoc", 4, true},  {1, "Corporat", 5, true},  {1, "Planet c", -1, false},
      {1, "Command ", -1, false}, {2, "Command ", 1, true}, {2, "Citadel ", 6, true},
      {2, "Computer", -1, false}, {5, "Command ", 1, true}, {5, "Citadel ", 6, true},
      {3, "Command ", 1, true},  {3, "<Enter C", 6, true},  {3, "Citadel ", -1, false},
      {4, "Command ", 1, true},  {4, "<Hardwar", 7, true},  {4, "<Tavern>", 8, true},
      {4, "<StarDoc", -1, false}, {4, "Computer", -1, false}, {6, "Planet c", 3, true},
      {6, "Corporat", 5, true},  {6, "Computer", 2, true},  {6, "Command ", -1, false},
      {7, "<StarDoc", 4, true},  {7, "Command ", 1, true},  {7, "<Hardwar", -1, false},
      {8, "<StarDoc", 4, true},  {8, "Command ", 1, true},  {8, "<Tavern>", -1, false},
      {1, "command ", -1, false}, {0, " Command", -1, false},
  };
  for (const Case& c : cases) {
    Game g;
    g.st().game.location = static_cast<orv::status::GameLocation>(c.from);
    g.ega().fill_rect(285, 205, 636, 293, 1);
    status::recognise_prompt(g.st().status_parts, c.start);
    const std::string what = std::to_string(c.from) + " \"" + c.start + "\"";
    EXPECT_EQ(orv::status::location_number(g.st().game.location), c.to < 0 ? c.from : c.to) << what;
    const auto n = colour_counts(g.ega(), 285, 205, 636, 293);
    if (c.drawn) {
      EXPECT_EQ(n[1], 0) << what;
      EXPECT_GT(n[4], 0) << what;  // key letters
    } else {
      EXPECT_EQ(n[1], 352 * 89) << what;
    }
  }
}

TEST(Prompts, AnotherShopIsHatchedAndTheStarDockMenuComesBack) {
  Game g;
  State& st = g.st();
  g.prompt("Command [TL=00:00:00]:[512] (?=Help)? :");
  g.prompt("<StarDock> Where to? (?=Help)");
  ASSERT_EQ(orv::status::location_number(st.game.location), 4);
  EXPECT_FALSE(area_hatched(g.ega()));
  g.prompt("<Galactic Bank> Your choice?");
  EXPECT_EQ(orv::status::location_number(st.game.location), 7);
  EXPECT_TRUE(area_hatched(g.ega()));
  g.prompt("<StarDock> Where to? (?=Help)");
  EXPECT_EQ(orv::status::location_number(st.game.location), 4);
  EXPECT_FALSE(area_hatched(g.ega()));
  // The StarDock list stands in its column from x = 338.
  EXPECT_GT(colour_counts(g.ega(), 345, 206, 351, 213)[4], 0);
  EXPECT_EQ(pixels_not(g.ega(), 7, 286, 206, 337, 293), 0);
}

TEST(Prompts, NothingHappensDuringACapture) {
  Game g;
  State& st = g.st();
  // The path capture draws nothing at all (a listing draws its figure).
  st.capture.mode = orv::terminal::CaptureMode::kPath;
  st.macro_var[18] = " 512";
  const auto before = g.ega().save_block(0, 0, 639, 349);
  // Received text goes to the recogniser only while nothing is captured.
  terminal::process_received(st.display_parts, "Command [TL=00:00:00]:[512] (?=Help)? :\r\n");
  terminal::process_received(st.display_parts, "Ships   : Big Ship\r\nThe port Guards ...\r\n");
  EXPECT_EQ(orv::status::location_number(st.game.location), 0);
  EXPECT_EQ(st.game.busted[512], 0);
  EXPECT_EQ(g.ega().save_block(0, 0, 639, 349).bytes, before.bytes);
}

// --- the current sector --------------------------------------------------------

TEST(CurrentSector, WarpsToTakesTheSectorFromTheLatestSectorLine) {
  Game g;
  State& st = g.st();
  st.game.location = static_cast<orv::status::GameLocation>(1);
  st.macro_var[18] = " 987";
  g.line("Sector  : 77 in The Sphere.");
  g.line("Sector  : 1234 in The Sphere.");
  g.line("Ports   : none");
  st.macro_var[18] = " 987";
  st.macro_var[15].clear();
  g.line("Warps to Sector(s) :  (22) - 3131");
  EXPECT_EQ(st.macro_var[15], " 987 > 1234");
  EXPECT_EQ(st.macro_var[15].size(), 11u);
  EXPECT_EQ(st.macro_var[18], "1234");
  // Drawn in the last-move field, yellow on cyan.
  Rig expect;
  expect.st->ega.draw_text(screen::kReplace, " 987 > 1234", 183, 272, 14, 3, 8);
  EXPECT_TRUE(same_area(g.ega(), 0, expect.st->ega, 0, 183, 272, 270, 279));

  // The same sector again changes nothing.
  g.line("Warps to Sector(s) :  (22) - 3131");
  EXPECT_EQ(st.macro_var[15], " 987 > 1234");
  EXPECT_EQ(st.macro_var[18], "1234");
}

TEST(CurrentSector, WarpsToEdgeCases) {
  {
    // A current sector ending in a blank is trimmed and the field redrawn.
    Game g;
    g.st().game.location = static_cast<orv::status::GameLocation>(1);
    g.st().macro_var[18] = "12  ";
    g.st().macro_var[15] = "   3 >   12";
    g.line("Sector  : 50 in space");
    g.line("Warps to Sector(s) : 2");
    EXPECT_EQ(g.st().macro_var[18], "12");
    EXPECT_EQ(g.st().macro_var[15], "   3 >   12");
    EXPECT_GT(colour_counts(g.ega(), 183, 272, 270, 279)[14], 10);
  }
  {
    // A sector line whose number runs to its end (no blank) stops it.
    Game g;
    g.st().game.location = static_cast<orv::status::GameLocation>(1);
    g.st().macro_var[18] = "   5";
    g.line("Sector  : 50");
    g.line("Warps to Sector(s) : 2");
    EXPECT_EQ(g.st().macro_var[18], "   5");
    EXPECT_EQ(pixels_not(g.ega(), 3, 183, 272, 270, 279), 0);
  }
  {
    // Only at the main prompt, and the field only in the split layout.
    Game g;
    g.st().game.location = static_cast<orv::status::GameLocation>(2);
    g.line("Sector  : 50 in space");
    g.line("Warps to Sector(s) : 2");
    EXPECT_EQ(g.st().macro_var[18], "");
    g.st().game.location = static_cast<orv::status::GameLocation>(1);
    g.st().settings.space_graphics = false;
    status::toggle_layout(g.st().status_parts, g.st().panel_fields());
    g.line("Warps to Sector(s) : 2");
    EXPECT_EQ(g.st().macro_var[18], "  50");
    EXPECT_EQ(g.st().macro_var[15], " >   50");
    EXPECT_EQ(pixels_not(g.ega(), 0, 183, 272, 270, 279), 0);
  }
}

TEST(PortReport, ClassIsNotedAndTheMoveFollowedUnlessTheSectorCameFromAProbe) {
  Game g;
  State& st = g.st();
  st.macro_var[18] = "   7";
  g.line("Sector  : 345 in uncharted space.");
  g.line("Ports   : Zeta, Class 2 (BSB)");
  EXPECT_EQ(st.macro_var[19], "Class 2");
  EXPECT_EQ(st.macro_var[18], " 345");
  EXPECT_EQ(st.macro_var[15], "   7 >  345");

  // An ether probe's report: "Probe" two lines above the sector line.
  g.line("Probe entering sector : 400");
  g.line("");
  g.line("Sector  : 400 in uncharted space.");
  g.line("Ports   : Eta, Class 5 (SBS)");
  EXPECT_EQ(st.macro_var[19], "Class 5");
  EXPECT_EQ(st.macro_var[18], " 345");
  EXPECT_EQ(st.macro_var[15], "   7 >  345");

  // "Class" before the 12th character is not the port's class.
  g.line("Sector  : 401 in uncharted space.");
  g.line("Ports   : Class 8");
  EXPECT_EQ(st.macro_var[19], "Class 5");
  EXPECT_EQ(st.macro_var[18], " 401");
}

// An ether probe's sector display ("Probe entering sector" two lines
// above the sector line) is not the ship's move: its "Warps to" moves
// neither the current sector nor the last move. The ship's own move after
// it does.
TEST(CurrentSector, AProbesSectorDisplayIsNotTheShipsMove) {
  Game g;
  State& st = g.st();
  st.game.location = status::GameLocation::kCommand;
  st.macro_var[18] = "   7";
  st.macro_var[15] = "   3 >    7";
  g.line("Probe entering sector : 400");
  g.line("");
  g.line("Sector  : 400 in uncharted space.");
  g.line("Warps to Sector(s) :  12 - 13");
  EXPECT_EQ(st.macro_var[18], "   7");
  EXPECT_EQ(st.macro_var[15], "   3 >    7");
  g.line("Probe entering sector : 12");
  g.line("");
  g.line("Sector  : 12 in uncharted space.");
  g.line("Ports   : Eta, Class 5 (SBS)");
  g.line("Warps to Sector(s) :  400");
  EXPECT_EQ(st.macro_var[18], "   7");
  EXPECT_EQ(st.macro_var[15], "   3 >    7");
  // The ship moves: its own sector display follows.
  g.line("Sector  : 8 in uncharted space.");
  g.line("Warps to Sector(s) :  7");
  EXPECT_EQ(st.macro_var[18], "   8");
  EXPECT_EQ(st.macro_var[15], "   7 >    8");
}

// The "<<BUSTED>>" mark: a yellow box with the text in dark blue on the
// row of the line.
int busted_marks(const Ega& e, int row) {
  const auto n = colour_counts(e, 309, 8 * row - 17, 392, 8 * row - 9);
  return n[14] > 300 && n[1] > 40 && n[14] + n[1] == 84 * 9 ? 1 : 0;
}

TEST(BustedPorts, ThePortGuardsFlagTheSectorAndItsNextReportShowsBusted) {
  Game g;
  State& st = g.st();
  st.macro_var[18] = " 512";
  g.line("The port Guards catch you ...", 5);
  EXPECT_EQ(st.game.busted[512], 1);
  g.line("Sector  : 512 in The Sphere.", 8);
  g.line("Ports   : Oxy, Class 1 (BBS)", 9);
  EXPECT_EQ(busted_marks(g.ega(), 10), 1);
  // A port report elsewhere shows no mark.
  g.line("Sector  : 513 in The Sphere.", 12);
  g.line("Ports   : Oxy, Class 1 (BBS)", 13);
  EXPECT_EQ(busted_marks(g.ega(), 14), 0);
  EXPECT_EQ(pixels_not(g.ega(), 0, 300, 8 * 14 - 20, 400, 8 * 14 - 8), 0);
}

// A sector number too big for 16 bits must not come out as another sector:
// 70000 would wrap to 4464.
TEST(BustedPorts, BigSectorNumbersDoNotWrapOntoOtherSectors) {
  Game g;
  State& st = g.st();
  st.settings.universe_size = 5000;
  st.game.busted.assign(5001, 0);
  st.macro_var[18] = "70000";
  g.line("The port Guards catch you ...");
  EXPECT_EQ(st.game.busted[4464], 0);
  st.game.busted[4464] = 1;
  g.line("Sector  : 70000 in space", 12);
  g.line("Ports   : Oxy, Class 1 (BBS)", 13);
  EXPECT_EQ(busted_marks(g.ega(), 14), 0);
}

TEST(BustedPorts, SectorsOutsideTheUniverseSetNoFlagAndShowNoMark) {
  Game g;
  State& st = g.st();
  for (const char* sector : {"9999", "   0", "  -5", "", "1001"}) {
    st.macro_var[18] = sector;
    g.line("The port Guards catch you ...");
  }
  for (int v : st.game.busted) EXPECT_EQ(v, 0);
  std::fill(st.game.busted.begin(), st.game.busted.end(), 1);
  for (const char* sector_line : {"Sector  :", "Sector  : none here", "Sector  : 0 in space", "Sector  : 1001 in"}) {
    g.line(sector_line, 12);
    g.line("Ports   : Oxy, Class 1 (BBS)", 13);
    EXPECT_EQ(busted_marks(g.ega(), 14), 0) << sector_line;
  }
}

// --- alerts ----------------------------------------------------------------

// Which alert boxes stand beside a line whose alert top is y: the boxes'
// left edges, found by their border colour along the top.
std::vector<int> boxes_at(const Ega& e, int y) {
  std::vector<int> found;
  const struct {
    int x, border;
  } boxes[] = {{514, 15}, {547, 15}, {570, 10}, {593, 7}, {616, 11}};
  for (const auto& b : boxes)
    if (e.pixel(b.x + 1, y - 2) == b.border && e.pixel(b.x, y + 10) == b.border &&
        e.pixel(b.x + 2, y + 19) == 8)
      found.push_back(b.x);
  return found;
}

TEST(Alerts, EachReportRaisesItsBoxOnlyWhereItShould) {
  struct Case {
    const char* line;
    int location;
    std::vector<int> boxes;
  } cases[] = {
      {"Ships   : Red Dwarf [Owned by] Zed, w/ 20 ftrs,", 1, {514}},
      {"Mines   : 10 (Type 1 Armid) (NOT yours!)", 1, {547}},
      {"Mines   : 10 (Type 1 Armid) (belong to your Corp)", 1, {}},
      {"Mines   : (NOT yours!) 10 (Type 1 Armid)", 1, {}},
      {"Traders : Capt. Zed, w/ 30 ftrs", 1, {570}},
      {"Traders : Capt. Zed, w/ 30 ftrs", 2, {}},
      {"Traders : Capt. Zed, w/ 30 ftrs", 0, {}},
      {"Ferrengi: Grak, w/ 100 ftrs", 1, {570}},
      {"Aliens  : Borg, w/ 5 ftrs", 1, {570}},
      {"Planets : (M) Terra", 2, {593}},
      {"Ports   : Zeta, Class 3 (SBB)", 1, {616}},
      {"Ports   : Zeta, Class 4 (SSB)", 1, {}},
      {" Ships  : pre-selection wants the start of the line", 1, {}},
      {"Ship    : not the ships line", 1, {}},
      {"", 1, {}},
  };
  for (const Case& c : cases) {
    Game g;
    g.st().game.location = static_cast<orv::status::GameLocation>(c.location);
    g.st().settings.port_alert_1 = "Class 9";
    g.st().settings.port_alert_2 = "Class 3";
    g.line(c.line, 10);
    EXPECT_EQ(boxes_at(g.ega(), 8 * 11 - 28), c.boxes) << c.line;
    EXPECT_TRUE(g.st().plat.played().empty()) << "sound is off: " << c.line;
  }
}

TEST(Alerts, IconsSitInTheirBoxesByCopyOrExclusiveOr) {
  struct Case {
    const char* line;
    status::IconId icon;
    int x, dy, fill;
    bool by_xor;
  } cases[] = {
      {"Ships   : Red Dwarf", status::kIconShipControl, 515, -1, 9, true},
      {"Mines   : 3 (Type 1 Armid) (NOT yours!)", status::kIconMines, 548, -1, 4, true},
      {"Aliens  : Borg", status::kIconAliens, 572, 0, 2, false},
      {"Planets : (M) Terra", status::kIconPlanets, 594, -1, 10, true},
      {"Ports   : Zeta, Class 0 (SSS)", status::kIconPortAlert, 617, -1, 10, false},
  };
  for (const Case& c : cases) {
    Game g;
    g.st().game.location = static_cast<orv::status::GameLocation>(1);
    g.line(c.line, 20);
    const int y = 8 * 21 - 28;
    EXPECT_TRUE(shows_block(g.ega(), c.x, y + c.dy, g.st().panel.icons[c.icon], c.by_xor ? c.fill : 0)) << c.line;
  }
}

TEST(Alerts, AlertTopFollowsTheCursorRow) {
  struct Case {
    int row;  // of the line; the cursor is on the next
    int y;
  } cases[] = {{10, 60}, {25, 171}, {24, 172}, {1, 1}, {3, 4}, {39, 292}};
  for (const Case& c : cases) {
    Game g;
    status::toggle_layout(g.st().status_parts, g.st().panel_fields());  // the full layout has rows down to 40
    g.ega().fill_rect(0, 0, 639, 330, 0);
    g.line("Ships   : Red Dwarf", c.row);
    EXPECT_EQ(g.ega().pixel(520, c.y + 19), 8) << "row " << c.row;
    EXPECT_EQ(g.ega().pixel(520, c.y + 20), 0) << "row " << c.row;
  }
}

// What the speaker plays for the same tunes from the same start.
std::vector<platform::Tone> tunes(std::initializer_list<std::string_view> list) {
  Rig r;
  for (std::string_view t : list) r.plat->play(t);
  return r.plat->played();
}

bool same_tones(const std::vector<platform::Tone>& a, const std::vector<platform::Tone>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].frequency_hz != b[i].frequency_hz || std::abs(a[i].duration_ms - b[i].duration_ms) > 1e-6)
      return false;
  return true;
}

constexpr double kTick = 1000.0 / 18.2;

TEST(AlertSounds, TunesAndTonesAsRecorded) {
  const auto contact = tunes({">>", "O0MST180G8P8.MNA16P32MSB-8.P32G"});
  const auto port = tunes({"L4<<T180MN", "MNG8MSB8>D8G8MN<"});
  {
    Game g;
    g.st().settings.sound = true;
    g.line("Ships   : Red Dwarf");
    EXPECT_TRUE(same_tones(g.st().plat.played(), contact));
  }
  {
    Game g;
    g.st().settings.sound = true;
    g.st().game.location = static_cast<orv::status::GameLocation>(1);
    g.line("Traders : Capt. Zed");
    EXPECT_TRUE(same_tones(g.st().plat.played(), contact));
  }
  {
    Game g;
    g.st().settings.sound = true;
    g.line("Ports   : Zeta, Class 0 (SSS)");
    EXPECT_TRUE(same_tones(g.st().plat.played(), port));
  }
  {
    Game g;
    g.st().settings.sound = true;
    g.line("Planets : (M) Terra");
    const auto& t = g.st().plat.played();
    ASSERT_EQ(t.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(t[i].frequency_hz, i % 2 ? 5000 : 6000);
      EXPECT_NEAR(t[i].duration_ms, (i % 2 ? 2 : 4) * kTick, 1e-6);
    }
  }
  {
    // The siren: 700 Hz down to 40 in steps of 10, each with its mirror.
    Game g;
    g.st().settings.sound = true;
    g.line("Mines   : 3 (Type 1 Armid) (NOT yours!)");
    const auto& t = g.st().plat.played();
    ASSERT_EQ(t.size(), 134u);
    for (std::size_t i = 0; i < t.size(); i += 2) {
      const int f = 700 - 10 * static_cast<int>(i / 2);
      EXPECT_EQ(t[i].frequency_hz, f);
      EXPECT_EQ(t[i + 1].frequency_hz, 740 - f);
      EXPECT_NEAR(t[i].duration_ms, 0.1 * kTick, 1e-6);
    }
  }
  {
    // Lift-off: 18 bursts of 31 random tones, each burst lower.
    Game g;
    g.st().settings.sound = true;
    g.line("Blasting off from the StarDock");
    const auto& t = g.st().plat.played();
    ASSERT_EQ(t.size(), 18u * 31u);
    double f = 2400;
    for (std::size_t b = 0; b < 18; ++b) {
      for (std::size_t i = 0; i < 31; ++i) {
        const auto& tone = t[b * 31 + i];
        EXPECT_GE(tone.frequency_hz, 37);
        EXPECT_LE(tone.frequency_hz, f + 37);
        EXPECT_NEAR(tone.duration_ms, 0.06 * kTick, 1e-6);
      }
      f = std::round(f * 0.7);
    }
  }
  {
    // A lost fight: five sweeps 1000 to 400, then 399 to 109.
    Game g;
    g.st().settings.sound = true;
    g.line("You lost 3 fighters");
    const auto& t = g.st().plat.played();
    ASSERT_EQ(t.size(), 5u * 61u + 30u);
    EXPECT_EQ(t[0].frequency_hz, 1000);
    EXPECT_EQ(t[60].frequency_hz, 400);
    EXPECT_EQ(t[61].frequency_hz, 1000);
    EXPECT_EQ(t[305].frequency_hz, 399);
    EXPECT_EQ(t.back().frequency_hz, 109);
    EXPECT_NEAR(t[0].duration_ms, 0.025 * kTick, 1e-6);
    EXPECT_NEAR(t.back().duration_ms, 0.03 * kTick, 1e-6);
  }
  {
    // With sound off, nothing plays but the boxes still come.
    Game g;
    for (const char* line : {"Blasting off", "You lost 2", "Planets : x", "Ships   : y"}) g.line(line);
    EXPECT_TRUE(g.st().plat.played().empty());
    EXPECT_EQ(boxes_at(g.ega(), 8 * 11 - 28), (std::vector<int>{514, 593}));
  }
}

TEST(Alerts, DisruptorRingsLeaveBlackCircles) {
  Game g;
  g.ega().fill_rect(480, 40, 620, 190, 9);
  g.line("Disruptor launched!");
  // A ring is drawn and then taken away in black.
  Rig ring;
  ring.st->ega.circle(550, 110, 30, 15);
  ring.st->ega.circle(540, 120, 45, 15);
  int checked = 0;
  for (int y = 40; y <= 190; ++y)
    for (int x = 480; x <= 620; ++x)
      if (ring.st->ega.pixel(x, y) != 0) {
        ++checked;
        EXPECT_EQ(g.ega().pixel(x, y), 0) << x << "," << y;
      }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(g.ega().pixel(481, 41), 9);
}

}  // namespace
}  // namespace orv::test
