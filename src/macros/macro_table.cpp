#include "macros/macro_table.h"

#include "terminal/state.h"

namespace orv::macros {

// Macro files arrive with the macro work; until then the table is empty.
void load_macro_table(State&) {}

}  // namespace orv::macros
