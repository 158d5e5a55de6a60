#include "platform/link.h"

#include <algorithm>

namespace orv::platform {

std::size_t ReceiveBuffer::push(const std::uint8_t* bytes, std::size_t n) {
  const std::size_t take = std::min(n, space());
  for (std::size_t i = 0; i < take; ++i) ring_[(head_ + count_ + i) % kCapacity] = bytes[i];
  count_ += take;
  return take;
}

std::uint8_t ReceiveBuffer::pop() {
  const std::uint8_t b = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return b;
}

// Serial devices and telnet arrive with the link work; until then every
// link is the offline one.
std::unique_ptr<Link> make_link(const LinkSettings&) { return std::make_unique<NullLink>(); }

}  // namespace orv::platform
