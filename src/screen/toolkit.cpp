#include "screen/toolkit.h"

namespace orv::screen {

void clear_message_line(Ui& ui) { ui.ega.fill_rect(4, 336, 634, 344, kMessageColour); }

void show_message(Ui& ui, std::string_view text, bool beep) {
  if (ui.sound_on() || beep) ui.plat.play("l16 b g");
  clear_message_line(ui);
  const int len = static_cast<int>(text.size());
  ui.ega.draw_text(kReplace, text, (640 - 8 * len) / 2, 337, kMessageTextColour, kMessageColour, 8);
  ui.plat.pause_ms(2000, true);
  clear_message_line(ui);
}

std::string input_field(Ui& ui, int max_length, int row, int column, int colour, int clear_x) {
  std::string text;
  ui.ega.locate(row, column);
  ui.ega.set_text_colour(colour);
  for (;;) {
    const Key k = ui.wait_key();
    if (k.size() != 1) {
      ui.plat.beep();
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(k[0]);
    if (c == 13) return text;
    if (c == 8 && !text.empty()) {
      text.pop_back();
    } else if (c >= 32 && c <= 126 && static_cast<int>(text.size()) < max_length) {
      text.push_back(static_cast<char>(c));
    } else {
      ui.plat.beep();
      continue;
    }
    if (clear_x == 456) ui.ega.fill_rect(456, 302, 480, 312, 3);
    else ui.ega.fill_rect(clear_x, 335, 634, 345, kMessageColour);
    ui.ega.locate(row, column);
    ui.ega.print_text(text, false);
  }
}

void refresh_panel_fields(Ui&, std::string_view, int, std::string_view, int, std::string_view,
                          std::string_view) {}

}  // namespace orv::screen
