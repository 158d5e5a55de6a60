// The link over a TCP connection speaking telnet (through libtelnet).
#include "platform/link_telnet.h"

#include <fcntl.h>
#include <libtelnet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace orv::platform {
namespace {

// What we agree to: the server may echo, both sides may drop go-ahead and
// send binary. libtelnet refuses every option not listed here.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

constexpr int kConnectTimeoutMs = 5000;
// A send that makes no progress for this long (a peer that takes nothing)
// gives up on the rest of its text rather than freezing the program.
constexpr auto kSendStall = std::chrono::seconds(10);

}  // namespace

struct TelnetStream::Impl {
  Impl(ReceiveBuffer& buffer, Sender sender) : into(buffer), to_peer(std::move(sender)) {}

  static void on_event(telnet_t*, telnet_event_t* ev, void* self) {
    static_cast<Impl*>(self)->event(*ev);
  }

  void event(const telnet_event_t& ev) {
    switch (ev.type) {
      case TELNET_EV_DATA:
        deliver(reinterpret_cast<const std::uint8_t*>(ev.data.buffer), ev.data.size);
        break;
      case TELNET_EV_SEND:
        to_peer(reinterpret_cast<const std::uint8_t*>(ev.data.buffer), ev.data.size);
        break;
      case TELNET_EV_WILL:
      case TELNET_EV_WONT:
        if (ev.neg.telopt == TELNET_TELOPT_BINARY) binary_in = ev.type == TELNET_EV_WILL;
        if (ev.neg.telopt == TELNET_TELOPT_ECHO) remote_echo = ev.type == TELNET_EV_WILL;
        break;
      case TELNET_EV_DO:
      case TELNET_EV_DONT:
        if (ev.neg.telopt == TELNET_TELOPT_BINARY) binary_out = ev.type == TELNET_EV_DO;
        break;
      default:
        // Malformed sequences arrive as warnings and errors; the parser
        // recovers by itself and the connection goes on.
        break;
    }
  }

  // Data for the terminal. Outside binary mode a CR is sent as CR NUL;
  // the NUL is padding, not data.
  void deliver(const std::uint8_t* bytes, std::size_t n) {
    std::vector<std::uint8_t> data;
    data.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t b = bytes[i];
      const bool padding = b == 0 && after_cr && !binary_in;
      after_cr = b == '\r';
      if (!padding) data.push_back(b);
    }
    std::size_t taken = 0;
    if (overflow.empty()) taken = into.push(data.data(), data.size());
    overflow.insert(overflow.end(), data.begin() + static_cast<std::ptrdiff_t>(taken), data.end());
  }

  void refill() {
    while (!overflow.empty() && into.space() > 0) {
      const std::uint8_t b = overflow.front();
      into.push(&b, 1);
      overflow.pop_front();
    }
  }

  ReceiveBuffer& into;
  Sender to_peer;
  telnet_t* telnet = nullptr;
  std::deque<std::uint8_t> overflow;
  bool after_cr = false;
  bool binary_in = false;
  bool binary_out = false;
  bool remote_echo = false;
};

TelnetStream::TelnetStream(ReceiveBuffer& into, Sender to_peer)
    : impl_(std::make_unique<Impl>(into, std::move(to_peer))) {
  impl_->telnet = telnet_init(kOptions, &Impl::on_event, 0, impl_.get());
}

TelnetStream::~TelnetStream() {
  if (impl_->telnet) telnet_free(impl_->telnet);
}

void TelnetStream::receive(const std::uint8_t* bytes, std::size_t n) {
  impl_->refill();
  if (impl_->telnet && n > 0) telnet_recv(impl_->telnet, reinterpret_cast<const char*>(bytes), n);
}

void TelnetStream::refill() { impl_->refill(); }

std::size_t TelnetStream::overflow() const { return impl_->overflow.size(); }

void TelnetStream::send(std::string_view text) {
  if (!impl_->telnet || text.empty()) return;
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    const bool lone_cr = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
    if (lone_cr && !impl_->binary_out) out += '\0';
  }
  telnet_send(impl_->telnet, out.data(), out.size());  // doubles IAC
}

bool TelnetStream::binary_out() const { return impl_->binary_out; }
bool TelnetStream::binary_in() const { return impl_->binary_in; }
bool TelnetStream::remote_echo() const { return impl_->remote_echo; }

