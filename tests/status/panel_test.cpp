// The control panel as start-up leaves it, the two layouts, the lamps and
// the location menus.
#include <gtest/gtest.h>

#include <string>

#include "status/icons.h"
#include "status/panel.h"
#include "status/recogniser.h"
#include "screen/toolkit.h"
#include "status/screen_checks.h"
#include "app/keyboard.h"

namespace orv::test {
namespace {

using screen::Ega;

TEST(StartUpScreen, PanelBoxesFieldsAndLabelsStandWhereTheGeometrySays) {
  Started s;
  ASSERT_TRUE(s.ok);
  const Ega& e = s.ega();
  EXPECT_EQ(e.visible_page(), 0);

  // Message line bar.
  expect_raised(e, 0, 331, 640, 18, "message bar");
  expect_sunken(e, 2, 333, 636, 14, "message bar well");
  EXPECT_EQ(pixels_not(e, 9, 4, 335, 634, 345), 0) << "message line";
  EXPECT_EQ(e.pixel(3, 340), 7);
  EXPECT_EQ(e.pixel(635, 340), 7);

  // Function-key bar and its buttons with their lettering.
  expect_raised(e, 0, 298, 640, 32, "function-key bar");
  expect_sunken(e, 2, 300, 552, 29, "function-key well");
  for (int n = 1; n <= 10; ++n) {
    const int x = 4 + 55 * (n - 1);
    expect_button(e, x, 302, "F" + std::to_string(n));
    expect_embossed(e, x + 8, 312, "F", 8, 15, 4);
    expect_embossed(e, x, 322, " " + std::to_string(n), 8, 15, 4);
  }
  expect_shadowed(e, 564, 313, "ORVANT@", 6, 14);
  expect_shadowed(e, 585, 323, "2.1", 6, 14);

  // Panel body, control keys and their letters.
  expect_raised(e, 0, 202, 640, 95, "panel body");
  expect_embossed(e, 27, 210, "CTRL KEYS", 15, 8, 4);
  expect_sunken(e, 2, 212, 111, 83, "control-key well");
  expect_sunken(e, 5, 204, 11, 6, "left mark");
  expect_sunken(e, 99, 204, 11, 6, "right mark");
  for (int y : {214, 241, 268})
    for (int x : {4, 59}) expect_button(e, x, y, "control key at " + std::to_string(x) + "," + std::to_string(y));
  struct Letter {
    const char* text;
    int x, y;
  };
  for (const Letter& l : {Letter{"X", 9, 224}, Letter{"Z", 100, 224}, Letter{"Y", 9, 251},
                          Letter{"C", 100, 251}, Letter{"P", 9, 278}, Letter{"B", 100, 278}})
    expect_embossed(e, l.x, l.y, l.text, 8, 15, 4);

  // The fields: plates, cyan windows, labels in white, dark grey, magenta.
  expect_sunken(e, 120, 237, 158, 57, "field frame");
  struct Field {
    int x, y, w;
    const char* label;
    int lx, ly;
  };
  for (const Field& f : {Field{122, 239, 100, "GAME NAME", 140, 262}, Field{176, 267, 100, "LAST PATH", 197, 290},
                         Field{122, 267, 50, "KNOWN", 129, 290}, Field{226, 239, 50, "SD", 243, 262}}) {
    expect_raised(e, f.x, f.y, f.w, 25, f.label);
    expect_sunken(e, f.x + 3, f.y + 2, f.w - 6, 12, f.label);
    EXPECT_EQ(e.pixel(f.x + 4, f.y + 13), 3) << f.label << " fill";
    EXPECT_EQ(e.pixel(f.x + f.w - 4, f.y + 3), 3) << f.label << " fill";
    expect_embossed(e, f.lx, f.ly, f.label, 15, 8, 5);
  }
  expect_raised(e, 181, 209, 90, 16, "progress plate");
  expect_sunken(e, 184, 211, 84, 12, "progress window");
  EXPECT_EQ(pixels_not(e, 3, 185, 212, 267, 222), 0) << "progress window fill";

  // The game name, centred in blue on cyan.
  const auto name = colour_counts(e, 126, 244, 218, 251);
  EXPECT_GT(name[1], 20);
  EXPECT_EQ(name[1] + name[3], 93 * 8);

  // Lamp box with its ten lamps, none of them light grey.
  expect_sunken(e, 120, 208, 56, 23, "lamp box");
  for (int k = 0; k < 10; ++k) {
    const int x = 121 + 11 * (k % 5), y = k < 5 ? 209 : 220;
    expect_box(e, x, y, 10, 10, 15, 8, "lamp " + std::to_string(k + 1));
    EXPECT_NE(e.pixel(x + 5, y + 5), 7) << "lamp " << k + 1;
  }

  // The menu window, hatched until the game's first prompt.
  expect_sunken(e, 284, 204, 354, 91, "menu window");
  for (int x : {285, 636}) EXPECT_EQ(e.pixel(x, 250), 8);
  for (int y : {205, 293}) EXPECT_EQ(e.pixel(400, y), 8);
  EXPECT_TRUE(area_hatched(e));
  EXPECT_EQ(e.pixel(637, 250), 7);
}

TEST(StartUpScreen, IconsAreOnTheirButtonsAndTheTitleHasRolledAway) {
  Started s;
  ASSERT_TRUE(s.ok);
  const State& st = s.st();
  const Ega& e = s.ega();
  ASSERT_EQ(st.panel.icons.size(), status::kIconCount);
  const auto& places = status::icon_places();
  for (std::size_t i = 0; i < status::kIconCount; ++i) {
    const auto& p = places[i];
    const screen::ScreenBlock& icon = st.panel.icons[i];
    ASSERT_TRUE(icon.valid()) << i;
    EXPECT_EQ(icon.width(), p.x2 - p.x1 + 1) << i;
    EXPECT_EQ(icon.height(), p.y2 - p.y1 + 1) << i;
    // Every icon shows something besides a plain background.
    int colours = 0;
    std::array<int, 16> n{};
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x) ++n[static_cast<std::size_t>(block_pixel(icon, x, y))];
    for (int c : n) colours += c > 3;
    EXPECT_GE(colours, 3) << "icon " << i << " is nearly plain";
    if (p.button) {
      EXPECT_TRUE(shows_block(e, (*p.button)[0], (*p.button)[1], icon)) << "icon " << i;
    } else if (p.y1 >= 200) {
      EXPECT_TRUE(shows_block(e, p.x1, p.y1, icon)) << "in-place icon " << i;
    }
  }
  // Details the program adds: the map's frame and lit sectors, the CIM's
  // yellow and light-blue halves, the EXIT plate.
  const auto& map = st.panel.icons[status::kIconMap];
  EXPECT_EQ(block_pixel(map, 0, 1), 8);
  EXPECT_EQ(block_pixel(map, 221 - 210, 45 - 40), 14);
  const auto cim_left = colour_counts(e, 63, 243, 84, 264);
  const auto cim_right = colour_counts(e, 86, 243, 93, 264);
  EXPECT_GT(cim_left[14], 100);
  EXPECT_GT(cim_right[9], 50);
  EXPECT_GT(colour_counts(e, 76, 249, 93, 256)[15], 10) << "IM";
  EXPECT_EQ(e.pixel(22, 225), 9);
  EXPECT_EQ(e.pixel(21, 224), 0);
  // The emblem is kept for the map: yellow and brown rings.
  const auto emblem = st.panel.emblem;
  ASSERT_TRUE(emblem.valid());
  EXPECT_EQ(emblem.width(), 39);
  EXPECT_EQ(emblem.height(), 31);
  EXPECT_EQ(block_pixel(emblem, 189 - 170 + 15, 250 - 235), 14);

