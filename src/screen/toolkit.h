// The shared screen operations every menu, report and question is built
// from: boxes, bevelled boxes, the panel's buttons, the message line, the two
// kinds of typed-input fields, the row chooser and the name-list viewer.
//
// None of them keeps state between calls; each draws, reads keys through
// the Ui (which runs the panel's idle animation while it waits) and returns.
// Rectangle corners are inclusive: a box at (x, y) of width w and height h
// covers w + 1 by h + 1 pixels.
#pragma once

#include <string>
#include <string_view>

#include "screen/geometry.h"
#include "screen/ui.h"

namespace orv::screen {

// The message line (see geometry.h) is light blue, its texts yellow.
inline constexpr int kMessageColour = colour(Colour::kLightBlue);
inline constexpr int kMessageTextColour = colour(Colour::kYellow);

// The message line's attention tune, in the default octave.
inline constexpr std::string_view kAttentionTune = "o4 l16 b g";

// Draws `text` on the message line at x (colour on the line's blue); the
// text goes to the trace when one is open.
void message_text(Ui& ui, std::string_view text, int x, int colour = kMessageTextColour);

// The last move as its panel field shows it: padded on the left to 11
// characters; a longer text keeps its end, so the newest sector stays whole.
std::string last_move_field_text(std::string_view last_move);

// A filled box with a border and a shadow edge (bottom and right, drawn
// last); `outline` 1 adds a colour-8 frame one pixel outside.
void draw_panel(Ui& ui, int x, int y, int width, int height, int border, int shadow, int fill,
                int outline);
// A box with 3-pixel light top/left and dark bottom/right bands.
void draw_raised_box(Ui& ui, int x, int y, int width, int height, int highlight, int shadow,
                     int face);
// The on-screen buttons: a face of 48 x 22 pixels in a box of 52 x 25
// (drawn with an outline, so 55 x 28 pixels in all).
inline constexpr int kButtonWidth = 52;
inline constexpr int kButtonHeight = 25;
// Buttons 1-10 are F1-F10, 11-14 the panel buttons at the left. (8, 15)
// shows a button pressed, (15, 8) released; always pair them.
void press_button(Ui& ui, int number, int border, int shadow);
// The top-left corner of button `number` ((0, 0) above 14).
struct ButtonCorner {
  int x;
  int y;
};
ButtonCorner button_corner(int number);

// Shows `text` centred on the message line for 2 seconds (a key ends the
// wait early and stays unread), with the attention tune when sound is on
// or `beep` is set.
void show_message(Ui& ui, std::string_view text, bool beep = false);
// Draws the message bar at the foot of the screen: a raised bar, its well,
// and the line inside in its resting colour.
void draw_message_bar(Ui& ui);
// Clears the message line to its resting colour.
void clear_message_line(Ui& ui);
// Clears the message line and draws `text` centred on it, as show_message
// shows it during its wait.
void draw_message(Ui& ui, std::string_view text);

// Reads a line of at most `max_length` printable characters at the text
// cursor position (row, column) in text colour `colour`; `clear_x` chooses
// the area redrawn (456: the small field in the button bar; otherwise from
// clear_x to the end of the message line). A `mask` character is shown in
// place of each typed one (a password).
std::string input_field(Ui& ui, int max_length, int row, int column, int colour, int clear_x,
                        char mask = 0);

// Edits `text` in place on `row` (character k at column k + 5) between
// `left_column` and `right_column`; `cursor_column` is in-out.
void edit_line(Ui& ui, int row, int& cursor_column, std::string& text, int left_column,
               int right_column);

// XORs colour (foreground ^ background) into the glyphs of `text` from the
// cursor cell on; the cursor is left on the column of the last character.
void xor_text(Ui& ui, std::string_view text, int foreground, int background);
// Prints `text` centred on `row` in text colour `colour` and ends the line.
void print_centered(Ui& ui, std::string_view text, int colour, int row);
// Numbers the first `count` rows of a list (from row 3) and returns the
// chosen row (number + 2).
int choose_row(Ui& ui, int count);

// Scrolls through the name list on rows 3-24; `top`, `bottom` and `last`
// are in-out. Returns the key that ended browsing.
Key browse_list(Ui& ui, int& top, int& bottom, int& last, bool sound);
// Draws entries top..top+21 of the name list on rows 3-24 (colour 8 on 7,
// each row's full 76 characters from x = 17); clearing around them is the
// caller's.
void draw_list_page(Ui& ui, int top);

// Repaints the panel's changing fields (does nothing when the panel is not
// shown). `stardock` is macro variable 16, `last_move` variable 15.
void refresh_panel_fields(Ui& ui, std::string_view game_name, int explored_percent,
                          bool starlog_on, bool black_box_on, std::string_view stardock,
                          std::string_view last_move);

// Sprinkles `count` stars over the area (0, top)-(width, top + height)
// when space graphics is on.
void scatter_stars(Ui& ui, int width, int height, int top, int count);

// Draws `text` on the message line at x and waits for Y or N (upper-cased),
// then clears the line and returns "Y" or "N".
std::string ask_yes_no(Ui& ui, std::string_view text, int x);

}  // namespace orv::screen
