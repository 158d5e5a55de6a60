#include "terminal/display.h"

#include "terminal/state.h"

namespace orv::terminal {

// A plain stand-in for the ANSI display: keeps the line buffer and the
// history and prints the characters, interpreting nothing else.
void process_received(State& st, std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      add_to_history(st, st.term.line_buffer);
      st.term.line_buffer.clear();
      st.ega.print_text("", true);
    } else if (c != '\r') {
      st.term.line_buffer.push_back(c);
      put_terminal_char(st, c);
    }
  }
}

void put_terminal_char(State& st, char c) { st.ega.print_text(std::string_view(&c, 1), false); }

void add_to_history(State& st, std::string_view line) {
  st.term.history.emplace_back(line);
  if (st.term.history.size() > kHistoryLines) st.term.history.pop_front();
}

}  // namespace orv::terminal