  // The terminal window: the title and the picture are gone; only a few
  // stars remain in the rows the roll freed.
  const auto top = colour_counts(e, 0, 0, 639, 199);
  EXPECT_LE(pixels_not(e, 0, 0, 0, 639, 199), 23 * 5);
  for (int c : {1, 2, 4, 5, 9, 10, 12, 13, 14}) EXPECT_EQ(top[static_cast<std::size_t>(c)], 0) << c;
  EXPECT_EQ(pixels_not(e, 0, 0, 0, 639, 9), 0);
  // Page 1 holds the same panel above a blank window.
  EXPECT_TRUE(same_area(e, 0, e, 1, 0, 200, 639, 349));
  int page1_lit = 0;
  const std::vector<std::uint8_t> page1 = e.page_pixels(1);
  for (int i = 0; i < 640 * 200; ++i) page1_lit += page1[static_cast<std::size_t>(i)] != 0;
  EXPECT_EQ(page1_lit, 0);
}

TEST(Layouts, CtrlZTwiceBringsTheCursorRowsBackAboveThePanel) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  Ega& e = s.ega();
  app::handle_key(st, "\x1a");
  ASSERT_EQ(st.panel.terminal_rows, kFullRows);
  // The panel is gone; the message line stays.
  EXPECT_LE(pixels_not(e, 0, 0, 200, 639, 330), 50);
  expect_raised(e, 0, 331, 640, 18, "message bar");
  expect_sunken(e, 2, 333, 636, 14, "message bar well");
  EXPECT_EQ(pixels_not(e, 9, 4, 335, 634, 345), 0);
  st.settings.space_graphics = false;
  e.fill_rect(0, 0, 639, 330, 0);
  for (int r = 1; r <= 40; ++r) {
    char text[16];
    std::snprintf(text, sizeof text, "row %02d", r);
    e.draw_text(screen::kReplace, text, 0, 8 * (r - 1), 15, 0, 8);
  }
  e.locate(35, 7);
  app::handle_key(st, "\x1a");
  ASSERT_EQ(st.panel.terminal_rows, kSplitRows);
  EXPECT_EQ(e.cursor_row(), 24);
  EXPECT_EQ(e.cursor_column(), 7);
  Rig expect;
  for (int r = 1; r <= 24; ++r) {
    char text[16];
    std::snprintf(text, sizeof text, "row %02d", r + 11);
    expect.st->ega.draw_text(screen::kReplace, text, 0, 8 * (r - 1), 15, 0, 8);
  }
  EXPECT_TRUE(same_area(e, 0, expect.st->ega, 0, 0, 0, 639, 191));
  // The panel is back as page 1 keeps it, with the game name repainted.
  EXPECT_TRUE(same_area(e, 0, e, 1, 0, 202, 639, 349));
}

