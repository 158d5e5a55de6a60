/*
 * Plays a one-connection TCP server for a test, on a thread of its own. The constructor binds the
 * socket and starts serve(), which accepts, sends the greeting, then passes what it reads through
 * take() into received_. The test's calls share conn_fd_, received_ and closed_ with that thread
 * under mu_, and cv_ wakes the waiting ones after each read.
 */
#include "testlib/loopback_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace orv::test {

LoopbackPeer::LoopbackPeer(std::string greeting) : greeting_(std::move(greeting)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listen_fd_, 1) != 0)
    std::abort();
  socklen_t len = sizeof a;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LoopbackPeer::~LoopbackPeer() {
  stop_ = true;
  thread_.join();
  if (conn_fd_ >= 0) ::close(conn_fd_);
  ::close(listen_fd_);
}

void LoopbackPeer::serve() {
  while (!stop_) {
    // Only this thread writes conn_fd_, so it may read it here without mu_.
    pollfd p{conn_fd_ >= 0 ? conn_fd_ : listen_fd_, POLLIN, 0};
    // The 20 ms limit bounds how long a quiet socket can keep the destructor's join waiting before
    // stop_ is seen.
    if (::poll(&p, 1, 20) <= 0) continue;
    if (conn_fd_ < 0) {
      const int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd < 0) continue;
      {
        std::lock_guard lock(mu_);
        conn_fd_ = fd;
      }
      // Outside the block above because send() takes mu_ itself, and a std::mutex must not be
      // locked twice by one thread.
      if (!greeting_.empty()) send(greeting_);
      continue;
    }
    char buf[4096];
    const ssize_t n = ::recv(conn_fd_, buf, sizeof buf, 0);
    std::lock_guard lock(mu_);
    if (n <= 0) {
      closed_ = true;
      ::close(conn_fd_);
      conn_fd_ = -2;  // served; take no second connection
      cv_.notify_all();
      return;
    }
    take(buf, static_cast<std::size_t>(n));
    cv_.notify_all();
  }
}

// Takes the telnet layer off: IAC commands and option negotiations are
// dropped, a doubled IAC is one byte 255, CR NUL is a plain CR.
void LoopbackPeer::take(const char* bytes, std::size_t n) {
  // The state lives in members, so a command split over two reads still parses: 255 253 1 65 goes
  // through states 1, 2 and 0 and stores only the 65.
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    switch (iac_state_) {
      case 0:
        if (b == 255) {
          iac_state_ = 1;
        } else if (after_cr_ && b == 0) {
          after_cr_ = false;
        } else {
          received_.push_back(static_cast<char>(b));
          after_cr_ = b == '\r';
        }
        break;
      case 1:  // after IAC
        if (b == 255) {
          received_.push_back(static_cast<char>(b));
          iac_state_ = 0;
        } else if (b >= 251 && b <= 254) {
          iac_state_ = 2;
        } else if (b == 250) {
          iac_state_ = 3;
        } else {
          iac_state_ = 0;
        }
        break;
      case 2:  // the option of WILL/WONT/DO/DONT
        iac_state_ = 0;
        break;
      case 3:  // inside a subnegotiation
        if (b == 255) iac_state_ = 4;
        break;
      case 4:
        // Only 255 240 ends it; another byte after 255, a doubled 255 included, is still inside.
        iac_state_ = b == 240 ? 0 : 3;
        break;
    }
  }
}

void LoopbackPeer::send(std::string_view bytes) {
  std::lock_guard lock(mu_);
  if (conn_fd_ < 0) return;
  std::size_t off = 0;
  while (off < bytes.size()) {
    const ssize_t n = ::send(conn_fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return;
    off += static_cast<std::size_t>(n);
  }
}

// Shuts down without closing: the descriptor stays valid for serve(), whose recv() then sees the
// end, closes it and sets closed_, so wait_closed() succeeds after this too.
void LoopbackPeer::hang_up() {
  std::lock_guard lock(mu_);
  if (conn_fd_ >= 0) {
    ::shutdown(conn_fd_, SHUT_RDWR);
  }
}

std::string LoopbackPeer::received() {
  std::lock_guard lock(mu_);
  return received_;
}

bool LoopbackPeer::wait_for(std::string_view text, int timeout_ms) {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                      [&] { return received_.find(text) != std::string::npos; });
}

bool LoopbackPeer::wait_closed(int timeout_ms) {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return closed_; });
}

}  // namespace orv::test
