#include "status/recogniser.h"

#include "terminal/state.h"

namespace orv::status {

// The recogniser's tables arrive with the control panel; until then the
// terminal's calls reach these and change nothing.
void recognise_prompt(State&, std::string_view) {}
void recognise_line(State&, std::string_view) {}

}  // namespace orv::status
