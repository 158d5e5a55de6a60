#include "reports/scan_report.h"

#include "terminal/state.h"

namespace orv::reports {

// The scan report's writer arrives with the database work.
void save_busted_ports(State&) {}

}  // namespace orv::reports
