// Small tools shared by the link tests: reading from a link or a socket
// with a time-out, never sleeping.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/link.h"

namespace orv::test {

using Clock = std::chrono::steady_clock;

inline int ms_left(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads from the link until `n` bytes arrived or `timeout_ms` passed.
inline std::string read_link(platform::Link& link, std::size_t n, int timeout_ms = 5000) {
  std::string got;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (got.size() < n) {
    while (got.size() < n && link.waiting()) got += static_cast<char>(link.read());
    if (got.size() >= n || ms_left(deadline) == 0) break;
    pollfd p{link.poll_fd(), POLLIN, 0};
    if (p.fd < 0) break;
    ::poll(&p, 1, std::min(ms_left(deadline), 100));
  }
  return got;
}

// As read_link, through read_some in pieces of at most `piece` bytes;
// fails the test when a piece is larger.
inline std::string read_link_some(platform::Link& link, std::size_t n, std::size_t piece,
                                  int timeout_ms = 5000) {
  std::string got;
  std::string buf(piece, '\0');
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (got.size() < n) {
    const std::size_t k =
        link.read_some(reinterpret_cast<std::uint8_t*>(buf.data()), std::min(piece, n - got.size()));
    if (k > piece) return got + "<piece too large>";
    got.append(buf, 0, k);
    if (k > 0) continue;
    if (ms_left(deadline) == 0) break;
    pollfd p{link.poll_fd(), POLLIN, 0};
    if (p.fd < 0) break;
    ::poll(&p, 1, std::min(ms_left(deadline), 100));
  }
  return got;
}

// Reads from the link until `text` has arrived (or the time-out).
inline std::string read_link_until(platform::Link& link, std::string_view text,
                                   int timeout_ms = 5000) {
  std::string got;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (got.find(text) == std::string::npos) {
    while (link.waiting()) got += static_cast<char>(link.read());
    if (got.find(text) != std::string::npos || ms_left(deadline) == 0) break;
    pollfd p{link.poll_fd(), POLLIN, 0};
    if (p.fd < 0) break;
    ::poll(&p, 1, std::min(ms_left(deadline), 100));
  }
  return got;
}

// Waits (polling the link's descriptor) until the carrier is reported lost.
inline bool wait_carrier_lost(platform::Link& link, int timeout_ms = 5000) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!link.carrier_lost()) {
    if (ms_left(deadline) == 0) return false;
    pollfd p{link.poll_fd(), POLLIN, 0};
    ::poll(&p, p.fd >= 0 ? 1 : 0, std::min(ms_left(deadline), 100));
  }
  return true;
}

// Reads up to `n` bytes from a descriptor, waiting at most `timeout_ms`
// for each next piece; returns what came.
inline std::string read_fd(int fd, std::size_t n, int timeout_ms = 5000) {
  std::string got;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (got.size() < n) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms_left(deadline)) <= 0) break;
    char buf[4096];
    const ssize_t r = ::read(fd, buf, std::min(sizeof buf, n - got.size()));
    if (r <= 0) break;
    got.append(buf, static_cast<std::size_t>(r));
  }
  return got;
}

// Reads up to `n` bytes from the descriptor at the link's far end while
// driving the link, which sends only when it is used.
inline std::string pump_and_read_fd(platform::Link& link, int fd, std::size_t n,
                                    int timeout_ms = 5000) {
  std::string got;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (got.size() < n && ms_left(deadline) > 0) {
    link.pump();
    got += read_fd(fd, n - got.size(), std::min(ms_left(deadline), 10));
  }
  return got;
}

inline std::string all_bytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

}  // namespace orv::test
