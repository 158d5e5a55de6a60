// The macro table: the Alt-key macros of the game, loaded at start-up.
#pragma once

namespace orv {
struct State;
}

namespace orv::macros {

void load_macro_table(State& st);

}  // namespace orv::macros
