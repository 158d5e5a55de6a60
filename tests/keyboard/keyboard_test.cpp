// The keys of the main loop: typing goes to the game, the control keys and
// function keys start features, every other extended key runs a macro.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/toolkit.h"
#include "status/panel.h"
#include "status/screen_checks.h"
#include "app/keyboard.h"

namespace orv::test {
namespace {

using platform::extended_key;
namespace scan = platform::scan;

// Only page 0 is compared, so a change to page 1 or to the cursor goes unnoticed here; tests that
// care about those check them separately.
bool same_screen(const screen::Ega& a, const std::vector<std::uint8_t>& before) {
  return a.page_pixels(0) == before;
}
std::vector<std::uint8_t> page0(const screen::Ega& e) { return e.page_pixels(0); }

// A button's frame: dark top-left when pressed, white when up.
bool pressed(const screen::Ega& e, int button) {
  // One pixel of the top edge and one of the edge 25 rows lower are sampled, 20 pixels in from the
  // corner. Both must match, so an area with no button on it is neither pressed nor released, and
  // the two helpers are not opposites.
  const auto c = screen::button_corner(button);
  return e.pixel(c.x + 20, c.y) == 8 && e.pixel(c.x + 20, c.y + 25) == 15;
}
bool released(const screen::Ega& e, int button) {
  const auto c = screen::button_corner(button);
  return e.pixel(c.x + 20, c.y) == 15 && e.pixel(c.x + 20, c.y + 25) == 8;
}

TEST(OrdinaryKeys, TypingGoesToTheGameOnlyWithACarrierAndIsNotEchoed) {
  for (bool carrier : {true, false}) {
    Started s(carrier);
    ASSERT_TRUE(s.ok);
    const auto before = page0(s.ega());
    // Escape and Ctrl-A sit among the letters because they have no feature in the main loop and
    // must reach the game unchanged, just like Enter.
    for (const char* k : {"a", "B", "\r", "7", " ", "\x1b", "\x01"}) app::handle_key(s.st(), k);
    EXPECT_EQ(s.wire.sent, carrier ? std::string("aB\r7 \x1b\x01") : std::string());
    EXPECT_TRUE(same_screen(s.ega(), before));
  }
}

TEST(OrdinaryKeys, ControlKeysOfTheProgramAreNotSent) {
  Started s;
  ASSERT_TRUE(s.ok);
  s.rig.plat->push_key("\r");  // printing's question, answered with no name
  for (const char* k : {"\x18", "\x10", "\x02", "\x03"}) app::handle_key(s.st(), k);
  EXPECT_EQ(s.wire.sent, "");
  app::handle_key(s.st(), "\x1a");
  EXPECT_EQ(s.st().panel.terminal_rows, kFullRows);
  EXPECT_EQ(s.wire.sent, "");
}

TEST(Reload, OnlyCDOrAEndTheQuestion) {
  for (const char* answer : {"c", "D", "a"}) {
    Started s;
    ASSERT_TRUE(s.ok);
    State& st = s.st();
    st.macro_var[16] = "1234";
    st.ega.locate(7, 9);
    const int lamps = st.panel.lamp_counter;
    // The first six keys must be swallowed without ending the question, F1 included. The trailing
    // "z" is a sentinel: if the question ended early, more than one key would be left, and if it
    // read past the answer, none would.
    for (const platform::Key& k : std::vector<platform::Key>{"x", "q", "\x1b", "\r", extended_key(scan::kF1),
                                                             "1", answer, "z"})
      s.rig.plat->push_key(k);
    app::handle_key(st, "\x19");
    // The answer ended it; the key after it is still waiting.
    EXPECT_EQ(s.rig.plat->pushed_keys_left(), 1u) << answer;
    EXPECT_EQ(st.panel.lamp_counter, lamps) << "the lamps rest during the question";
    EXPECT_EQ(pixels_not(s.ega(), 9, 4, 336, 634, 344), 0) << "message line cleared";
    EXPECT_EQ(s.wire.sent, "");
    // The explored share and the StarDock sector are repainted.
    const auto known = colour_counts(s.ega(), 127, 270, 167, 280);
    EXPECT_GT(known[14], 5) << "\"   0%\" yellow on cyan";
    // The area spans columns 127-167 and rows 270-280, 41 by 11 or 451 pixels. The two colours
    // adding up to that total means no other colour is left in the field.
    EXPECT_EQ(known[3] + known[14], 41 * 11);
    // The expected StarDock field is painted on a second, separate screen and compared pixel by
    // pixel, so the test needs no knowledge of the glyph shapes. The text is what macro_var[16]
    // was given above.
    Rig expect;
    expect.st->ega.fill_rect(231, 243, 271, 251, 3);
    expect.st->ega.draw_text(screen::kReplace, "1234", 237, 244, 14, 3, 8);
    EXPECT_TRUE(same_area(s.ega(), 0, expect.st->ega, 0, 231, 243, 271, 251));
    EXPECT_EQ(st.ega.cursor_row(), 7);
    EXPECT_EQ(st.ega.cursor_column(), 9);
  }
}

TEST(Reload, ANewUniverseSizeInTheFileResizesTheBustedFlagsKeepingThem) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  st.game.busted[77] = 1;
  const std::string zone(11, ' ');
  // The fields are found by column, so the runs of blanks matter. The 2000 on the third line is
  // the new universe size.
  s.rig.dir.write("TEST.cfg", " 1 " + zone + " 1 " + zone + "LPT1\r\n" +
                                  " 2 " + zone + " 0 " + zone + "Class 0       Class 9\r\n" +
                                  " 3 " + zone + " 2400 " + std::string(8, ' ') + " 2000 \r\n" +
                                  std::string(28, ' ') + "\r\n");
  // The answer "c" still picks up the settings file, so the resize does not depend on reloading
  // the database.
  s.rig.plat->push_key("c");
  app::handle_key(st, "\x19");
  EXPECT_EQ(st.settings.universe_size, 2000);
  // The flags are indexed directly by sector number, so 2000 sectors need 2001 entries and index 0
  // goes spare. Sector 77 must keep its flag across the resize.
  ASSERT_EQ(st.game.busted.size(), 2001u);
  EXPECT_EQ(st.game.busted[77], 1);
}

// --- function keys ---------------------------------------------------------

TEST(SectorMap, WithoutASectorFileTheMessageShowsAndTheScreenIsLeftAlone) {
  Started s;
  ASSERT_TRUE(s.ok);
  const auto before = page0(s.ega());
  bool map_ran = false;
  // The map screen is passed in as a callback, which lets the test see whether it was reached
  // without drawing a real map.
  app::sector_map(s.st(), [&](State&) { map_ran = true; });
  EXPECT_FALSE(map_ran);
  EXPECT_TRUE(same_screen(s.ega(), before));
  EXPECT_FALSE(s.st().plat.played().empty()) << "the message comes with its tune";
  // The key itself behaves the same way.
  s.rig.plat->clear_played();
  app::handle_extended_key(s.st(), extended_key(63));
  EXPECT_TRUE(same_screen(s.ega(), before));
  EXPECT_FALSE(s.st().plat.played().empty());
  EXPECT_EQ(s.wire.sent, "");
}

// A map screen that scribbles over both pages, as a full-screen page does.
void scribbling_map(State& st) {
  // Both pages are filled with colour 5, which the callers later count to find leftovers. The
  // active page, visible page and text grid are also left changed, so the caller has to restore
  // each of them.
  for (int p : {0, 1}) {
    st.ega.set_active_page(p);
    st.ega.fill_rect(0, 0, 639, 349, 5);
  }
  st.ega.set_visible_page(1);
  st.ega.set_text_grid(25);
}

int page1_pixel(const screen::Ega& e, int x, int y) {
  // Ega::pixel reads the active page, so page 1 is read from its raw pixels, one byte each, row by
  // row: (134, 302) is at 302 * 640 + 134 = 193414.
  return e.page_pixels(1)[static_cast<std::size_t>(y * screen::kWidth + x)];
}

TEST(SectorMap, SplitLayoutComesBackWithItsPanelButtonsAndStars) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  // An empty file is enough, since it is the file's presence that lets the map run.
  s.rig.dir.write("TEST.SCT", "");
  st.game.location = static_cast<orv::status::GameLocation>(1);
  st.starlog.on = true;
  st.universe.explored_percent = 42;
  // The button goes down before the panel is saved below, so the saved block holds it pressed and
  // the later comparison also covers its return to that state.
  screen::press_button(st.ui, 3, 8, 15);
  st.ega.locate(12, 30);
  const auto panel = st.ega.save_block(0, 200, 639, 349);
  bool capture_up_while_away = false;
  app::sector_map(st, [&](State& inner) {
    // This has to be read before the scribbling, which paints over the button.
    capture_up_while_away = released(inner.ega, 3);
    scribbling_map(inner);
  });
  EXPECT_TRUE(capture_up_while_away);
  const screen::Ega& e = s.ega();
  EXPECT_EQ(e.visible_page(), 0);
  EXPECT_EQ(e.active_page(), 0);
  EXPECT_EQ(e.text_rows(), 43);
  // The live panel is back, the capture button down again, the explored
  // share repainted; page 1 keeps the panel at rest.
  int differ = 0;
  for (int y = 200; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      // The explored share was set to 42 without a repaint before the panel was saved, so this
      // field rightly differs and is checked by colour instead.
      if (y >= 270 && y <= 280 && x >= 127 && x <= 167) continue;
      differ += e.pixel(x, y) != block_pixel(panel, x, y - 200);
    }
  EXPECT_EQ(differ, 0);
  EXPECT_TRUE(pressed(e, 3));
  EXPECT_EQ(page1_pixel(e, 114 + 20, 302), 15);
  EXPECT_GT(colour_counts(e, 127, 270, 167, 280)[14], 5);
  // The window is black with a few stars.
  const auto sky = colour_counts(e, 0, 0, 639, 199);
  EXPECT_EQ(sky[5], 0);
  // The window is 640 by 200, or 128000 pixels; what is not black counts as stars, from 1 to 90 of
  // them.
  EXPECT_LE(128000 - sky[0], 90);
  EXPECT_GT(128000 - sky[0], 0);
  EXPECT_EQ(e.cursor_row(), 12);
  EXPECT_EQ(e.cursor_column(), 30);
  // At the main prompt the game is asked to show the sector again.
  EXPECT_EQ(s.wire.sent, "D\r");
}

