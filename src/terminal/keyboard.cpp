#include "terminal/keyboard.h"

#include "terminal/state.h"

namespace orv::terminal {

// Ordinary keys go to the game while the carrier is there.
void handle_key(State& st, const platform::Key& key) {
  if (key.empty()) return;
  if (st.plat.link().carrier_lost()) return;
  st.plat.link().send(key);
}

// The features behind the function keys, control keys and Alt keys are
// wired in by the work that builds each of them.
void handle_extended_key(State&, const platform::Key&) {}

}  // namespace orv::terminal
