// The recogniser as a session meets it: the game's text arrives over the
// link (colour sequences and all) and goes through the main loop and the
// terminal, which hands the recogniser its line starts and lines.
#include <gtest/gtest.h>

#include <string>

#include "status/screen_checks.h"

namespace orv::test {
namespace {

struct Session : Started {
  // Feeds `text` over the link and runs the main loop until it is read.
  void receive(const std::string& text) {
    wire.incoming += text;
    for (int pass = 0; pass < 100 && !wire.incoming.empty(); ++pass) app::main_loop_pass(st());
    ASSERT_TRUE(wire.incoming.empty());
  }
  // The row of the line completed last (the cursor is on the row below).
  int last_row() { return ega().cursor_row() - 1; }
};

constexpr const char* kCommand = "\x1b[35mCommand [\x1b[1;33mTL\x1b[0;33m=\x1b[1;33m00:00:00\x1b[0;35m]:[1] (?=Help)? : ";

TEST(RecogniserSession, GameLinesThroughTheLink) {
  Session s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  st.settings.sound = true;
  st.settings.port_alert_1 = "Class 0";
  st.settings.port_alert_2 = "Class 9";

  s.receive(std::string(kCommand) + "\r\n");
  EXPECT_EQ(orv::status::location_number(st.game.location), 1);

  // A move: the sector display, then the warps line.
  st.macro_var[18] = " 987";
  s.receive("\r\n\x1b[1;32mSector  \x1b[33m: \x1b[1;36m1234 \x1b[0;32min \x1b[34mThe Sphere.\r\n"
            "\x1b[32mWarps to Sector(s) \x1b[1;33m:\x1b[0;32m (22) - 3131\r\n");
  EXPECT_EQ(st.macro_var[15], " 987 > 1234");
  EXPECT_EQ(st.macro_var[18], "1234");

  // An ether probe's sector display does not move the player.
  s.receive("Probe entering sector : 400\r\n\r\n"
            "Sector  : 400 in uncharted space.\r\n"
            "Ports   : Eta, Class 5 (SBS)\r\n");
  EXPECT_EQ(st.macro_var[19], "Class 5");
  EXPECT_EQ(st.macro_var[18], "1234");
  EXPECT_EQ(st.macro_var[15], " 987 > 1234");

  // Enemy mines sound the siren; own mines nothing.
  st.plat.clear_played();
  s.receive("Mines   : 10 (Type 1 Armid) (belong to your Corp)\r\n");
  EXPECT_TRUE(st.plat.played().empty());
  s.receive("Mines   : 10 (Type 1 Armid) (NOT yours!)\r\n");
  EXPECT_EQ(st.plat.played().size(), 134u);
  const int mines_y = 8 * (s.last_row() + 1) - 28;
  EXPECT_EQ(s.ega().pixel(548, mines_y - 2), 15) << "mines box border";

  // At the computer prompt traders are not announced.
  s.receive("\x1b[35mComputer command [TL=00:00:00]:[1234] (?=Help)? \r\n");
  ASSERT_EQ(orv::status::location_number(st.game.location), 2);
  st.plat.clear_played();
  s.receive("Traders : Capt. Zed, w/ 30 ftrs\r\n");
  EXPECT_TRUE(st.plat.played().empty());
  EXPECT_NE(s.ega().pixel(571, 8 * (s.last_row() + 1) - 30), 10);
  s.receive(std::string(kCommand) + "\r\n");
  ASSERT_EQ(orv::status::location_number(st.game.location), 1);

  // A shop the panel has no list for is hatched; the StarDock list returns.
  s.receive("<StarDock> Where to? (?=Help) \r\n");
  ASSERT_EQ(orv::status::location_number(st.game.location), 4);
  s.receive("<Galactic Bank> So, what can I do for you? \r\n");
  EXPECT_EQ(orv::status::location_number(st.game.location), 7);
  EXPECT_TRUE(area_hatched(s.ega()));
  s.receive("<StarDock> Where to? (?=Help) \r\n");
  EXPECT_EQ(orv::status::location_number(st.game.location), 4);
  EXPECT_FALSE(area_hatched(s.ega()));
  s.receive(std::string(kCommand) + "\r\n");

  // Busted in sector 512; its next port report says so.
  s.receive("Sector  : 512 in The Sphere.\r\nWarps to Sector(s) : 3\r\n");
  ASSERT_EQ(st.macro_var[18], " 512");
  s.receive("The port Guards catch you red handed!\r\n");
  EXPECT_EQ(st.game.busted[512], 1);
  s.receive("Sector  : 512 in The Sphere.\r\nPorts   : Oxy, Class 1 (BBS)\r\n");
  const int row = s.last_row();
  const auto mark = colour_counts(s.ega(), 309, 8 * (row - 1), 392, 8 * (row - 1) + 7);
  EXPECT_GT(mark[14], 300) << "yellow box on row " << row;
  EXPECT_EQ(mark[14] + mark[1], 84 * 8) << "dark blue lettering on it";
}

}  // namespace
}  // namespace orv::test
