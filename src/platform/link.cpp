#include "platform/link.h"

#include <algorithm>
#include <cstring>

#include "platform/link_serial.h"
#include "platform/link_telnet.h"

namespace orv::platform {

std::size_t ReceiveBuffer::push(const std::uint8_t* bytes, std::size_t n) {
  const std::size_t take = std::min(n, space());
  std::size_t tail = (head_ + count_) % kCapacity;
  std::size_t done = 0;
  while (done < take) {
    // At most two runs: up to the end of the ring, then from its start.
    const std::size_t run = std::min(take - done, kCapacity - tail);
    std::memcpy(ring_.data() + tail, bytes + done, run);
    done += run;
    tail = (tail + run) % kCapacity;
  }
  count_ += take;
  return take;
}

std::uint8_t ReceiveBuffer::pop() {
  if (count_ == 0) return 0;
  const std::uint8_t b = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return b;
}

std::unique_ptr<Link> make_link(const LinkSettings& settings) {
  if (!settings.telnet_host.empty()) return make_telnet_link();
  if (settings.comm_port == 0) return std::make_unique<NullLink>();
  // Ports outside 1-4 reach the serial link too, whose open reports them.
  return make_serial_link();
}

}  // namespace orv::platform
