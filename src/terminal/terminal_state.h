// What the terminal keeps between received characters.
#pragma once

#include <array>
#include <deque>
#include <string>

namespace orv::terminal {

inline constexpr std::size_t kHistoryLines = 100;

struct TerminalState {
  int ansi_foreground = 7;   // bits 0-2 colour, bit 3 bright, bit 4 blink
  int ansi_background = 0;   // 0-7
  bool collecting = false;   // inside an escape sequence
  std::string collected;     // characters after ESC, at most 61
  int saved_row = 0;         // 0: nothing saved
  int saved_column = 0;
  int remembered_row = 1;    // written back to the cursor after each character
  int remembered_column = 1;
  std::string line_buffer;   // received since the last line feed
  std::deque<std::string> history;  // oldest first, at most 100
  bool extra_scroll_done = false;   // long-line rule at the computer prompt
};

}  // namespace orv::terminal
