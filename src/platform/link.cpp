/*
 * Carries received bytes through a fixed ring and outgoing bytes through a queue that drops its
 * sent part before growing, times data that stays undelivered, and picks the kind of link for the
 * settings. Neither buffer waits for room: the return value of push tells the caller what was
 * taken.
 */
#include "platform/link.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/link_serial.h"
#include "platform/link_telnet.h"

namespace orv::platform {

std::size_t ReceiveBuffer::push(const std::uint8_t* bytes, std::size_t n) {
  const std::size_t take = std::min(n, space());
  // With head_ 2000 and count_ 40 the tail is 2040, so 20 bytes go in as 8 at the end and 12 at
  // the start.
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

bool SendQueue::push(const std::uint8_t* bytes, std::size_t n) {
  // size() leaves out sent bytes, so only unsent ones count against the capacity.
  if (n > kCapacity - size()) return false;
  // Sent bytes ahead of the head are dropped before the vector would grow.
  if (head_ > 0 && bytes_.size() + n > bytes_.capacity()) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  bytes_.insert(bytes_.end(), bytes, bytes + n);
  return true;
}

bool StallWatch::stalled(std::size_t waiting, std::uint64_t delivered, std::int64_t now_ms,
                         std::int64_t limit_ms) {
  if (waiting == 0) {
    idle_ = true;
    return false;
  }
  // The timer restarts when data first waits after an idle spell or when delivered changes. Data
  // stuck since 1000 ms with a limit of 30000 counts as stalled at 31000.
  if (idle_ || delivered != delivered_) {
    idle_ = false;
    delivered_ = delivered;
    since_ms_ = now_ms;
  }
  return now_ms - since_ms_ >= limit_ms;
}

std::size_t Link::read_some(std::uint8_t* into, std::size_t max) {
  std::size_t n = 0;
  while (n < max && waiting()) into[n++] = static_cast<std::uint8_t>(read());
  return n;
}

std::int64_t steady_now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::unique_ptr<Link> make_link(const LinkSettings& settings) {
  if (!settings.telnet_host.empty()) return make_telnet_link();
  if (settings.comm_port == 0) return std::make_unique<NullLink>();
  // Ports outside 1-4 reach the serial link too, whose open reports them.
  return make_serial_link();
}

}  // namespace orv::platform
