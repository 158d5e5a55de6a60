#include "macros/macro_variables.h"

namespace orv::macros {

void reset_macro_variables(MacroVariables& vars) {
  // Only the macros' working range: %14 stays with the automations that
  // use it, and %15 and up belong to other subsystems.
  for (int n = 0; n <= 13; ++n) vars.set(n, "");
  vars.set(0, kMainPromptEnd);
  vars.set(9, kComputerPromptEnd);
}

}  // namespace orv::macros