TEST(SectorMap, FullLayoutComesBackStarryWithItsMessageLine) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  s.rig.dir.write("TEST.SCT", "");
  st.game.location = static_cast<orv::status::GameLocation>(2);
  app::handle_key(st, "\x1a");
  const std::vector<std::uint8_t> page1 = s.ega().page_pixels(1);
  // Rows 200 and below of page 1 are copied after the switch to the full layout and before the map
  // overwrites them, so the comparison at the end shows that they were rebuilt byte for byte.
  std::vector<std::uint8_t> pristine(page1.begin() + 200 * 640, page1.end());
  app::sector_map(st, scribbling_map);
  const screen::Ega& e = s.ega();
  EXPECT_EQ(e.visible_page(), 0);
  expect_raised(e, 0, 331, 640, 18, "message bar");
  expect_sunken(e, 2, 333, 636, 14, "message well");
  EXPECT_EQ(pixels_not(e, 9, 4, 335, 634, 345), 0);
  const auto sky = colour_counts(e, 0, 0, 639, 330);
  EXPECT_EQ(sky[5], 0);
  EXPECT_LE(640 * 331 - sky[0], 160);
  // The five rows just above the message bar, which starts at row 331, must hold no stars.
  EXPECT_EQ(pixels_not(e, 0, 0, 326, 639, 330), 0);
  EXPECT_EQ(std::memcmp(e.page_pixels(1).data() + 200 * 640, pristine.data(), pristine.size()), 0);
  EXPECT_EQ(s.wire.sent, "");
}

