// The scan report (the game's .DAT file): the busted-port section that
// every database load reads back.
#pragma once

namespace orv {
struct State;
}

namespace orv::reports {

// Writes the busted-port flags into the scan report's busted section.
void save_busted_ports(State& st);

}  // namespace orv::reports
