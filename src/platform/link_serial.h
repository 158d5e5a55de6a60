// The serial-device link (termios). Declared apart so that make_link can
// choose it without knowing termios.
#pragma once

#include <memory>

#include "platform/link.h"

namespace orv::platform {

// A link over a serial device; not yet open.
std::unique_ptr<Link> make_serial_link();

}  // namespace orv::platform