// --- macros on the other extended keys ------------------------------------

TEST(MacroKeys, AltKeysArrowsAndF11F12RunTheMacroWithButton7Down) {
  const int codes[] = {30, 44, 16, 50, scan::kAlt1, 129, scan::kUp, scan::kDown, scan::kLeft, scan::kRight,
                       scan::kHome, scan::kEnd, scan::kPgUp, scan::kPgDn, scan::kIns, scan::kDel,
                       scan::kF11, scan::kF12, 84, 104};
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  std::vector<platform::Key> seen;
  bool all_down = true;
  // The hook stands in for running a macro and samples the button during the call, since it is up
  // again by the time the key handler returns. The all_down flag starts true, so it means
  // something only together with the check that every key was seen.
  st.alt_key_macro = [&](const platform::Key& k) {
    seen.push_back(k);
    all_down = all_down && pressed(st.ega, 7);
  };
  const auto before = page0(s.ega());
  std::vector<platform::Key> keys;
  for (int c : codes) {
    keys.push_back(extended_key(c));
    app::handle_extended_key(st, keys.back());
  }
  EXPECT_EQ(seen, keys);
  EXPECT_TRUE(all_down);
  EXPECT_TRUE(released(s.ega(), 7));
  EXPECT_TRUE(same_screen(s.ega(), before));

  // In the full layout there is no button to press.
  app::handle_key(st, "\x1a");
  // A new snapshot is needed because changing the layout redraws the page.
  const auto full = page0(s.ega());
  seen.clear();
  app::handle_extended_key(st, extended_key(30));
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_TRUE(same_screen(s.ega(), full));
}

TEST(FunctionKeys, F8OpensTheConfigurationMenuAndPutsTheCursorBack) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  st.ega.locate(9, 33);
  // With the file gone beforehand, finding it at the end shows that leaving the menu wrote it.
  std::filesystem::remove(s.rig.dir.path() + "/TEST.cfg");
  // While the menu waits (for keys, animating) button 8 is down; Enter leaves
  // the menu, which writes the settings.
  bool down_meanwhile = false;
  const std::function<void()> lamps = st.ui.idle;
  // The idle hook is the only way in while the menu blocks. It calls the previous hook first, then
  // supplies Enter to leave and "z" as a sentinel. One key left over means that the menu idled
  // once and took only the Enter. The old hook goes back afterwards because this one refers to
  // locals of the test.
  st.ui.idle = [&] {
    down_meanwhile = pressed(st.ega, 8);
    if (lamps) lamps();
    s.rig.plat->push_key("\r");
    s.rig.plat->push_key("z");
  };
  app::handle_extended_key(st, extended_key(66));
  st.ui.idle = lamps;
  EXPECT_TRUE(down_meanwhile);
  EXPECT_EQ(s.rig.plat->pushed_keys_left(), 1u);
  EXPECT_TRUE(released(s.ega(), 8));
  EXPECT_EQ(st.ega.cursor_row(), 9);
  EXPECT_EQ(st.ega.cursor_column(), 33);
  EXPECT_TRUE(s.rig.dir.exists("TEST.cfg"));
}

}  // namespace
}  // namespace orv::test
