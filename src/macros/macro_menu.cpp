/*
 * Shows the macro menu over the current screen and lets the player edit the eight list macros or
 * their descriptions. macro_menu reloads the table, saves the picture, draws the page and then
 * loops on keys: a slot letter edits and saves, F switches the list between descriptions and macro
 * texts, and any other key leaves. The drawing helpers only read the table; edits go straight into
 * it. On the way out the picture, the panel button and the cursor are put back.
 */
#include "macros/macro_menu.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "screen/toolkit.h"
#include "screen/vector_font.h"

namespace orv::macros {

namespace {

constexpr int kMacroButton = 7;
constexpr int kGrey = 7, kDarkGrey = 8, kBlack = 0, kBlue = 1, kRed = 4, kYellow = 14;
// The blue list of the one-line macros: text rows 3-10, text from x = 40.
constexpr int kListFirstRow = 3;
// These pixel positions match the text cells the editor uses: column 6 starts at (6 - 1) x 8 = 40
// and row 3 at (3 - 1) x 8 = 16. Change them together with the row and column constants, or the
// edited text will jump.
constexpr int kListTextX = 40;
constexpr int kListFirstY = 16;
// Where the editor works on a list row: the cursor from column 6, up to
// column 78 (73 characters).
constexpr int kEditLeftColumn = 6;
constexpr int kEditRightColumn = 78;
// The slot letters stand in text colour 131: colour 3 exclusive-ored into
// the glyphs, which shows red on the grey page.
constexpr int kLetterColour = 131;
// The macro file entries: x of the four columns, the two rows' y.
constexpr std::array<int, 4> kFileColumnsX = {109, 240, 371, 502};
constexpr std::array<int, 2> kFileRowsY = {90, 99};
constexpr int kFileNameOffset = 26;
constexpr std::size_t kFileNameShown = 12;

// The built-in automations in the menu's two columns; an empty key is a
// blank line.
struct AutomationLine {
  char key;
  std::string_view name;
};
constexpr std::array<AutomationLine, 6> kLeftAutomations = {{
    {'T', "Paired Port Trading"},
    {'P', "Single Port Trading"},
    {' ', ""},
    {'D', "Credit Drainer"},
    {'S', "Steal Equipment"},
    {'C', "Sell/Steal/Move"},
}};
constexpr std::array<AutomationLine, 6> kRightAutomations = {{
    {'K', "Colonize Planet"},
    {'O', "Planet Trader"},
    {'M', "Maintain Planet"},
    {' ', ""},
    {'L', "Launch Disruptors"},
    {'F', "Fire Photon"},
}};
constexpr int kAutomationFirstY = 120;
constexpr int kAutomationNameOffset = 32;

void text(screen::Ui& ui, std::string_view s, int x, int y, int fg, int bg) {
  ui.ega.draw_text(screen::kReplace, s, x, y, fg, bg, 8);
}

// The list area shows either the descriptions or the macro texts.
void draw_list(screen::Ui& ui, const MacroTable& table, bool macros_shown) {
  // Each text is drawn at its own length without padding, so the area must be blank before a
  // switch to the other kind of text.
  for (int k = 0; k < kListSlots; ++k) {
    const int slot = kFirstListSlot + k;
    text(ui, macros_shown ? table.slot(slot) : table.description(slot), kListTextX, kListFirstY + 8 * k, kYellow,
         kBlue);
  }
}

void draw_automations(screen::Ui& ui, const std::array<AutomationLine, 6>& lines, int x) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = kAutomationFirstY + 8 * static_cast<int>(i);
    const AutomationLine& l = lines[i];
    // A blank entry has its brackets drawn grey on grey, so they do not show and the loop needs no
    // special case.
    text(ui, "(" + std::string(1, l.key) + ") ", x, y, l.name.empty() ? kGrey : kDarkGrey, kGrey);
    text(ui, l.name, x + kAutomationNameOffset, y, kBlack, kGrey);
  }
}

