// The link over a TCP connection speaking telnet (through libtelnet).
#include "platform/link_telnet.h"

#include <fcntl.h>
#include <libtelnet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Takes every subnegotiation (IAC SB ... IAC SE) out of the peer's stream
// before libtelnet sees it. We agree to no option that has one, so nothing
// is lost by it; and libtelnet, built with zlib, starts inflating after an
// IAC SB COMPRESS2 IAC SE even though we refused the option, which turns
// the plain text after it into garbage or into a flood of inflated bytes.
// The filter follows libtelnet's own reading of the commands (which byte
// after an IAC is an option, how a broken subnegotiation ends), so the two
// agree on where each command starts. Split input is the normal case: the
// state carries over from one call to the next.
class SubnegotiationFilter {
 public:
  // Appends what libtelnet may see of `bytes` to `out`.
  void run(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t b = bytes[i];
      switch (state_) {
        case State::kData:
          if (b == TELNET_IAC) {
            state_ = State::kAfterIac;  // held until we know it starts no subnegotiation
          } else {
            out.push_back(b);
          }
          break;
        case State::kAfterIac:
          command(b, out);
          break;
        case State::kOption:
          out.push_back(b);
          state_ = State::kData;
          break;
        case State::kSbOption:
          state_ = State::kInSb;
          break;
        case State::kInSb:
          if (b == TELNET_IAC) state_ = State::kInSbIac;
          break;
        case State::kInSbIac:
          if (b == TELNET_SE) {
            state_ = State::kData;
          } else if (b == TELNET_IAC) {
            state_ = State::kInSb;  // an escaped 255 inside
          } else {
            // Broken: the subnegotiation ends here and the byte is taken
            // as the command after an IAC, as libtelnet does.
            command(b, out);
          }
          break;
      }
    }
  }

 private:
  enum class State {
    kData,
    kAfterIac,  // an IAC, not yet passed on
    kOption,    // the option byte after WILL, WONT, DO or DONT
    kSbOption,  // the option byte after IAC SB
    kInSb,      // inside a subnegotiation, dropped
    kInSbIac,   // an IAC inside it
  };

  void command(std::uint8_t b, std::vector<std::uint8_t>& out) {
    if (b == TELNET_SB) {
      state_ = State::kSbOption;
      return;
    }
    out.push_back(TELNET_IAC);
    out.push_back(b);
    state_ = b >= TELNET_WILL && b <= TELNET_DONT ? State::kOption : State::kData;
  }

  State state_ = State::kData;
};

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
  SubnegotiationFilter filter;
  std::vector<std::uint8_t> filtered;  // scratch for one receive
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
  if (!impl_->telnet || n == 0) return;
  std::vector<std::uint8_t>& plain = impl_->filtered;
  plain.clear();
  impl_->filter.run(bytes, n, plain);
  if (!plain.empty())
    telnet_recv(impl_->telnet, reinterpret_cast<const char*>(plain.data()), plain.size());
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
    tx_.clear();
    watch_.reset();
    written_ = 0;
    lost_reason_.clear();
    clock_ms_ = settings.clock_ms ? settings.clock_ms : steady_now_ms;
    stall_limit_ms_ = settings.stall_limit_ms;
    // Answers to negotiation join the queue; whoever drives the link
    // flushes it.
    stream_ = std::make_unique<TelnetStream>(
        rx_, [this](const std::uint8_t* bytes, std::size_t n) { enqueue(bytes, n); });
    return true;
  }

  void close() override {
    if (fd_ >= 0) {
      flush_out();  // one last chance for what is queued, without waiting
      if (fd_ >= 0) ::close(fd_);
    }
    fd_ = -1;
    open_ = false;
    stream_.reset();
    rx_ = ReceiveBuffer{};
    tx_.clear();
    lost_reason_.clear();
  }

  void pump() override {
    if (fd_ < 0 || !stream_) return;
    flush_out();
    take_in();
    flush_out();  // the answers to what just arrived
    check_stall();
  }

  int waiting() override {
    pump();
    return rx_.empty() ? 0 : 1;
  }

  int read() override {
    if (rx_.empty()) pump();
    if (rx_.empty()) return 0;
    const int b = rx_.pop();
    if (stream_) stream_->refill();
    return b;
  }

  std::size_t read_some(std::uint8_t* into, std::size_t max) override {
    pump();
    std::size_t n = 0;
    while (n < max) {
      if (rx_.empty() && stream_) stream_->refill();
      if (rx_.empty()) break;
      into[n++] = rx_.pop();
    }
    if (stream_) stream_->refill();
    return n;
  }

  void send(std::string_view text) override {
    if (fd_ < 0 || !stream_) return;
    stream_->send(text);
    flush_out();
    check_stall();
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

  std::size_t send_pending() const override { return tx_.size(); }

  std::string lost_reason() const override { return lost_reason_; }

 private:
  // Reads the socket while the buffer is below its high mark. Above it the
  // socket is left alone, so TCP's window holds the sender back.
  void take_in() {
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
      lose(n == 0 ? std::string("The game host closed the connection")
                  : "Link lost: " + std::string(std::strerror(errno)));
    }
  }

  void enqueue(const std::uint8_t* bytes, std::size_t n) {
    if (fd_ < 0) return;
    if (!tx_.push(bytes, n)) lose("Link stalled: the game host is not reading (64 KiB waiting)");
  }

  // Sends what the socket takes now of the queued bytes.
  void flush_out() {
    if (fd_ < 0) return;
    int error = 0;
    const bool alive = tx_.flush([&](const std::uint8_t* bytes, std::size_t n) -> long {
      for (;;) {
        const ssize_t r = ::send(fd_, bytes, n, MSG_NOSIGNAL);
        if (r >= 0) {
          written_ += static_cast<std::uint64_t>(r);
          return static_cast<long>(r);
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        error = errno;
        return -1;
      }
    });
    if (!alive) lose("Link lost: " + std::string(std::strerror(error)));
  }

  // Bytes wait in our queue and in the socket's (sent but not yet
  // acknowledged, or not sent for want of window); the peer has taken the
  // rest of what was written.
  void check_stall() {
    if (fd_ < 0) return;
    int in_socket = 0;
    if (written_ == 0 || ::ioctl(fd_, TIOCOUTQ, &in_socket) != 0 || in_socket < 0) in_socket = 0;
    const auto queued = static_cast<std::uint64_t>(in_socket);
    const std::uint64_t delivered = written_ - std::min(queued, written_);
    if (watch_.stalled(tx_.size() + static_cast<std::size_t>(queued), delivered, clock_ms_(),
                       stall_limit_ms_))
      lose("Link stalled: the game host took nothing for " +
           std::to_string(stall_limit_ms_ / 1000) + " s");
  }

  // The link counts as lost from here on; what waits to be sent is
  // thrown away with the connection.
  void lose(const std::string& reason) {
    if (lost_reason_.empty()) lost_reason_ = reason;
    tx_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
  bool open_ = false;
  ReceiveBuffer rx_;
  SendQueue tx_;
  StallWatch watch_;
  std::uint64_t written_ = 0;  // bytes handed to the socket since open
  std::string lost_reason_;
  std::function<std::int64_t()> clock_ms_ = steady_now_ms;
  std::int64_t stall_limit_ms_ = kSendStallLimitMs;
  std::unique_ptr<TelnetStream> stream_;
};

}  // namespace

std::unique_ptr<Link> make_telnet_link() { return std::make_unique<TelnetLink>(); }

}  // namespace orv::platform