namespace {

// Splits "host", "host:port", "[v6]" or "[v6]:port"; a bare IPv6 address
// (more than one colon) has no port.
bool split_address(const std::string& text, std::string& host, std::string& port) {
  port = "23";
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
    const std::string rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
    }
  } else {
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
    } else {
      host = text;
    }
  }
  if (host.empty() || port.empty() || port.size() > 5 ||
      !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int n = std::stoi(port);
  return n >= 1 && n <= 65535;
}

// One non-blocking connect with a time-out. Returns the socket or -1 with
// errno set.
int connect_one(const addrinfo& ai) {
  const int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
  if (fd < 0) return -1;
  int err = 0;
  if (::connect(fd, ai.ai_addr, ai.ai_addrlen) != 0) {
    err = errno;
    if (err == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int r;
      do {
        r = ::poll(&p, 1, kConnectTimeoutMs);
      } while (r < 0 && errno == EINTR);
      if (r == 0) {
        err = ETIMEDOUT;
      } else {
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      }
    }
  }
  if (err != 0) {
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

class TelnetLink final : public Link {
 public:
  ~TelnetLink() override { close(); }

  bool open(const LinkSettings& settings, std::string& error) override {
    close();
    std::string host, port;
    if (!split_address(settings.telnet_host, host, port)) {
      error = "Bad telnet address \"" + settings.telnet_host + "\" (use HOST or HOST:PORT)";
      return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int gai = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (gai != 0) {
      error = "Cannot find host " + host + ": " + ::gai_strerror(gai);
      return false;
    }
    int fd = -1;
    int err = 0;
    for (const addrinfo* ai = found; ai != nullptr && fd < 0; ai = ai->ai_next) {
      fd = connect_one(*ai);
      if (fd < 0) err = errno;
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
      error = "Cannot connect to " + host + " port " + port + ": " +
              (err == ETIMEDOUT ? std::string("no answer") : std::string(std::strerror(err)));
      return false;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // keys go out at once
    fd_ = fd;
    open_ = true;
    rx_ = ReceiveBuffer{};
    stream_ = std::make_unique<TelnetStream>(
        rx_, [this](const std::uint8_t* bytes, std::size_t n) { write_all(bytes, n); });
    return true;
  }

  void close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    open_ = false;
    stream_.reset();
    rx_ = ReceiveBuffer{};
  }

  int waiting() override {
    pump();
    return rx_.empty() ? 0 : 1;
  }

  int read() override {
    pump();
    if (rx_.empty()) return 0;
    const int b = rx_.pop();
    if (stream_) stream_->refill();
    return b;
  }

  void send(std::string_view text) override {
    if (fd_ >= 0 && stream_) stream_->send(text);
  }

  // The connection is the carrier. After the peer has closed it, what it
  // sent before is still read; the carrier is lost once that is used up.
  int carrier_lost() override {
    if (!open_) return 0;
    pump();
    return fd_ < 0 && !has_buffered() ? 1 : 0;
  }

  int poll_fd() const override { return fd_; }

  bool has_buffered() const override {
    return !rx_.empty() || (stream_ && stream_->overflow() > 0);
  }

 private:
  // Reads the socket while the buffer is below its high mark. Above it the
  // socket is left alone, so TCP's window holds the sender back.
  void pump() {
    if (fd_ < 0 || !stream_) return;
    stream_->refill();
    std::uint8_t buf[ReceiveBuffer::kCapacity];
    while (fd_ >= 0 && stream_->overflow() == 0 && rx_.size() <= ReceiveBuffer::kHighMark) {
      const ssize_t n = ::recv(fd_, buf, rx_.space(), 0);
      if (n > 0) {
        stream_->receive(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      hang_up();  // closed by the peer, or broken
    }
  }

  void write_all(const std::uint8_t* bytes, std::size_t n) {
    auto last_progress = std::chrono::steady_clock::now();
    while (n > 0 && fd_ >= 0) {
      const ssize_t r = ::send(fd_, bytes, n, MSG_NOSIGNAL);
      if (r > 0) {
        bytes += r;
        n -= static_cast<std::size_t>(r);
        last_progress = std::chrono::steady_clock::now();
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        hang_up();
        return;
      }
      if (std::chrono::steady_clock::now() - last_progress > kSendStall) return;
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 50);
    }
  }

  void hang_up() {
    ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
  bool open_ = false;
  ReceiveBuffer rx_;
  std::unique_ptr<TelnetStream> stream_;
};

}  // namespace

std::unique_ptr<Link> make_telnet_link() { return std::make_unique<TelnetLink>(); }

}  // namespace orv::platform
