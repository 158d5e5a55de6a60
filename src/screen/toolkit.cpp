/*
 * Paints boxes, buttons, messages and panel fields through ui.ega, and runs the typed-input loops
 * that take their keys from ui.wait_key. Much of the text is drawn by exclusive-or, where a second
 * identical drawing removes the first; cursors and row numbers rely on this, so each drawing needs
 * its exact counterpart. The input loops keep the screen in step with the text or list position
 * after each accepted key, and return once a finishing key arrives. Positions passed in by
 * reference are updated for the caller.
 */
#include "screen/toolkit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace orv::screen {

namespace {

// Rows and columns of the name-list viewer.
constexpr int kListFirstRow = 3;
constexpr int kListRows = 22;
// 3 + 22 - 1 = 24, the last row of the viewer.
constexpr int kListLastRow = kListFirstRow + kListRows - 1;

// The extended keys the fields and the viewer understand.
bool is_extended(const Key& k, int scan_code) {
  // An extended key is two characters, a zero and then the scan code. The cast keeps codes above
  // 127 from comparing as negative numbers.
  return k.size() == 2 && k[0] == '\0' && static_cast<unsigned char>(k[1]) == scan_code;
}

// Writes text into the cells from (row, column) on in the given console
// text colour (128 + c exclusive-ors colour c into the glyph), one cell at
// a time on the active page. Cells past column 80 are not drawn: a field
// never wraps onto the next row or scrolls the screen.
void write_cells(Ega& ega, int row, int column, std::string_view text, int colour) {
  // Rows and columns count from 1, pixels from 0: column 80 starts at x = 632, and with cells 8
  // pixels high row 43 starts at y = 336.
  const int y = ega.cell_height() * (row - 1);
  for (char ch : text) {
    if (column > 80) break;
    const int x = 8 * (column - 1);
    if (colour >= 128) ega.draw_text(kXor, std::string_view(&ch, 1), x, y, colour & 15, 0, 8);
    else ega.draw_text(kReplace, std::string_view(&ch, 1), x, y, colour & 15, 0, 8);
    ++column;
  }
}

// A signed length lets the centring sums below go negative for long texts instead of wrapping
// round as unsigned values would.
int length_of(std::string_view text) { return static_cast<int>(text.size()); }

void draw_list_entry(Ui& ui, int index, int row) {
  ui.ega.draw_text(kReplace, ui.names.get(index), 17, 8 * (row - 1), 8, 7, 8);
}

}  // namespace

void draw_panel(Ui& ui, int x, int y, int width, int height, int border, int shadow, int fill,
                int outline) {
  Ega& e = ui.ega;
  e.fill_rect(x, y, x + width, y + height, fill);
  e.rect(x, y, x + width, y + height, border);
  // The shadow goes over the border already drawn, so it also takes the bottom left and top right
  // corner pixels.
  e.line(x, y + height, x + width, y + height, shadow);
  e.line(x + width, y + height, x + width, y, shadow);
  if (outline == 1) e.rect(x - 1, y - 1, x + width + 1, y + height + 1, 8);
}

void draw_raised_box(Ui& ui, int x, int y, int width, int height, int highlight, int shadow,
                     int face) {
  Ega& e = ui.ega;
  e.fill_rect(x, y, x + width, y + height, highlight);
  e.fill_rect(x + 3, y + 3, x + width, y + height, face);
  // Each line starts one pixel further in than the one before, which cuts the corners between the
  // light and dark bands diagonally.
  for (int i = 0; i < 3; ++i) e.line(x + i, y + height - i, x + width, y + height - i, shadow);
  for (int i = 0; i < 3; ++i) e.line(x + width - i, y + i, x + width - i, y + height, shadow);
}

ButtonCorner button_corner(int number) {
  // Buttons 1-10 stand in one row 55 pixels apart: button 1 at x = 4, button 10 at x = 499.
  if (number >= 1 && number <= 10) return {55 * number - 51, 302};
  switch (number) {
    case 11: return {4, 241};
    case 12: return {59, 241};
    case 13: return {4, 268};
    case 14: return {59, 268};
    default: return {0, 0};
  }
}

