#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "telnet.h"

namespace orv::practice {

namespace {

class ConnectionIo : public Io {
 public:
  ConnectionIo(int fd, const ServerOptions& options, std::ofstream* transcript)
      : fd_(fd), options_(options), transcript_(transcript) {}

  int get() override {
    while (pos_ == data_.size()) {
      data_.clear();
      pos_ = 0;
      char buf[1024];
      ssize_t n;
      do {
        n = ::recv(fd_, buf, sizeof buf, 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) throw Hangup{};
      if (transcript_) {
        transcript_->write(buf, n);
        transcript_->flush();
      }
      std::string reply;
      telnet_.feed(std::string_view(buf, static_cast<std::size_t>(n)), data_, reply);
      if (!reply.empty()) put(reply);
    }
    return static_cast<unsigned char>(data_[pos_++]);
  }

  void put(std::string_view bytes) override {
    if (options_.drop_after >= 0 && sent_ + static_cast<long long>(bytes.size()) >= options_.drop_after) {
      send_all(bytes.substr(0, static_cast<std::size_t>(options_.drop_after - sent_)));
      throw Hangup{};
    }
    if (options_.slow_ms > 0) {
      for (char c : bytes) {
        send_all(std::string_view(&c, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(options_.slow_ms));
      }
      return;
    }
    send_all(bytes);
  }

 private:
  void send_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw Hangup{};
      bytes.remove_prefix(static_cast<std::size_t>(n));
      sent_ += n;
    }
  }

  int fd_;
  const ServerOptions& options_;
  std::ofstream* transcript_;
  TelnetReader telnet_;
  std::string data_;
  std::size_t pos_ = 0;
  long long sent_ = 0;
};

}  // namespace

int serve(const ServerOptions& options) {
  const Universe universe = generate_universe(options.seed, options.sectors);

  // The transcript is opened before anything listens, so that a game that
  // cannot keep one never reports a port.
  std::ofstream transcript;
  if (!options.transcript.empty()) {
    transcript.open(options.transcript, std::ios::binary | std::ios::trunc);
    if (!transcript) {
      std::fprintf(stderr, "orvant-practice: cannot write %s\n", options.transcript.c_str());
      return 1;
    }
  }

  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) {
    std::perror("socket");
    return 1;
  }
  const int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(options.port));
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(listener, 4) < 0) {
    std::perror("bind");
    ::close(listener);
    return 1;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::printf("port %d\n", ntohs(addr.sin_port));
  std::fflush(stdout);

  for (int served = 0; options.max_connections == 0 || served < options.max_connections; ++served) {
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) {
      if (errno == EINTR) continue;
      std::perror("accept");
      break;
    }
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ConnectionIo io(fd, options, transcript.is_open() ? &transcript : nullptr);
    try {
      io.put(telnet_greeting());
      if (options.bad_telnet) {
        io.put(telnet_garbage());
        // An option request cut in two by a pause, so that it arrives in
        // two pieces.
        io.put(std::string{static_cast<char>(telnet::kIac), static_cast<char>(telnet::kWill)});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        io.put(std::string{static_cast<char>(telnet::kEcho)});
      }
      Session session(universe, io, options.session);
      session.run();
    } catch (const Hangup&) {
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
  ::close(listener);
  return 0;
}

}  // namespace orv::practice