TEST(Layouts, ShortCursorRowKeepsTheTopOfTheWindow) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  Ega& e = s.ega();
  status::toggle_layout(st.status_parts, st.panel_fields());
  e.draw_text(screen::kReplace, "top line", 0, 0, 14, 0, 8);
  e.locate(3, 1);
  status::toggle_layout(st.status_parts, st.panel_fields());
  EXPECT_EQ(e.cursor_row(), 3);
  EXPECT_GT(colour_counts(e, 0, 0, 63, 7)[14], 10);
}

TEST(Layouts, WithoutSpaceGraphicsClearedAreasStayBlack) {
  for (bool stars : {false, true}) {
    Started s;
    ASSERT_TRUE(s.ok);
    State& st = s.st();
    st.settings.space_graphics = stars;
    status::toggle_layout(st.status_parts, st.panel_fields());
    const int lit = pixels_not(s.ega(), 0, 0, 200, 639, 330);
    if (stars) {
      EXPECT_GT(lit, 20);
      // Only the quiet colours: cyan, brown, the greys, light cyan, white.
      const auto n = colour_counts(s.ega(), 0, 200, 639, 330);
      for (int c : {1, 2, 4, 5, 9, 10, 12, 13, 14}) EXPECT_EQ(n[static_cast<std::size_t>(c)], 0) << c;
    } else {
      EXPECT_EQ(lit, 0);
    }
    const auto before = s.ega().save_block(0, 0, 639, 349);
    screen::scatter_stars(st.ui, 640, 200, 0, 100);
    EXPECT_EQ(s.ega().save_block(0, 0, 639, 349).bytes == before.bytes, !stars);
  }
}