void press_button(Ui& ui, int number, int border, int shadow) {
  const ButtonCorner c = button_corner(number);
  // The face is 48 x 22 pixels, at (3, 2) inside a released button and one
  // pixel lower inside a pressed one (dark top and left); it moves whole,
  // so a press and its release give back the face exactly.
  const bool pressing = border == 8;
  // The face must be saved before draw_panel, which fills the whole box. The source row depends on
  // the state the button is in now, taken to be the opposite of the one asked for. Pressing a
  // button already pressed would therefore shift its face down a row and lose the bottom one.
  const int from_y = pressing ? c.y + 2 : c.y + 3;
  const ScreenBlock face = ui.ega.save_block(c.x + 3, from_y, c.x + 50, from_y + 21);
  draw_panel(ui, c.x, c.y, kButtonWidth, kButtonHeight, border, shadow, 7, 1);
  ui.ega.put_block(c.x + 3, pressing ? c.y + 3 : c.y + 2, face, PutMode::kCopy);
}

void draw_message_bar(Ui& ui) {
  draw_panel(ui, 0, 331, 640, 18, 15, 8, 7, 0);
  // Swapping the light and dark edge colours of the outer box makes this inner one look sunken.
  draw_panel(ui, 2, 333, 636, 14, 8, 15, 7, 0);
  ui.ega.fill_rect(kMessageWell.x1, kMessageWell.y1, kMessageWell.x2, kMessageWell.y2, kMessageColour);
}

void clear_message_line(Ui& ui) {
  ui.ega.fill_rect(kMessageLine.x1, kMessageLine.y1, kMessageLine.x2, kMessageLine.y2, kMessageColour);
}

void draw_message(Ui& ui, std::string_view text) {
  clear_message_line(ui);
  // Each character is 8 pixels wide, so a text of 10 starts at (640 - 80) / 2 = 280.
  message_text(ui, text, (640 - 8 * length_of(text)) / 2);
}

// Paints just the cells of its own text. A longer text already on the line would show beyond it,
// which is why draw_message clears the line first.
void message_text(Ui& ui, std::string_view text, int x, int colour) {
  ui.ega.draw_text(kReplace, text, x, kMessageTextY, colour, kMessageColour, 8);
  if (ui.plat.tracing()) ui.plat.trace("message", text);
}

void show_message(Ui& ui, std::string_view text, bool beep) {
  // In its own octave: the player carries the octave over from the tune
  // before (the start-up tune's octave 0 would make it a low rumble).
  if (ui.sound_on() || beep) ui.plat.play(kAttentionTune);
  draw_message(ui, text);
  ui.plat.pause_ms(2000, true);
  // The line ends up empty; a text that stood there before the message is not brought back.
  clear_message_line(ui);
}

// Starts from an empty text and returns on Enter alone. Extended keys, characters beyond the limit
// and a backspace in an empty field beep and change nothing.
std::string input_field(Ui& ui, int max_length, int row, int column, int colour, int clear_x,
                        char mask) {
  ui.ega.locate(row, column);
  ui.ega.set_text_colour(colour);
  std::string text;
  for (;;) {
    const Key k = ui.wait_key();
    bool deleted = false;
    if (k.size() != 1) {
      ui.plat.beep();
      continue;
    }
    const auto c = static_cast<unsigned char>(k[0]);
    if (c == 13) return text;
    if (c == 8 && !text.empty()) {
      text.pop_back();
      deleted = true;
    } else if (c >= 32 && c <= 126 && length_of(text) < max_length) {
      text.push_back(static_cast<char>(c));
    } else {
      ui.plat.beep();
      continue;
    }
    // The area is wiped before the whole text is drawn again, because in a colour of 128 or more
    // the glyphs are exclusive-ored and would cancel the old ones.
    if (clear_x == 456) ui.ega.fill_rect(456, 302, 480, 312, 3);
    else ui.ega.fill_rect(clear_x, kMessageWell.y1, kMessageWell.x2, kMessageWell.y2, kMessageColour);
    ui.ega.locate(row, column);
    // The mask affects the display alone; the returned text holds the characters as typed.
    const std::string shown = mask != 0 ? std::string(text.size(), mask) : text;
    write_cells(ui.ega, row, column, deleted ? shown + ' ' : shown, colour);
    ui.ega.locate(row, column + length_of(text));
  }
}

