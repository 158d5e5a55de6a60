// The ship's library menu screen and the port class table: their golden
// pictures, and the places the table and the menu fix.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/feature_checks.h"
#include "reports/library_screen.h"
#include "screen/toolkit.h"
#include "status/screen_checks.h"
#include "app/state.h"

namespace orv::reports {
namespace {

// The library's window as the library draws it before the menu.
void library_window(screen::Ui& ui) {
  screen::draw_raised_box(ui, 0, 0, 640, 201, 15, 8, 7);
  screen::draw_panel(ui, 7, 6, 627, 189, 8, 15, 7, 0);
}

TEST(LibraryScreen, EighteenItemsInThreeColumnsWithTheirKeys) {
  // Sets drop duplicates, so a size of 18 below proves that no two items share a key.
  std::set<char> keys;
  std::set<int> columns;
  for (std::size_t i = 0; i < kLibraryItems.size(); ++i) {
    keys.insert(kLibraryItems[i].key);
    columns.insert(kLibraryItems[i].x);
    EXPECT_EQ(kLibraryItems[i].key, kLibraryKeys[i]);
    // Items run down a column of six, 13 pixels apart: index 5 is at 70 + 65 = 135, and index 6
    // starts the next column at 70 again.
    EXPECT_EQ(kLibraryItems[i].y, 70 + 13 * static_cast<int>(i % 6));
  }
  EXPECT_EQ(keys.size(), 18u);
  EXPECT_EQ(columns, (std::set<int>{38, 205, 418}));

  test::Started s;
  ASSERT_TRUE(s.ok);
  library_window(s.st().ui);
  draw_library_screen(s.st().ui);
  const screen::Ega& e = s.ega();
  // Each key label stands 20 pixels left of its item's text: 18 for the column at 38, 185 for 205
  // and 398 for 418.
  EXPECT_TRUE(test::shows_text(e, "H>", 18, 70, 4, 7, 7));
  EXPECT_TRUE(test::shows_text(e, "Z>", 185, 135, 4, 7, 7));
  EXPECT_TRUE(test::shows_text(e, "Location of Deployed Fighters", 418, 109, 0, 7, 7));
  EXPECT_TRUE(test::shows_text(e, "A>", 398, 135, 4, 7, 7));
  test::expect_golden(*s.rig.plat, e, "library_screen.png", 0, 0, 639, 201);
  // The same picture is compared in two bands, the window and a strip lower down. What lies
  // between them is not compared.
  test::expect_golden(*s.rig.plat, e, "library_screen.png", 0, 335, 639, 345);
}

TEST(PortClassTable, RowsStandWhereTheTableSaysAndAKeyReturns) {
  test::Started s;
  ASSERT_TRUE(s.ok);
  library_window(s.st().ui);
  s.st().ega.fill_rect(9, 8, 622, 193, 7);
  // The key is queued before the call because the table does not return until it has one. The
  // check for no keys left shows that it was taken.
  s.rig.plat->push_key("x");
  show_port_class_table(s.st().ui);
  EXPECT_EQ(s.rig.plat->pushed_keys_left(), 0u);
  const screen::Ega& e = s.ega();
  for (const PortClassRow& row : kPortClassRows) {
    SCOPED_TRACE(row.port_class);
    EXPECT_TRUE(test::shows_text(e, "Class " + std::to_string(row.port_class), 120, row.label_y, 8, 7, 7));
    EXPECT_TRUE(test::shows_text(e, row.pattern, 220, row.pattern_y, 0, 7, 7));
    // The patterns of classes 8 and 9 sit one pixel below their labels; the other rows are level.
    EXPECT_EQ(row.pattern_y - row.label_y, row.port_class >= 8 ? 1 : 0);
  }
  EXPECT_EQ(kPortClassRows[8].pattern, "Buy        Buy        Buy") << "StarDock buys all three";
  EXPECT_EQ(kPortClassRows[8].pattern, kPortClassRows[7].pattern);
  test::expect_golden(*s.rig.plat, e, "port_class_table.png", 0, 0, 639, 201);
}

}  // namespace
}  // namespace orv::reports
