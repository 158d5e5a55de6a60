/*
 * Draws the prompt and the answer straight into the terminal window and answers lookups in the
 * tracker's busted flags. The keys typed here are only collected and returned; nothing is sent to
 * the link.
 */
#include "app/macro_host.h"

#include <algorithm>

namespace orv::app {

namespace {
constexpr int kYellow = 14;
constexpr std::size_t kLongestAnswer = 76;
}  // namespace

void ProgramMacroHost::beep() { ui_.plat.beep(); }

std::string ProgramMacroHost::ask_value(int) {
  screen::Ega& e = ui_.ega;
  const int rows = panel_.terminal_rows;
  const int row = std::min(e.cursor_row(), rows), column = e.cursor_column();
  e.draw_text(screen::kReplace, " ", 8 * column - 8, 8 * row - 8, kYellow, 0, 8);
  // Near the foot the row is held inside the window: with 24 rows and the cursor on row 23, the
  // answer goes on row 24.
  const int input_row = std::min(row + 2, rows);
  std::string text;
  for (;;) {
    const platform::Key k = ui_.wait_key();
    if (k.size() != 1) continue;
    const auto c = static_cast<unsigned char>(k[0]);
    if (c == 13) break;
    if (c == 8) {
      if (text.empty()) continue;
      text.pop_back();
      // The size is already one less here, so it gives the cell of the character just removed.
      e.draw_text(screen::kReplace, " ", 8 * static_cast<int>(text.size()), 8 * input_row - 8, kYellow, 0, 8);
    } else if (c >= 32 && c < 127 && text.size() < kLongestAnswer) {
      e.draw_text(screen::kReplace, std::string(1, static_cast<char>(c)), 8 * static_cast<int>(text.size()),
                  8 * input_row - 8, kYellow, 0, 8);
      text.push_back(static_cast<char>(c));
    }
  }
  e.locate(row, column);
  return text;
}

// The flags are indexed by sector number, and their count can change on a reload, so a sector
// outside them counts as not busted.
bool ProgramMacroHost::port_busted(int sector) const {
  return sector >= 1 && static_cast<std::size_t>(sector) < game_.busted.size() &&
         game_.busted[static_cast<std::size_t>(sector)] != 0;
}

}  // namespace orv::app
