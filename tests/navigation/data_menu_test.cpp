// The data menu: its dispatch by key letter, the load before the tools that
// need sectors, and the three items it carries out itself.
#include "navigation/data_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/keyboard.h"
#include "database/database.h"
#include "screen_rig.h"

namespace orv::test {
namespace {

using navigation::DataItem;
using navigation::data_item_code;

TEST(DataMenu, KeyLettersGiveTheItemCodesWithEBeforeH) {
  const std::string_view screen_order = "CMSNPRDUHEWFAO";
  const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14};
  for (std::size_t i = 0; i < screen_order.size(); ++i)
    EXPECT_EQ(data_item_code(screen_order[i]), codes[i]) << screen_order[i];
  for (char c : {'B', 'Z', 'h', '1', ' ', '\0'}) EXPECT_EQ(data_item_code(c), 0) << int(c);
}

TEST(DataMenu, HRunsThePathFinderAndEtheDeadEnds) {
  NavRig r;
  r.st().universe = make_universe(1000, {{1, {2}}, {2, {1, 3, 4}}, {3, {2}}, {4, {2}}});
  // H: standard path 1 to 2; E: the dead ends; then the menu closes.
  r.keys("Hx1\r2\rE\r");
  navigation::data_menu(r.parts());
  const std::vector<std::string> m = r.messages();
  const auto at = [&](std::string_view text) { return std::find(m.begin(), m.end(), text) - m.begin(); };
  const auto path_prompt = at("Hit `T' for Transwarp path.   Any other key for Standard path...");
  const auto dead_ends = at("Please wait while data is processed!");
  EXPECT_LT(path_prompt, dead_ends);
  EXPECT_LT(dead_ends, std::ssize(m));
  EXPECT_TRUE(r.rig.dir.exists("GAME.END"));
}

TEST(DataMenu, EnterOrEscapeCloseTheMenuAndPutTheScreenBack) {
  for (const platform::Key& close : {platform::Key(1, '\r'), kEscape}) {
    NavRig r;
    r.ega().fill_rect(0, 0, 639, 349, 5);
    const std::vector<std::uint8_t> before = r.ega().page_pixels(0);
    // An unknown letter, a function key and a digit are ignored; D runs
    // its item and the menu stays open until the closing key.
    r.keys("Z");
    r.key(std::string{'\0', char(59)});
    r.keys("7D");
    r.key(close);
    navigation::data_menu(r.parts());
    EXPECT_EQ(r.rig.plat->pushed_keys_left(), 0u);
    EXPECT_EQ(r.count_message("Choose An Option..."), 5);
    EXPECT_TRUE(r.has_message("GAME.DAT - Was not found. Only those in memory erased."));
    // The terminal area is as it was (the panel below has its fields
    // repainted, the message line is cleared).
    std::vector<std::uint8_t> after = r.ega().page_pixels(0);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(after[static_cast<std::size_t>(y * 640 + x)], before[static_cast<std::size_t>(y * 640 + x)])
            << x << "," << y;
    EXPECT_EQ(r.st().panel.terminal_rows, status::kSplitRows) << "the layout is given back";
  }
}

TEST(DataMenu, ToolsNeedingSectorsWithoutASectorFileSayNotFound) {
  NavRig r;
  int rereads = 0;
  const auto reread = r.parts().reread_settings;
  r.parts().reread_settings = [&] {
    ++rereads;
    reread();
  };
  bool merge_window = false;
  for (DataItem item : {DataItem::kNearestPorts, DataItem::kPathBetween, DataItem::kDeadEnds}) {
    navigation::run_data_item(r.parts(), item, merge_window);
  }
  EXPECT_EQ(rereads, 3) << "the configuration is read again before each load";
  EXPECT_EQ(r.count_message(navigation::kDatabaseMissing), 3);
  EXPECT_FALSE(r.st().universe.database_loaded);
  EXPECT_FALSE(r.rig.dir.exists("GAME.END"));
}

TEST(DataMenu, ItemsOfOtherFeaturesRunTheirHooksOrSayNotAvailable) {
  NavRig r;
  r.st().universe = make_universe(1000, {{1, {2}}, {2, {1}}});
  int ran = 0;
  // The program binds every report; unbound ones say so.
  r.parts().hooks = {};
  r.parts().hooks.paired_ports = [&] { ++ran; };
  bool merge_window = false;
  navigation::run_data_item(r.parts(), DataItem::kPairedPorts, merge_window);
  EXPECT_EQ(ran, 1);
  for (DataItem item : {DataItem::kNearestPorts, DataItem::kPortsToRob, DataItem::kUnexploredSectors,
                        DataItem::kOneWayWarps, DataItem::kAddReminder, DataItem::kOldTraderReports})
    navigation::run_data_item(r.parts(), item, merge_window);
  EXPECT_EQ(r.count_message(app::kNotAvailable), 6);
}

TEST(DataMenu, LogItemsLookForTheGamesLogFile) {
  NavRig r;
  std::vector<std::string> scanned;
  r.parts().hooks.scan_log = [&](std::string_view name) { scanned.emplace_back(name); };
  bool merge_window = false;
  navigation::run_data_item(r.parts(), DataItem::kScanLog, merge_window);
  navigation::run_data_item(r.parts(), DataItem::kTraders, merge_window);
  EXPECT_TRUE(r.has_message("Unable to find  GAME.LOG  in the current directory"));
  EXPECT_TRUE(r.has_message("GAME.LOG - cannot be found to scan."));
  EXPECT_TRUE(scanned.empty());
  r.rig.dir.write("GAME.LOG", "Command [TL=00:00:00]:[1] (?=Help) : \r\n");
  navigation::run_data_item(r.parts(), DataItem::kScanLog, merge_window);
  EXPECT_EQ(scanned, std::vector<std::string>{"GAME.LOG"});
  EXPECT_TRUE(r.has_message("Please wait while the .LOG file is being scanned..."));
}

// The program's own binding of the scan: the report is written from the log.
TEST(DataMenu, TheProgramScansTheLogIntoTheReport) {
  NavRig r;
  r.rig.dir.write("GAME.LOG", "Command [TL=00:00:00]:[1] (?=Help) : \r\n");
  bool merge_window = false;
  navigation::run_data_item(r.parts(), DataItem::kScanLog, merge_window);
  EXPECT_TRUE(r.rig.dir.exists("GAME.DAT"));
}

constexpr std::string_view kReportHead =
    "** You Found These Planets And Ports:\r\n"
    "   7 : Stardock, Class 9 (Special)       :    8    9\r\n"
    "------------------------------------------------------------------------------\r\n";

TEST(DataMenu, DeleteBustedPortsRemovesTheSectionAndTheFlags) {
  NavRig r;
  r.rig.dir.write("GAME.SCT", "   1    2\r\n   2    1\r\n");
  r.rig.dir.write("GAME.DAT", std::string(kReportHead) + "** You Have Been Busted At These Ports:\r\n\r\n"
                                                         "         5        12\r\n");
  r.st().game.busted[5] = 1;
  r.st().game.busted[40] = 1;  // set in memory only
  navigation::delete_busted_ports(r.parts());
  EXPECT_EQ(r.rig.dir.read("GAME.DAT"), kReportHead);
  EXPECT_TRUE(r.has_message("All Done!"));
  for (int f : r.st().game.busted) ASSERT_EQ(f, 0);
  EXPECT_FALSE(r.rig.dir.exists("Temp.Fil"));
  // The next load finds no busted sector, and the StarDock is still there.
  database::load_database(r.st().database_parts, "GAME", false);
  for (int f : r.st().game.busted) ASSERT_EQ(f, 0);
  EXPECT_EQ(r.st().universe.stardock_sector, "   7");
}

TEST(DataMenu, DeleteBustedPortsWithoutAReportClearsTheFlagsInMemory) {
  NavRig r;
  r.st().game.busted[3] = 1;
  navigation::delete_busted_ports(r.parts());
  EXPECT_TRUE(r.has_message("GAME.DAT - Was not found. Only those in memory erased."));
  for (int f : r.st().game.busted) ASSERT_EQ(f, 0);
  EXPECT_FALSE(r.rig.dir.exists("GAME.DAT"));
}

TEST(DataMenu, ChangeGameFilesToAGameWithoutFiles) {
  NavRig r;
  r.rig.dir.write("GAME.SCT", "   1    2\r\n   2    1\r\n");
  database::load_database(r.st().database_parts, "GAME", false);
  ASSERT_TRUE(r.st().universe.database_loaded);
  r.st().settings.universe_size = 2000;
  r.st().game.busted.assign(2001, 0);
  r.st().game.busted[9] = 1;  // recorded for GAME, saved on leaving it
  // An empty name and one that could name a path elsewhere are asked again.
  r.keys("\r../x\rother\r");
  bool merge_window = false;
  navigation::run_data_item(r.parts(), DataItem::kChangeGameFiles, merge_window);
  EXPECT_EQ(r.st().game_name, "OTHER");
  EXPECT_EQ(r.st().settings.universe_size, config::Settings{}.universe_size);
  EXPECT_FALSE(r.st().universe.database_loaded);
  EXPECT_EQ(r.st().universe.explored_percent, 0);
  EXPECT_NE(r.rig.dir.read("GAME.DAT").find("         9"), std::string::npos);
  EXPECT_FALSE(r.rig.dir.exists("OTHER.DAT"));
  EXPECT_EQ(r.count_message("Please enter the name of the database you wish to use:"), 3);
}

TEST(DataMenu, MergeAsksForAFileAndSaysWhenItIsMissing) {
  NavRig r;
  r.keys("MNOPE.SCT\r\r");
  navigation::data_menu(r.parts());
  EXPECT_TRUE(r.has_message("NOPE.SCT - does not exist in current directory."));
  // The merge window's area is cleared when the menu closes.
  int lit = 0;
  for (int y = 0; y <= 127; ++y)
    for (int x = 0; x < 640; ++x) lit += r.ega().pixel(x, y) != 0;
  EXPECT_LT(lit, 200) << "only the stars";
  r.rig.dir.write("MORE.SCT", "   1    2    3\r\n");
  r.keys("MMORE.SCT\r\r");
  navigation::data_menu(r.parts());
  EXPECT_TRUE(r.st().universe.database_loaded);
  EXPECT_EQ(r.st().universe.warp(1, 2), 3);
}

}  // namespace
}  // namespace orv::test
