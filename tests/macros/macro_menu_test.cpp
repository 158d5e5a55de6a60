// The macro menu opened by F7: what it draws, the FLIP view, editing a
// slot (the list file written in its layout), leaving without an edit, and
// the screen, cursor and button 7 given back.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "macros/macro_files.h"
#include "status/panel.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using Pixels = std::vector<std::uint8_t>;

// The menu over the program's main screen. Each time the menu waits for a
// key the visible page is kept and the next group of keys typed.
struct MenuRig {
  MenuRig() {
    status::draw_main_screen(rig.st->status_parts);
    rig.st->ui.idle = [this] {
      frames.push_back(rig.st->ega.page_pixels(0));
      if (keys.empty()) {
        rig.plat->push_key("\r");
        return;
      }
      for (const std::string& k : keys.front()) rig.plat->push_key(k);
      keys.pop_front();
    };
  }
  void open() { app::handle_extended_key(*rig.st, platform::extended_key(65)); }
  static std::vector<std::string> typed(std::string_view text) {
    std::vector<std::string> out;
    for (char c : text) out.emplace_back(1, c);
    return out;
  }
  Rig rig;
  std::deque<std::vector<std::string>> keys;
  std::vector<Pixels> frames;
};

int at(const Pixels& p, int x, int y) { return p[static_cast<std::size_t>(y * 640 + x)]; }

bool has_colour(const Pixels& p, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (at(p, x, y) == colour) return true;
  return false;
}

bool same(const Pixels& a, const Pixels& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (at(a, x, y) != at(b, x, y)) return false;
  return true;
}

TEST(MacroMenu, DrawsItsElementsFlipsAndGivesTheScreenBack) {
  MenuRig m;
  m.rig.dir.write("OVMACROS.FIL", "'Trade loop\r\n{send ;}{p) :}\r\n");
  m.rig.st->ega.locate(7, 12);
  const Pixels before = m.rig.st->ega.page_pixels(0);
  m.keys = {{"f"}, {"\x1b"}};
  m.open();
  ASSERT_EQ(m.frames.size(), 2u);
  const Pixels& menu = m.frames[0];
  const Pixels& flipped = m.frames[1];
  EXPECT_EQ(at(menu, 620, 60), 1);    // the blue list
  EXPECT_EQ(at(menu, 600, 170), 7);   // the grey page
  EXPECT_TRUE(has_colour(menu, 16, 16, 31, 23, 4));     // "B:" red on grey
  EXPECT_TRUE(has_colour(menu, 16, 72, 31, 79, 4));     // "W:"
  EXPECT_TRUE(has_colour(menu, 40, 16, 119, 23, 14));   // "Trade loop"
  EXPECT_TRUE(has_colour(menu, 143, 90, 500, 97, 4));   // no .MAC files
  EXPECT_TRUE(has_colour(menu, 32, 120, 48, 127, 8));   // "(T) "
  EXPECT_TRUE(has_colour(menu, 64, 120, 200, 127, 0));  // "Paired Port Trading"
  EXPECT_FALSE(has_colour(menu, 32, 136, 56, 143, 8));  // the blank line's "( )" is invisible
  EXPECT_TRUE(has_colour(menu, 289, 124, 376, 139, 0)); // "Unlock/Lock", "Underground"
  EXPECT_TRUE(has_colour(menu, 30, 93, 44, 102, 4));    // FLIP's red F
  EXPECT_FALSE(same(menu, before, 0, 300, 639, 349));   // button 7 pressed
  // FLIP: slot B now shows its macro text, the empty slots stay empty.
  EXPECT_FALSE(same(menu, flipped, 40, 16, 160, 23));
  EXPECT_TRUE(same(menu, flipped, 40, 24, 620, 79));
  const Pixels after = m.rig.st->ega.page_pixels(0);
  EXPECT_TRUE(same(before, after, 0, 0, 639, 349));
  EXPECT_EQ(m.rig.st->ega.cursor_row(), 7);
  EXPECT_EQ(m.rig.st->ega.cursor_column(), 12);
}

TEST(MacroMenu, ListsTheMacroFiles) {
  MenuRig m;
  m.rig.dir.write("LONGNAME_TRADE.MAC", "{send x}{}");
  m.open();
  ASSERT_EQ(m.frames.size(), 1u);
  EXPECT_TRUE(has_colour(m.frames[0], 109, 90, 132, 97, 8));  // "(1)"
  EXPECT_TRUE(has_colour(m.frames[0], 135, 90, 230, 97, 0));  // the name's first 12 characters
  EXPECT_FALSE(has_colour(m.frames[0], 232, 90, 238, 97, 0));
  EXPECT_FALSE(has_colour(m.frames[0], 143, 90, 500, 97, 4));
  EXPECT_EQ(m.rig.st->macro_table.slot(1), "LONGNAME_TRADE.MAC");
}

TEST(MacroMenu, EditsWriteTheListFileAndLeavingWithoutOneWritesNothing) {
  const std::string trade = "'Trade loop\r\n{send ;}{p) :}\r\n";
  struct Case {
    const char* name;
    std::string file;  // before; empty: none
    std::vector<std::string> keys;
    std::string written;  // empty: no file afterwards
  } cases[] = {
      {"enter without an edit", "", {"\r"}, ""},
      {"a macro typed into slot H", trade, [] {
         std::vector<std::string> k = {"F", "h"};
         for (const std::string& c : MenuRig::typed("{send ;}{}")) k.push_back(c);
         k.insert(k.end(), {"\r", "\r"});
         return k;
       }(), trade + "{send ;}{}\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
      {"a description typed for slot W", "", [] {
         std::vector<std::string> k = {"w"};
         for (const std::string& c : MenuRig::typed("Sell all")) k.push_back(c);
         k.insert(k.end(), {"\r", "\x1b"});
         return k;
       }(), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n'Sell all\r\n\r\n"},
      {"73 characters typed of 75", "", [] {
         std::vector<std::string> k = {"f", "B"};
         for (const std::string& c : MenuRig::typed(std::string(75, 'm'))) k.push_back(c);
         k.insert(k.end(), {"\r", "\r"});
         return k;
       }(), std::string(73, 'm') + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig m;
    if (!c.file.empty()) m.rig.dir.write("OVMACROS.FIL", c.file);
    m.keys = {c.keys};
    m.open();
    if (c.written.empty()) {
      EXPECT_FALSE(m.rig.dir.exists("OVMACROS.FIL"));
    } else {
      EXPECT_EQ(m.rig.dir.read("OVMACROS.FIL"), c.written);
    }
  }
  // The 73rd character goes when the file is next loaded.
  Rig rig;
  rig.dir.write("OVMACROS.FIL", std::string(73, 'm') + "\r\n");
  macros::MacroTable t;
  macros::load_macro_table(rig.plat->dos(), t);
  EXPECT_EQ(t.slot(9), std::string(72, 'm'));
}

}  // namespace
}  // namespace orv::test