TEST(Lamps, StepThroughBothRowsAndAreNeverLightGrey) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  std::array<int, 16> seen{};
  for (int step = 0; step < 3000; ++step) {
    status::blink_lamps(st.status_parts);
    const int k = (st.panel.lamp_counter - 1);
    EXPECT_EQ(st.panel.lamp_x, 121 + 11 * (k % 5));
    EXPECT_EQ(st.panel.lamp_y, k < 5 ? 209 : 220);
    const int c = s.ega().pixel(st.panel.lamp_x + 4, st.panel.lamp_y + 4);
    ++seen[static_cast<std::size_t>(c)];
  }
  EXPECT_EQ(seen[7], 0);
  for (int c = 0; c < 16; ++c)
    if (c != 7) {
      EXPECT_GT(seen[static_cast<std::size_t>(c)], 0) << "colour " << c << " never lit";
    }
  // In the full layout the lamps rest.
  status::toggle_layout(st.status_parts, st.panel_fields());
  const int counter = st.panel.lamp_counter;
  status::blink_lamps(st.status_parts);
  EXPECT_EQ(st.panel.lamp_counter, counter);
}

// --- location menus --------------------------------------------------------

// The entries drawn in a column: rows (y = 206 + 8 k) with black lettering
// starting within the first cell from x.
int entries_in_column(const Ega& e, int x) {
  int n = 0;
  for (int k = 0; k < 11; ++k) {
    const int y = 206 + 8 * k;
    n += colour_counts(e, x, y, x + 6, y + 7)[0] > 0 && colour_counts(e, x + 7, y, x + 13, y + 7)[4] > 0;
    EXPECT_EQ(colour_counts(e, 286, y, x - 1, y + 7)[7], (x - 286) * 8) << "left of the column, y " << y;
  }
  return n;
}

void enter_location(State& st, int location) {
  st.game.location = static_cast<orv::status::GameLocation>(location);
  status::draw_location_menu(st.status_parts);
}

TEST(LocationMenu, PlanetMenuDrawsTenEntriesFrom338AndLeavesTheRightColumnEmpty) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  status::recognise_prompt(st.status_parts, "Planet c");
  ASSERT_EQ(orv::status::location_number(st.game.location), 3);
  const Ega& e = s.ega();
  EXPECT_FALSE(area_hatched(e));
  EXPECT_EQ(entries_in_column(e, 338), 10);
  for (int k = 0; k < 11; ++k) EXPECT_EQ(colour_counts(e, 503, 206 + 8 * k, 509, 213 + 8 * k)[4], 0);
  EXPECT_EQ(pixels_not(e, 7, 540, 206, 635, 293), 0);
  // Entry 10 is empty, entry 11 is "Leave Planet".
  EXPECT_EQ(pixels_not(e, 7, 286, 206 + 8 * 9, 635, 206 + 8 * 9 + 7), 0);
  EXPECT_GT(colour_counts(e, 338, 286, 400, 293)[0], 0);
}

TEST(LocationMenu, ComesBackAfterTheFullLayoutUnlessTheShopHatchWasShown) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  auto round_trip = [&] {
    status::toggle_layout(st.status_parts, st.panel_fields());
    status::toggle_layout(st.status_parts, st.panel_fields());
  };
  status::recognise_prompt(st.status_parts, "Planet c");
  round_trip();
  EXPECT_FALSE(area_hatched(s.ega()));
  EXPECT_EQ(entries_in_column(s.ega(), 338), 10);
  // A shop without a list, reached from the StarDock, keeps its hatch.
  status::recognise_prompt(st.status_parts, "Command ");
  status::recognise_prompt(st.status_parts, "<StarDoc");
  status::recognise_prompt(st.status_parts, "<Galacti");
  round_trip();
  EXPECT_TRUE(area_hatched(s.ega()));
  // The Hardware Emporium and then another shop: the hatch, not the
  // Emporium's list, after a round trip.
  status::recognise_prompt(st.status_parts, "<StarDoc");
  status::recognise_prompt(st.status_parts, "<Hardwar");
  status::recognise_prompt(st.status_parts, "<StarDoc");
  status::recognise_prompt(st.status_parts, "<Galacti");
  round_trip();
  EXPECT_TRUE(area_hatched(s.ega()));
}

// A location first reached while the panel is hidden shows its list when
// the panel comes back.
TEST(LocationMenu, ReachedInTheFullLayoutShowsAfterTheSwitch) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  status::toggle_layout(st.status_parts, st.panel_fields());
  status::recognise_prompt(st.status_parts, "Planet c");
  status::toggle_layout(st.status_parts, st.panel_fields());
  EXPECT_FALSE(area_hatched(s.ega()));
  EXPECT_EQ(entries_in_column(s.ega(), 338), 10);
}