void xor_text(Ui& ui, std::string_view text, int foreground, int background) {
  // An empty text must leave at once, or the final locate would move the cursor one column to the
  // left.
  if (text.empty()) return;
  Ega& e = ui.ega;
  const int row = e.cursor_row(), column = e.cursor_column();
  // The character writer draws on page 0 whichever page is active.
  const int active = e.active_page();
  e.set_active_page(0);
  // The mixed colour turns the background into the foreground: 14 ^ 1 = 15, and 15 exclusive-ored
  // into a field of colour 1 shows as 14.
  write_cells(e, row, column, text, 128 + ((foreground ^ background) & 15));
  e.set_active_page(active);
  e.locate(row, column + length_of(text) - 1);
}

void print_centered(Ui& ui, std::string_view text, int colour, int row) {
  ui.ega.set_text_colour(colour);
  // A text of 10 characters starts at column 35. Up to 79 characters the start stays at column 1
  // or beyond.
  ui.ega.locate(row, 40 - length_of(text) / 2);
  ui.ega.print_text(text, true);
}

namespace {

// Draws (or, drawn again, removes) the block cursor of `edit_line`.
void toggle_edit_cursor(Ui& ui, int row, int column) {
  ui.ega.locate(row, column);
  xor_text(ui, "\xDB", 2, 1);
}

}  // namespace

// The caller must have drawn the text and the block cursor before the call: nothing is drawn
// before the first key, and both Enter and the arrow keys begin by toggling the existing cursor
// off. The index sums use a fixed first column of 6, so left_column has to be 6 for the drawn text
// to agree with them.
void edit_line(Ui& ui, int row, int& cursor_column, std::string& text, int left_column,
               int right_column) {
  int& cur = cursor_column;
  auto length = [&] { return length_of(text); };
  // This wipes the block cursor along with the text. Edits that call it therefore toggle the
  // cursor once, at its new place, while plain cursor moves toggle it twice.
  auto clear_field = [&] { ui.ega.fill_rect(35, 8 * row - 8, 8 * right_column, 8 * row - 1, 1); };
  auto redraw_text = [&] {
    ui.ega.locate(row, left_column);
    xor_text(ui, text, 14, 1);
  };
  for (;;) {
    const Key k = ui.wait_key();
    if (k.size() == 1) {
      const auto c = static_cast<unsigned char>(k[0]);
      if (c == 13) {
        toggle_edit_cursor(ui, row, cur);
        return;
      }
      if (c == 8) {
        if (cur <= left_column) {
          ui.plat.beep();
          continue;
        }
        clear_field();
        // The character just left of the cursor (index cursor - 6 from 1).
        const int at = cur - 7;
        // With the cursor at column 9 this removes index 2, the character in column 8. A cursor
        // further right than the text erases nothing but still steps left.
        if (at >= 0 && at < length()) text.erase(static_cast<std::size_t>(at), 1);
        --cur;
        redraw_text();
        toggle_edit_cursor(ui, row, cur);
      } else if (c >= 32 && c <= 125) {
        // The field holds right_column - 5 characters: with a right column of 78, the 73rd is
        // accepted and lands in column 78, and the next one is refused.
        if (length() + 6 > right_column) {
          ui.plat.beep();
          continue;
        }
        clear_field();
        // The clamp turns a cursor outside the text into an insertion at its nearer end.
        const int at = std::clamp(cur - 6, 0, length());
        text.insert(text.begin() + at, static_cast<char>(c));
        redraw_text();
        if (++cur > right_column) {
          cur = right_column;
          ui.plat.beep();
        }
        toggle_edit_cursor(ui, row, cur);
      }
      continue;
    }
    if (is_extended(k, platform::scan::kRight)) {
      if (cur < length() + 6) {
        toggle_edit_cursor(ui, row, cur);
        if (++cur > right_column) {
          cur = right_column;
          ui.plat.beep();
        }
        toggle_edit_cursor(ui, row, cur);
      }
    } else if (is_extended(k, platform::scan::kLeft)) {
      toggle_edit_cursor(ui, row, cur);
      if (--cur < left_column) {
        cur = left_column;
        ui.plat.beep();
      }
      toggle_edit_cursor(ui, row, cur);
    } else if (is_extended(k, platform::scan::kHome)) {
      toggle_edit_cursor(ui, row, cur);
      cur = 6;
      toggle_edit_cursor(ui, row, cur);
    } else if (is_extended(k, platform::scan::kEnd)) {
      toggle_edit_cursor(ui, row, cur);
      cur = length() + 6;
      toggle_edit_cursor(ui, row, cur);
    } else if (is_extended(k, platform::scan::kDel)) {
      // At the end of the text there is no character under the cursor, so the key does nothing.
      if (cur < length() + 6) {
        clear_field();
        // The character under the cursor (index cursor - 5 from 1).
        const int at = cur - 6;
        if (at >= 0) text.erase(static_cast<std::size_t>(at), 1);
        redraw_text();
        toggle_edit_cursor(ui, row, cur);
      }
    }
  }
}

