// The serial-device link (termios). Declared apart so that make_link can
// choose it without knowing termios.
#pragma once

#include <memory>
#include <string>

#include "platform/link.h"

namespace orv::platform {

// What the modem's clear-to-send line showed when the line stalled.
enum class Cts { kUnknown, kLow, kHigh };

// The one-line reason a serial line that takes nothing is stuck, from the
// handshake in use (see Handshake) and the CTS line. The kernel swallows a
// received XOFF without telling, so under XON/XOFF with CTS not holding,
// XOFF is the cause.
std::string serial_stall_reason(int handshake, Cts cts);

// A link over a serial device; not yet open.
std::unique_ptr<Link> make_serial_link();

}  // namespace orv::platform
