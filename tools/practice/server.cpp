#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <list>
#include <mutex>
#include <thread>

#include "telnet.h"

namespace orv::practice {

namespace {

// The end of the game, seen by every connection's waits: a pipe whose write
// end is closed once, which makes its read end readable for good.
class StopSignal {
 public:
  StopSignal() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~StopSignal() {
    raise();
    if (fds_[0] >= 0) ::close(fds_[0]);
  }
  bool ok() const { return fds_[0] >= 0; }
  int fd() const { return fds_[0]; }
  void raise() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2];
};

// What the players sent, from all connections; each piece is written whole
// and flushed at once, so that the file is complete whenever the game ends.
class Transcript {
 public:
  bool open(const std::string& path) {
    file_.open(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(file_);
  }
  bool is_open() const { return file_.is_open(); }
  void write(const char* bytes, std::size_t n) {
    std::lock_guard<std::mutex> hold(mutex_);
    file_.write(bytes, static_cast<std::streamsize>(n));
    file_.flush();
  }
  void close() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (file_.is_open()) file_.close();
  }

 private:
  std::mutex mutex_;
  std::ofstream file_;
};

enum class Wake { kReady, kStopped, kTimedOut };

// Waits until `fd` is ready for `events`, the game ends or `timeout_ms`
// passes (negative: no time limit). The end of the game wins over the rest.
Wake wait_for(int fd, short events, int stop_fd, int timeout_ms) {
  pollfd p[2] = {{stop_fd, POLLIN, 0}, {fd, events, 0}};
  const nfds_t count = fd >= 0 ? 2 : 1;
  for (;;) {
    const int n = ::poll(p, count, timeout_ms);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || p[0].revents != 0) return Wake::kStopped;
    if (n == 0) return Wake::kTimedOut;
    return Wake::kReady;
  }
}

class ConnectionIo : public Io {
 public:
  ConnectionIo(int fd, const ServerOptions& options, Transcript* transcript, int stop_fd)
      : fd_(fd), options_(options), transcript_(transcript), stop_fd_(stop_fd) {}

  int get() override {
    while (pos_ == data_.size()) {
      data_.clear();
      pos_ = 0;
      switch (wait_for(fd_, POLLIN, stop_fd_, idle_ms())) {
        case Wake::kStopped:
          farewell(kClosingNotice);
          throw Hangup{};
        case Wake::kTimedOut:
          farewell(kIdleNotice);
          throw Hangup{};
        case Wake::kReady:
          break;
      }
      char buf[1024];
      ssize_t n;
      do {
        n = ::recv(fd_, buf, sizeof buf, 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) throw Hangup{};
      if (transcript_) transcript_->write(buf, static_cast<std::size_t>(n));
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
        // The pause ends early when the game does.
        if (wait_for(-1, 0, stop_fd_, options_.slow_ms) == Wake::kStopped) throw Hangup{};
      }
      return;
    }
    send_all(bytes);
  }

 private:
  int idle_ms() const { return options_.idle_timeout_s > 0 ? options_.idle_timeout_s * 1000 : -1; }

  // A player who takes nothing for the idle time-out is as gone as one who
  // sends nothing.
  void send_all(std::string_view bytes) {
    while (!bytes.empty()) {
      if (wait_for(fd_, POLLOUT, stop_fd_, idle_ms()) != Wake::kReady) throw Hangup{};
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n <= 0) throw Hangup{};
      bytes.remove_prefix(static_cast<std::size_t>(n));
      sent_ += n;
    }
  }

  // The last words to a player about to be dropped: sent only as far as
  // the socket takes them at once, and never past --drop-after.
  void farewell(std::string_view text) {
    if (options_.drop_after >= 0) {
      text = text.substr(0, static_cast<std::size_t>(std::max(0LL, options_.drop_after - sent_)));
    }
    if (!text.empty()) ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }

  int fd_;
  const ServerOptions& options_;
  Transcript* transcript_;
  int stop_fd_;
  TelnetReader telnet_;
  std::string data_;
  std::size_t pos_ = 0;
  long long sent_ = 0;
};