TEST(LocationMenu, ColumnsFollowTheLocation) {
  struct Case {
    int location;
    int left_x;
    int left, right;  // entries drawn in each column
    int middle_x, middle;
  } cases[] = {
      {0, 290, 11, 11, 0, 0},  {1, 290, 11, 11, 432, 3}, {2, 290, 11, 11, 412, 4},
      {4, 338, 10, 0, 0, 0},   {5, 290, 8, 7, 0, 0},     {6, 290, 9, 9, 0, 0},
      {7, 290, 8, 7, 0, 0},    {8, 338, 9, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Started s;
    ASSERT_TRUE(s.ok);
    enter_location(s.st(), c.location);
    const Ega& e = s.ega();
    EXPECT_EQ(entries_in_column(e, c.left_x), c.left) << "location " << c.location;
    int right = 0;
    for (int k = 0; k < 11; ++k) {
      const int y = 206 + 8 * k;
      right += colour_counts(e, 496, y, 502, y + 7)[0] > 0 && colour_counts(e, 503, y, 509, y + 7)[4] > 0;
    }
    EXPECT_EQ(right, c.right) << "location " << c.location;
    int middle = 0;
    if (c.middle_x != 0) {
      for (int k = 0; k < 4; ++k) {
        const int y = 214 + 8 * k;
        middle += colour_counts(e, c.middle_x + 7, y, c.middle_x + 13, y + 7)[4] > 0;
      }
    }
    EXPECT_EQ(middle, c.middle) << "location " << c.location;
    EXPECT_EQ(colour_counts(e, 285, 205, 636, 293)[8], 0) << "no hatch left, location " << c.location;
  }
}

// A few entries, drawn as they should read: "( ) " and the name in black,
// the key letter in red between the parentheses.
TEST(LocationMenu, EntriesReadCharacterForCharacter) {
  struct Case {
    int location, x, y;
    const char* name;
    const char* key;
  } cases[] = {
      {6, 290, 206 + 8 * 8, "Militiary Reaction", "M"},
      {4, 338, 206 + 8 * 5, "The 2nd National Galactic Bank", "G"},
      {1, 432, 222, "Move", "M"},
      {7, 496, 206 + 8 * 5, "Genesis Torp.", "T"},
      {2, 496, 206 + 8 * 10, "Personal Planets", "Y"},
  };
  for (const Case& c : cases) {
    Started s;
    ASSERT_TRUE(s.ok);
    enter_location(s.st(), c.location);
    Rig expect;
    Ega& x = expect.st->ega;
    x.fill_rect(285, 205, 636, 293, 7);
    x.draw_text(screen::kReplace, std::string("( ) ") + c.name, c.x, c.y, 0, 7, 7);
    x.draw_text(screen::kReplace, c.key, c.x + 7, c.y, 4, 7, 7);
    const int width = 7 * static_cast<int>(4 + std::string_view(c.name).size());
    EXPECT_TRUE(same_area(s.ega(), 0, x, 0, c.x, c.y, std::min(c.x + width, 636), c.y + 7)) << c.name;
  }
}

TEST(LocationMenu, NothingIsDrawnInTheFullLayout) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  status::toggle_layout(st.status_parts, st.panel_fields());
  const auto before = s.ega().save_block(0, 0, 639, 349);
  enter_location(st, 1);
  status::hatch_location_menu(st.status_parts);
  EXPECT_EQ(s.ega().save_block(0, 0, 639, 349).bytes, before.bytes);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

TEST(PanelFields, ALastMoveLongerThanItsFieldIsCutAtTheField) {
  Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  const std::vector<std::uint8_t> before = s.ega().page_pixels(0);
  st.macro_var[15] = "123456789 > 987654321";
  status::refresh_panel_fields(st.status_parts, st.panel_fields());
  const std::vector<std::uint8_t> after = s.ega().page_pixels(0);
  // Right of the field's 11 characters nothing changed.
  for (int y = 272; y < 280; ++y)
    for (int x = 183 + 88; x < 640; ++x)
      ASSERT_EQ(after[static_cast<std::size_t>(y * 640 + x)], before[static_cast<std::size_t>(y * 640 + x)]) << x << "," << y;
}

}  // namespace
}  // namespace orv::test