// The choice is a single digit, so rows beyond the ninth cannot be picked. Other keys are ignored,
// and with a count of 0 the loop would not end.
int choose_row(Ui& ui, int count) {
  ui.ega.set_text_colour(131);
  auto number_rows = [&] {
    for (int i = 1; i <= count; ++i) {
      ui.ega.locate(i + 2, 2);
      ui.ega.print_text(" " + std::to_string(i), true);
    }
  };
  number_rows();
  int chosen = 0;
  for (;;) {
    const Key k = ui.wait_key();
    const int value = k.size() == 1 && k[0] >= '0' && k[0] <= '9' ? k[0] - '0' : 0;
    if (value >= 1 && value <= count) {
      chosen = value;
      break;
    }
  }
  // Drawn again, the exclusive-or numbers vanish.
  ui.ega.set_text_colour(131);
  number_rows();
  // The list starts at screen row 3, so choice 4 returns row 6.
  return chosen + 2;
}

void draw_list_page(Ui& ui, int top) {
  for (int k = 0; k < kListRows; ++k) draw_list_entry(ui, top + k, kListFirstRow + k);
}

Key browse_list(Ui& ui, int& top, int& bottom, int& last, bool sound) {
  // A list shorter than the window is treated as 22 entries long. With top at 1, bottom then
  // equals last, and Down and PgDn are refused.
  if (bottom < kListRows) bottom = last = kListRows;
  auto refuse = [&] {
    if (sound) ui.plat.beep();
  };
  auto new_page = [&] {
    ui.ega.fill_rect(10, 7, 632, 193, 7);
    draw_list_page(ui, top);
  };
  for (;;) {
    const Key k = ui.wait_key();
    if (k.size() == 1) return k;
    if (is_extended(k, platform::scan::kUp)) {
      if (top <= 1) {
        refuse();
        continue;
      }
      --top;
      --bottom;
      // The scroll shifts the visible rows down by one, so just the entry entering at the top has
      // to be drawn. The Down key does the reverse.
      ui.ega.scroll_text_rows(kListFirstRow, 3, kListLastRow, 79, -1, true);
      draw_list_entry(ui, top, kListFirstRow);
    } else if (is_extended(k, platform::scan::kDown)) {
      if (bottom >= last) {
        refuse();
        continue;
      }
      ++top;
      ++bottom;
      ui.ega.scroll_text_rows(kListFirstRow, 3, kListLastRow, 79, 1, true);
      draw_list_entry(ui, bottom, kListLastRow);
    } else if (is_extended(k, platform::scan::kPgDn)) {
      if (bottom >= last) {
        refuse();
        continue;
      }
      // The old bottom entry becomes the new top one, so one row stays in view: 1-22 becomes
      // 22-43. If the list ends at 50, the next page would be 43-64 and is pulled back to 29-50,
      // which keeps the window full.
      top = bottom;
      bottom = top + kListRows - 1;
      if (bottom > last) {
        bottom = last;
        top = last - (kListRows - 1);
      }
      new_page();
    } else if (is_extended(k, platform::scan::kPgUp)) {
      if (top <= 1) {
        refuse();
        continue;
      }
      // Going back moves a full 22 entries with no shared row: 43-64 becomes 21-42. From there top
      // would be -1, so the window is set to 1-22.
      top -= kListRows;
      bottom = top + kListRows - 1;
      if (top <= 0) {
        top = 1;
        bottom = kListRows;
      }
      new_page();
    } else {
      return k;
    }
  }
}

