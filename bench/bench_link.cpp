// Emptying the telnet link's receive buffer the way the main loop does it
// today (waiting + read per character) against read_some in pieces, on
// the same loopback connection in the same iterations. "ratio" is how many
// times faster the pieces are.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/link.h"

namespace {

using Clock = std::chrono::steady_clock;
using orv::platform::Link;

// Below the high mark, so that one look at the socket takes all of it.
constexpr std::size_t kBurst = 1500;

struct Connection {
  int listener = -1;
  int peer = -1;
  std::unique_ptr<Link> link;

  bool open() {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(listener, 1) != 0)
      return false;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    orv::platform::LinkSettings s;
    s.telnet_host = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    link = orv::platform::make_link(s);
    std::string error;
    if (!link->open(s, error)) return false;
    peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    return peer >= 0;
  }
  ~Connection() {
    link.reset();
    if (peer >= 0) ::close(peer);
    if (listener >= 0) ::close(listener);
  }

  // Sends a burst and waits until all of it lies in the link's socket.
  void burst(const std::string& bytes) {
    if (::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) return;
    int unread = 0;
    while (static_cast<std::size_t>(unread) < bytes.size()) {
      pollfd p{link->poll_fd(), POLLIN, 0};
      ::poll(&p, 1, 100);
      ::ioctl(link->poll_fd(), FIONREAD, &unread);
    }
  }
};

void BM_DrainSideBySide(benchmark::State& state) {
  Connection c;
  if (!c.open()) {
    state.SkipWithError("no loopback connection");
    return;
  }
  std::string bytes(kBurst, 'x');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  std::uint8_t piece[4096];
  Clock::duration per_character{}, pieces{};
  for (auto _ : state) {
    c.burst(bytes);
    const auto t0 = Clock::now();
    std::size_t got = 0;
    while (c.link->waiting()) {
      benchmark::DoNotOptimize(c.link->read());
      ++got;
    }
    const auto t1 = Clock::now();
    c.burst(bytes);
    const auto t2 = Clock::now();
    while (std::size_t n = c.link->read_some(piece, sizeof piece)) {
      benchmark::DoNotOptimize(piece[0]);
      got += n;
    }
    const auto t3 = Clock::now();
    per_character += t1 - t0;
    pieces += t3 - t2;
    if (got != 2 * kBurst) state.SkipWithError("bytes went missing");
  }
  const double bytes_total = static_cast<double>(state.iterations() * kBurst);
  const double a = std::chrono::duration<double>(per_character).count();
  const double b = std::chrono::duration<double>(pieces).count();
  state.counters["per_character_Bps"] = bytes_total / a;
  state.counters["read_some_Bps"] = bytes_total / b;
  state.counters["ratio"] = a / b;
}
BENCHMARK(BM_DrainSideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