void play(int fd, const ServerOptions& options, SharedUniverse& world, Transcript* transcript, int stop_fd) {
  ConnectionIo io(fd, options, transcript, stop_fd);
  try {
    io.put(telnet_greeting());
    if (options.bad_telnet) {
      io.put(telnet_garbage());
      // An option request cut in two by a pause, so that it arrives in
      // two pieces.
      io.put(std::string{static_cast<char>(telnet::kIac), static_cast<char>(telnet::kWill)});
      if (wait_for(-1, 0, stop_fd, 20) == Wake::kStopped) throw Hangup{};
      io.put(std::string{static_cast<char>(telnet::kEcho)});
    }
    Session session(world, io, options.session);
    session.run();
  } catch (const Hangup&) {
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

// One player's thread; `done` is set as it ends so that the accept loop
// can join it.
struct Player {
  std::thread thread;
  std::atomic<bool> done{false};
};

}  // namespace

int serve(const ServerOptions& options) {
  // SIGTERM and SIGINT are taken as events of the accept loop rather than
  // interrupting whichever thread they hit. The mask is set before any
  // thread starts, so every thread inherits it.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  if (::pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr) != 0) {
    std::fprintf(stderr, "orvant-practice: cannot block signals\n");
    return 1;
  }
  const int signal_fd = ::signalfd(-1, &stop_signals, SFD_CLOEXEC);
  const int ended_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);  // counts players who left
  StopSignal stop;
  if (signal_fd < 0 || ended_fd < 0 || !stop.ok()) {
    std::perror("orvant-practice");
    return 1;
  }

  SharedUniverse world(generate_universe(options.seed, options.sectors));

  // The transcript is opened before anything listens, so that a game that
  // cannot keep one never reports a port.
  Transcript transcript;
  if (!options.transcript.empty() && !transcript.open(options.transcript)) {
    std::fprintf(stderr, "orvant-practice: cannot write %s\n", options.transcript.c_str());
    return 1;
  }

  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(listener, 16) < 0) {
    std::perror("bind");
    ::close(listener);
    return 1;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::printf("port %d\n", ntohs(addr.sin_port));
  std::fflush(stdout);

  std::list<Player> players;
  auto join_ended = [&players] {
    for (auto it = players.begin(); it != players.end();) {
      if (it->done) {
        it->thread.join();
        it = players.erase(it);
      } else {
        ++it;
      }
    }
  };

  int served = 0;
  bool stopping = false;
  while (!stopping && (listener >= 0 || !players.empty())) {
    if (listener >= 0 && options.max_connections > 0 && served >= options.max_connections) {
      // Enough players were let in; the game ends when the last one leaves.
      ::close(listener);
      listener = -1;
      continue;
    }
    pollfd p[3] = {{signal_fd, POLLIN, 0}, {ended_fd, POLLIN, 0}, {listener, POLLIN, 0}};
    const int n = ::poll(p, listener >= 0 ? 3 : 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::perror("poll");
      break;
    }
    if (p[0].revents != 0) {
      stopping = true;
      break;
    }
    if (p[1].revents != 0) {
      std::uint64_t count = 0;
      if (::read(ended_fd, &count, sizeof count) < 0) {
        // Nothing to read after all: the next pass looks again.
      }
      join_ended();
    }
    if (listener >= 0 && p[2].revents != 0) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
        std::perror("accept");
        break;
      }
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      ++served;
      Player& player = players.emplace_back();
      player.thread = std::thread([&, fd, done = &player.done] {
        play(fd, options, world, transcript.is_open() ? &transcript : nullptr, stop.fd());
        *done = true;
        const std::uint64_t one = 1;
        if (::write(ended_fd, &one, sizeof one) < 0) {
          // The counter cannot overflow in any practice game's life.
        }
      });
    }
  }

  // The end: no new players, every session told to end and waited for,
  // and the transcript complete on disk.
  if (listener >= 0) ::close(listener);
  stop.raise();
  for (Player& player : players) player.thread.join();
  players.clear();
  transcript.close();
  ::close(ended_fd);
  ::close(signal_fd);
  return 0;
}

}  // namespace orv::practice
