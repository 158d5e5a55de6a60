// The settings file: its bytes, its reading, and the configuration menu's
// items.
#include <gtest/gtest.h>

#include "config/settings_file.h"
#include "terminal/state.h"
#include "testlib/test_platform.h"

namespace orv::config {
namespace {

using test::Rig;

// Fields start at columns 1, 15, 29 and 43; numbers are " n ".
std::string zone(std::string field) {
  field.resize(14, ' ');
  return field;
}
const std::string kDefaultFile = zone(" 1 ") + zone(" 1 ") + "LPT1\r\n" +
                                 zone(" 2 ") + zone(" 0 ") + zone("Class 0") + "Class 9\r\n" +
                                 zone(" 3 ") + zone(" 2400 ") + " 1000 \r\n" +
                                 std::string(28, ' ') + "\r\n";

Rig& game(Rig& rig) {
  rig.st->game_name = "TEST";
  return rig;
}

TEST(SettingsFile, DefaultsAreWrittenByteForByteAndPrivately) {
  Rig rig;
  game(rig);
  write_settings(*rig.st);
  EXPECT_EQ(rig.dir.read("TEST.cfg"), kDefaultFile);
}

TEST(SettingsFile, EveryFieldSurvivesARoundTrip) {
  Settings s;
  s.printer_port = "LPT2";
  s.comm_port = 4;
  s.handshake = 3;
  s.irq = 7;
  s.baud_bps = 57600;
  s.universe_size = 5000;
  s.port_alert_1 = "Class 4";
  s.port_alert_2 = "Class 0";
  s.sound = false;
  s.space_graphics = false;
  const ShipData ship{"YES", "NO ", "secret word 15c"};
  const auto lines = format_settings(s, ship);
  Settings back;
  ShipData ship_back;
  EXPECT_TRUE(parse_settings(lines, 4, back, ship_back));
  EXPECT_EQ(format_settings(back, ship_back), lines);
  EXPECT_EQ(back.printer_port, "LPT2");
  EXPECT_EQ(back.baud_bps, 57600);
  EXPECT_EQ(back.universe_size, 5000);
  EXPECT_FALSE(back.sound);
  EXPECT_EQ(ship_back.password, "secret word 15c");
  EXPECT_EQ(lines[3], "YES           NO            secret word 15c");
}

TEST(SettingsFile, HandWrittenAndDamagedFiles) {
  // A fourth line that starts with blanks keeps its password; a hand-written
  // 1200 baud stays.
  {
    Settings s;
    ShipData ship;
    const std::array<std::string, 4> lines = {" 1 1 LPT1", " 1 0 Class 3 Class 5", " 4 1200 2500",
                                              "                            hunter2"};
    EXPECT_TRUE(parse_settings(lines, 4, s, ship));
    EXPECT_EQ(s.baud_bps, 1200);
    EXPECT_EQ(s.universe_size, 2500);
    EXPECT_EQ(s.port_alert_1, "Class 3");
    EXPECT_EQ(s.port_alert_2, "Class 5");
    EXPECT_EQ(ship.password, "hunter2");
    EXPECT_EQ(ship.planet_scanner, "   ");
  }
  // Unreadable fields keep their defaults and the damage is reported.
  {
    Settings s;
    ShipData ship;
    const std::array<std::string, 4> lines = {"x y", " 9 1 Class 1", " 3 2400 999999999", ""};
    EXPECT_FALSE(parse_settings(lines, 2, s, ship));
    EXPECT_TRUE(s.sound);
    EXPECT_EQ(s.comm_port, 2);
    EXPECT_EQ(s.handshake, 1);
    EXPECT_EQ(s.universe_size, 1000);
  }
}

TEST(SettingsFile, LoadReadsTheFileAndTheScanReportMarks) {
  Rig rig;
  game(rig);
  rig.dir.write("test.CFG", " 0            1            LPT1\r\n 0 0 Class 0       Class 9\r\n 3 2400 1000\r\n\r\n");
  rig.dir.write("TEST.DAT",
                "** Some Other Section\r\n"
                "** You Found These Planets And Ports:\r\n"
                "  12   Stardock, Class 9 (Special)\r\n"
                "------------------------------------\r\n"
                "** You Have Been Busted At These Ports:\r\n"
                "---------------------------------------\r\n"
                "        12        40       900\r\n"
                "      6000         0\r\n");
  load_settings(*rig.st);
  const State& st = *rig.st;
  EXPECT_FALSE(st.settings.sound);
  EXPECT_EQ(st.settings.comm_port, 0);
  EXPECT_EQ(st.macro_var[16], "  12");
  ASSERT_EQ(st.busted.size(), 1001u);
  std::vector<int> set;
  for (std::size_t i = 0; i < st.busted.size(); ++i)
    if (st.busted[i]) set.push_back(static_cast<int>(i));
  EXPECT_EQ(set, (std::vector<int>{12, 40, 900}));
}

struct MenuCase {
  const char* keys;
  void (*check)(const Settings&);
};

TEST(ConfigurationMenu, ItemsStepThroughTheirValuesAndEnterWrites) {
  const MenuCase cases[] = {
      {"55555", [](const Settings& s) { EXPECT_EQ(s.baud_bps, 57600); }},
      {"555555", [](const Settings& s) { EXPECT_EQ(s.baud_bps, 2400); }},
      {"1", [](const Settings& s) { EXPECT_EQ(s.printer_port, "LPT2"); }},
      {"222", [](const Settings& s) { EXPECT_EQ(s.comm_port, 0); }},
      {"3333", [](const Settings& s) { EXPECT_EQ(s.handshake, 0); }},
      {"44444", [](const Settings& s) { EXPECT_EQ(s.irq, 2); }},
      {"666666666", [](const Settings& s) { EXPECT_EQ(s.universe_size, 1000); }},
      {"77777", [](const Settings& s) { EXPECT_EQ(s.port_alert_1, "Class 5"); }},
      {"8", [](const Settings& s) { EXPECT_EQ(s.port_alert_2, "Class 0"); }},
      {"90x", [](const Settings& s) { EXPECT_FALSE(s.sound || s.space_graphics); }},
  };
  for (const MenuCase& c : cases) {
    Rig rig;
    game(rig);
    rig.st->busted.assign(1001, 0);
    rig.plat->push_text(c.keys);
    rig.plat->push_key("\r");
    configuration_menu(*rig.st);
    SCOPED_TRACE(c.keys);
    c.check(rig.st->settings);
    EXPECT_TRUE(rig.dir.exists("TEST.cfg"));
    EXPECT_EQ(rig.st->busted.size(), static_cast<std::size_t>(rig.st->settings.universe_size) + 1);
  }
}

TEST(ConfigurationMenu, ABaudRateTheMenuDoesNotOfferIsLeftAlone) {
  Rig rig;
  game(rig);
  rig.st->settings.baud_bps = 1200;
  rig.plat->push_text("5\r");
  configuration_menu(*rig.st);
  EXPECT_EQ(rig.st->settings.baud_bps, 1200);
}

TEST(ConfigurationMenu, BustedPortsOfThisRunSurviveLeavingTheMenu) {
  for (const char* keys : {"9\r", "6\r", "66666666\r"}) {
    Rig rig;
    game(rig);
    rig.st->busted.assign(1001, 0);
    rig.st->busted[77] = 1;
    rig.st->busted[999] = 1;
    rig.plat->push_text(keys);
    configuration_menu(*rig.st);
    EXPECT_EQ(rig.st->busted[77], 1) << keys;
    EXPECT_EQ(rig.st->busted[999], 1) << keys;
  }
}

}  // namespace
}  // namespace orv::config