std::string last_move_field_text(std::string_view last_move) {
  // The result is exactly 11 characters long either way: "ABCDEFGHIJKLM" becomes "CDEFGHIJKLM",
  // and a text of 7 gets four leading blanks.
  if (last_move.size() >= kLastMoveWidth) return std::string(last_move.substr(last_move.size() - kLastMoveWidth));
  return std::string(kLastMoveWidth - last_move.size(), ' ') + std::string(last_move);
}

void refresh_panel_fields(Ui& ui, std::string_view game_name, int explored_percent,
                          bool starlog_on, bool black_box_on, std::string_view stardock,
                          std::string_view last_move) {
  // The first test keeps an unset callback from being called.
  if (!ui.panel_shown || !ui.panel_shown()) return;
  Ega& e = ui.ega;
  auto window = [&](const PanelField& f) { e.fill_rect(f.window.x1, f.window.y1, f.window.x2, f.window.y2, kFieldColour); };
  window(kGameNameField);
  // A name of 10 characters starts at (92 - 80) / 2 + 126 = 132. Eleven start at 128, the window's
  // left edge, so a longer name begins outside it.
  e.draw_text(kReplace, game_name, (92 - 8 * length_of(game_name)) / 2 + kGameNameField.text_x,
              kGameNameField.text_y, 1, kFieldColour, 8);
  window(kStarDockField);
  e.draw_text(kReplace, stardock, kStarDockField.text_x, kStarDockField.text_y, 14, kFieldColour, 8);
  // This window is not filled first: the 11 padded characters cover its 88 pixels from x = 183 to
  // 270. An empty move leaves the field as it was.
  if (!last_move.empty())
    e.draw_text(kReplace, last_move_field_text(last_move), kLastMoveField.text_x, kLastMoveField.text_y,
                14, kFieldColour, 8);
  window(kExploredField);
  if (explored_percent > 0) {
    char percent[16];
    std::snprintf(percent, sizeof percent, "%4d%%", explored_percent);
    // 141 exclusive-ors colour 13 into the cyan just painted, and 13 ^ 3 = 14 matches the
    // neighbouring fields. Without the fresh fill the new digits would mix with the old ones. At 0
    // percent the window stays blank.
    e.set_text_colour(141);
    e.locate(kExploredRow, kExploredColumn);
    e.print_text(percent, false);
  }
  // Both buttons must stand released at this point, since press_button moves the face. A flag that
  // is off does not release its button.
  if (starlog_on) press_button(ui, 3, 8, 15);
  if (black_box_on) press_button(ui, 14, 8, 15);
}

void scatter_stars(Ui& ui, int width, int height, int top, int count) {
  if (!ui.space_graphics_on()) return;
  for (int i = 0; i < count; ++i) {
    const int x = static_cast<int>(ui.random() * width);
    const int y = static_cast<int>(ui.random() * height) + top;
    // For a random value from 0 up to but not including 1 this gives 1 to 14, so white (15)
    // appears only where a 9 was drawn.
    int c = static_cast<int>(ui.random() * 14) + 1;
    // Keep the sky quiet: only dim greys, cyan and white stars.
    switch (c) {
      case 2: case 4: case 5: c = 8; break;
      case 10: case 12: case 13: c = 7; break;
      case 1: case 14: c = 3; break;
      case 9: c = 15; break;
      default: break;
    }
    ui.ega.plot_pixel(kReplace, c, x, y);
  }
}

// There is no default answer: Enter, Escape and extended keys are ignored without a beep until Y
// or N is typed in either case.
std::string ask_yes_no(Ui& ui, std::string_view text, int x) {
  message_text(ui, text, x);
  std::string answer;
  for (;;) {
    const Key k = ui.wait_key();
    if (k.size() != 1) continue;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (c == 'Y' || c == 'N') {
      answer.assign(1, c);
      break;
    }
  }
  clear_message_line(ui);
  return answer;
}

}  // namespace orv::screen
