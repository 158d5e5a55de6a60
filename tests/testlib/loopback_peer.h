// The far end of a telnet connection for end-to-end tests: listens on a
// free loopback port, takes one connection, records what arrives (with
// the telnet layer taken off) and sends what the test asks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace orv::test {

class LoopbackPeer {
 public:
  // `greeting` is sent as soon as the program connects.
  explicit LoopbackPeer(std::string greeting = {});
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Sends raw bytes (telnet commands included as given).
  void send(std::string_view bytes);
  // Closes the connection (the program's carrier drops).
  void hang_up();
  // Received bytes so far: IAC sequences removed, CR NUL made CR.
  std::string received();
  // Waits until `text` has arrived or `timeout_ms` passed.
  bool wait_for(std::string_view text, int timeout_ms);
  // Waits until the program has closed its side.
  bool wait_closed(int timeout_ms);

 private:
  void serve();
  void take(const char* bytes, std::size_t n);

  int listen_fd_ = -1;
  int conn_fd_ = -1;
  int port_ = 0;
  std::string greeting_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::condition_variable cv_;
  std::string received_;
  bool closed_ = false;
  int iac_state_ = 0;  // position inside a telnet command
  bool after_cr_ = false;
};

}  // namespace orv::test
