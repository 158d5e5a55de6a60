#include "terminal/starlog.h"

#include "terminal/state.h"

namespace orv::terminal {

void write_starlog_line(State& st, std::string_view line) {
  if (st.capture_state != "ON" || !st.starlog) return;
  st.starlog->write_line(line);
}

}  // namespace orv::terminal