void draw_menu(screen::Ui& ui, const MacroTable& table) {
  screen::Ega& e = ui.ega;
  screen::draw_raised_box(ui, 0, 0, 640, 200, 15, 8, 7);
  screen::draw_panel(ui, 7, 6, 627, 188, 8, 15, 7, 0);
  screen::draw_panel(ui, 31, 11, 600, 72, 8, 15, 1, 0);
  screen::draw_panel(ui, 100, 86, 531, 25, 8, 15, 7, 0);
  screen::draw_vector_text(ui, 520, 188, "MACRO MENU", 9);
  // The second drawing, one pixel to the right, thickens the strokes.
  screen::draw_vector_text(ui, 521, 188, "MACRO MENU", 9);
  text(ui, "Hit <ENTER> to exit, or red letter of macro to edit.", 20, 175, kDarkGrey, kGrey);
  text(ui, "Exit this menu and use <ALT> key to run a macro.", 20, 184, kDarkGrey, kGrey);
  e.set_text_colour(kLetterColour);
  for (int k = 0; k < kListSlots; ++k) {
    e.locate(kListFirstRow + k, 3);
    e.print_text(std::string(1, kListLetters[static_cast<std::size_t>(k)]) + ":", false);
  }
  draw_list(ui, table, false);
  // File names fill the slots from 1 without gaps, so an empty slot 1 means that none was found.
  if (!table.slot(1).empty()) {
    for (int n = 1; n <= kFileSlots; ++n) {
      // Four entries to a row: n = 6 gives column 5 % 4 = 1 and row 5 / 4 = 1, which is x = 240, y
      // = 99.
      const int x = kFileColumnsX[static_cast<std::size_t>((n - 1) % 4)];
      const int y = kFileRowsY[static_cast<std::size_t>((n - 1) / 4)];
      text(ui, "(" + std::to_string(n) + ")", x, y, kDarkGrey, kGrey);
      // Twelve characters of 8 pixels end 122 pixels after x, short of the next column 131 pixels
      // on.
      text(ui, table.slot(n).substr(0, kFileNameShown), x + kFileNameOffset, y, kBlack, kGrey);
    }
  } else {
    text(ui, "No .MAC files found in the current directory.", 143, 90, kRed, kGrey);
  }
  draw_automations(ui, kLeftAutomations, 32);
  draw_automations(ui, kRightAutomations, 430);
  text(ui, "(U) ", 257, 124, kDarkGrey, kGrey);
  text(ui, "Unlock/Lock", 289, 124, kBlack, kGrey);
  text(ui, "Underground", 289, 132, kBlack, kGrey);
  text(ui, "(A) ", 257, 148, kDarkGrey, kGrey);
  text(ui, "Lower", 289, 148, kBlack, kGrey);
  text(ui, "Alignment", 289, 156, kBlack, kGrey);
  screen::draw_panel(ui, 25, 92, 50, 12, 15, 8, 7, 0);
  screen::draw_small_vector_text(ui, 36, 101, "F", kRed);
  screen::draw_small_vector_text(ui, 37, 101, "F", kRed);
  screen::draw_small_vector_text(ui, 45, 101, "LIP", kBlack);
  screen::draw_small_vector_text(ui, 46, 101, "LIP", kBlack);
}

}  // namespace

void macro_menu(screen::Ui& ui, MacroTable& table) {
  screen::Ega& e = ui.ega;
  const int row = e.cursor_row(), column = e.cursor_column();
  // The callback may be unset, so it is tested before it is called.
  const bool panel = ui.panel_shown && ui.panel_shown();
  // Pressed before the picture is saved, so the saved block holds the button in its pressed look
  // and the release has to come after the block is put back.
  if (panel) screen::press_button(ui, kMacroButton, 8, 15);
  load_macro_table(ui.plat.dos(), table);
  const screen::ScreenBlock saved = e.save_block(0, 0, 639, 200);
  draw_menu(ui, table);
  bool macros_shown = false;
  for (;;) {
    const platform::Key k = ui.wait_key();
    // A key of more than one character becomes '\0', matches nothing below and closes the menu.
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    const char c = k.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(k[0]))) : '\0';
    const std::size_t letter = c == '\0' ? std::string_view::npos : kListLetters.find(c);
    if (letter != std::string_view::npos) {
      // The letter's place in kListLetters gives both numbers: N is at 4, so slot 13 on text row
      // 7.
      const int slot = kFirstListSlot + static_cast<int>(letter);
      const int list_row = kListFirstRow + static_cast<int>(letter);
      e.locate(list_row, kEditLeftColumn);
      screen::xor_text(ui, "\xDB", 2, 1);
      // A reference, so the editor changes the table itself, in whichever of the two texts is on
      // show.
      std::string& edited = macros_shown ? table.slot(slot) : table.description(slot);
      int cursor = kEditLeftColumn;
      screen::edit_line(ui, list_row, cursor, edited, kEditLeftColumn, kEditRightColumn);
      // The whole list is written after each edit. If that fails, the player sees a message, the
      // table keeps the edit and the menu stays open.
      if (!write_macro_list(ui.plat.dos(), table))
        screen::show_message(ui, "Unable to write " + std::string(kMacroListFile), true);
    } else if (c == 'F') {
      // Clears longer old texts that shorter new ones would not cover. The fill starts at x = 34,
      // right of the slot letters in columns 3 and 4, which therefore stay.
      e.fill_rect(34, 13, 627, 80, kBlue);
      macros_shown = !macros_shown;
      draw_list(ui, table, macros_shown);
    } else {
      break;
    }
  }
  e.put_block(0, 0, saved, screen::PutMode::kCopy);
  // The panel is asked for again because its state may have changed while the menu waited for
  // keys; the first test also ensures the callback was set on entry.
  if (panel && ui.panel_shown()) screen::press_button(ui, kMacroButton, 15, 8);
  // Comes last, since the menu moves the cursor for its letters and for editing.
  e.locate(row, column);
}

}  // namespace orv::macros
