// The link over a serial device through termios: raw 8N1 at the
// configured speed, XON/XOFF and/or CTS/RTS, carrier from DCD.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/link_serial.h"

namespace orv::platform {
namespace {

constexpr std::uint8_t kXon = 17;
constexpr std::uint8_t kXoff = 19;

bool speed_code(std::int32_t bps, speed_t& code) {
  struct Entry {
    std::int32_t bps;
    speed_t code;
  };
  static constexpr Entry kSpeeds[] = {
      {50, B50},         {75, B75},         {110, B110},       {134, B134},
      {150, B150},       {200, B200},       {300, B300},       {600, B600},
      {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
      {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
      {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
      {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
      {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000},
      {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
  };
  for (const Entry& e : kSpeeds) {
    if (e.bps == bps) {
      code = e.code;
      return true;
    }
  }
  return false;
}

class SerialLink final : public Link {
 public:
  ~SerialLink() override { close(); }

  bool open(const LinkSettings& settings, std::string& error) override {
    close();
    if (settings.device_path.empty() && (settings.comm_port < 1 || settings.comm_port > 4)) {
      error = "Comm port " + std::to_string(settings.comm_port) + " does not exist (use 1-4)";
      return false;
    }
    const std::string path = !settings.device_path.empty()
                                 ? settings.device_path
                                 : "/dev/ttyS" + std::to_string(settings.comm_port - 1);
    speed_t speed{};
    if (!speed_code(settings.baud_bps, speed)) {
      error = "Cannot open " + path + ": " + std::to_string(settings.baud_bps) +
              " bps is not a serial speed";
      return false;
    }
    // Non-blocking so that a modem without carrier does not hold the open
    // and no write ever waits; never our controlling terminal, so a
    // hang-up sends us no signal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = "Cannot open " + path + ": " + std::strerror(errno);
      return false;
    }
    termios saved{};
    if (::tcgetattr(fd, &saved) != 0) {
      error = "Cannot open " + path + ": not a serial device";
      ::close(fd);
      return false;
    }
    termios t = saved;
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL: the carrier is watched by polling DCD, and a dropped carrier
    // must not hang the device up under us.
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    handshake_ = settings.handshake;
    xonxoff_ = settings.handshake == static_cast<int>(Handshake::kXonXoff) ||
               settings.handshake == static_cast<int>(Handshake::kBoth);
    ctsrts_ = settings.handshake == static_cast<int>(Handshake::kCtsRts) ||
              settings.handshake == static_cast<int>(Handshake::kBoth);
    // The kernel takes a received XOFF/XON out of the input and pauses our
    // output; we send our own XOFF/XON from the receive buffer's marks.
    if (xonxoff_) t.c_iflag |= IXON;
    if (ctsrts_) t.c_cflag |= CRTSCTS;
    t.c_cc[VSTART] = kXon;
    t.c_cc[VSTOP] = kXoff;
    // VMIN 1 so that a non-blocking read with nothing waiting says EAGAIN
    // and 0 means the device hung up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
      error = "Cannot set up " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &lines);  // fails harmlessly without modem lines
    fd_ = fd;
    saved_ = saved;
    gone_ = false;
    held_ = false;
    no_carrier_ = false;
    rx_ = ReceiveBuffer{};
    tx_.clear();
    watch_.reset();
    written_ = 0;
    lost_reason_.clear();
    clock_ms_ = settings.clock_ms ? settings.clock_ms : steady_now_ms;
    stall_limit_ms_ = settings.stall_limit_ms;
    return true;
  }

  void close() override {
    if (fd_ < 0) return;
    // What is still queued gets one more chance to leave, without waiting.
    if (!gone_) flush_out();
    // A sender we held back is let go, then the device gets its old
    // settings back (a hung-up device refuses both, harmlessly).
    if (held_) release();
    ::tcsetattr(fd_, TCSANOW, &saved_);
    ::close(fd_);
    fd_ = -1;
    tx_.clear();
    lost_reason_.clear();
  }

  void pump() override {
    if (fd_ < 0 || gone_) return;
    take_in();
    if (gone_) return;
    no_carrier_ = dcd_low();
    if (no_carrier_) {
      // Text waiting when the carrier drops is not sent later.
      tx_.clear();
      watch_.reset();
      return;
    }
    flush_out();
    check_stall();
  }

  int waiting() override {
    pump();
    return !absent() && !rx_.empty() ? 1 : 0;
  }

  int read() override {
    if (rx_.empty()) pump();
    if (rx_.empty()) return 0;
    const int b = rx_.pop();
    if (held_ && rx_.size() < ReceiveBuffer::kLowMark) release();
    return b;
  }

  std::size_t read_some(std::uint8_t* into, std::size_t max) override {
    pump();
    if (absent()) return 0;
    std::size_t n = 0;
    while (n < max && !rx_.empty()) {
      into[n++] = rx_.pop();
      if (held_ && rx_.size() < ReceiveBuffer::kLowMark) release();
    }
    return n;
  }

  void send(std::string_view text) override {
    if (fd_ < 0 || gone_ || text.empty()) return;
    no_carrier_ = dcd_low();
    if (no_carrier_) return;  // dropped: there is nobody to send to
    if (!tx_.push(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
      stall("Link lost: more than 64 KiB waited to be sent");
      return;
    }
    flush_out();
    check_stall();
  }

  int carrier_lost() override {
    if (fd_ < 0) return 0;
    pump();  // notices a device that has gone away or stalled
    return absent() ? 1 : 0;
  }

  int poll_fd() const override { return fd_ >= 0 && !gone_ ? fd_ : -1; }

  bool has_buffered() const override {
    if (rx_.empty()) return false;
    return gone_ || !dcd_low();
  }

  std::size_t send_pending() const override { return tx_.size(); }

  std::string lost_reason() const override {
    if (fd_ < 0) return {};
    if (gone_) return lost_reason_;
    if (no_carrier_) return "No carrier: the modem has dropped DCD";
    return {};
  }

 private:
  // The carrier as the callers see it: a device that went away or stalled
  // still delivers what it had received, then counts as lost.
  bool absent() const {
    if (fd_ < 0) return false;
    return gone_ ? rx_.empty() : no_carrier_;
  }

  // A device whose modem lines cannot be read (a pseudo-terminal, a
  // three-wire adapter) counts as having a carrier.
  bool dcd_low() const {
    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) != 0) return false;
    return (lines & TIOCM_CAR) == 0;
  }

  Cts cts() const {
    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) != 0) return Cts::kUnknown;
    return (lines & TIOCM_CTS) != 0 ? Cts::kHigh : Cts::kLow;
  }

  // Moves what the device has received into the buffer, as long as the
  // buffer is below its high mark; the rest waits in the device.
  void take_in() {
    std::uint8_t buf[ReceiveBuffer::kCapacity];
    while (!gone_ && rx_.size() <= ReceiveBuffer::kHighMark) {
      const ssize_t n = ::read(fd_, buf, rx_.space());
      if (n > 0) {
        rx_.push(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // 0: hung up; EIO: the other side of the device is gone.
      if (n == 0 || errno != EAGAIN) lose("Link lost: the serial device hung up");
      break;
    }
    if (!gone_ && !held_ && rx_.size() > ReceiveBuffer::kHighMark) hold();
  }

  // Writes what the device takes now of the queued text.
  void flush_out() {
    const bool alive = tx_.flush([this](const std::uint8_t* bytes, std::size_t n) -> long {
      for (;;) {
        const ssize_t w = ::write(fd_, bytes, n);
        if (w >= 0) {
          written_ += static_cast<std::uint64_t>(w);
          return static_cast<long>(w);
        }
        if (errno == EINTR) continue;
        // Held by XOFF or CTS, or the device's output queue is full.
        if (errno == EAGAIN) return 0;
        return -1;
      }
    });
    if (!alive) lose("Link lost: the serial device hung up");
  }

  // Bytes wait in our queue and in the device's output queue; the peer
  // has taken what left the device.
  void check_stall() {
    if (gone_) return;
    int in_device = 0;
    if (written_ == 0 || ::ioctl(fd_, TIOCOUTQ, &in_device) != 0 || in_device < 0) in_device = 0;
    const auto queued = static_cast<std::uint64_t>(in_device);
    const std::uint64_t delivered = written_ - std::min(queued, written_);
    if (watch_.stalled(tx_.size() + static_cast<std::size_t>(queued), delivered, clock_ms_(),
                       stall_limit_ms_))
      stall(serial_stall_reason(handshake_, cts()));
  }

  // The line counts as lost; what waits to be sent is thrown away, in the
  // device too, so that it does not go out if the peer ever lets it.
  void stall(const std::string& reason) {
    lose(reason);
    ::tcflush(fd_, TCOFLUSH);
  }

  void lose(const std::string& reason) {
    if (lost_reason_.empty()) lost_reason_ = reason;
    gone_ = true;
    tx_.clear();
  }

  void hold() {
    held_ = true;
    if (xonxoff_) ::tcflow(fd_, TCIOFF);  // sends one XOFF
    if (ctsrts_) {
      int rts = TIOCM_RTS;
      ::ioctl(fd_, TIOCMBIC, &rts);
    }
  }

  void release() {
    held_ = false;
    if (xonxoff_) ::tcflow(fd_, TCION);  // sends one XON
    if (ctsrts_) {
      int rts = TIOCM_RTS;
      ::ioctl(fd_, TIOCMBIS, &rts);
    }
  }

  int fd_ = -1;
  termios saved_{};
  ReceiveBuffer rx_;
  SendQueue tx_;
  StallWatch watch_;
  std::uint64_t written_ = 0;  // bytes handed to the device since open
  int handshake_ = 0;
  bool xonxoff_ = false;
  bool ctsrts_ = false;
  bool held_ = false;        // XOFF sent / RTS dropped
  bool gone_ = false;        // hung up, vanished or stalled: lost for good
  bool no_carrier_ = false;  // DCD was low at the last look
  std::string lost_reason_;  // why `gone_` was set
  std::function<std::int64_t()> clock_ms_ = steady_now_ms;
  std::int64_t stall_limit_ms_ = kSendStallLimitMs;
};

}  // namespace

std::string serial_stall_reason(int handshake, Cts cts) {
  const bool xonxoff = handshake == static_cast<int>(Handshake::kXonXoff) ||
                       handshake == static_cast<int>(Handshake::kBoth);
  const bool ctsrts = handshake == static_cast<int>(Handshake::kCtsRts) ||
                      handshake == static_cast<int>(Handshake::kBoth);
  if (ctsrts && cts == Cts::kLow) return "Link stalled: the modem holds CTS low";
  if (xonxoff) return "Link stalled: the peer sent XOFF and no XON";
  return "Link stalled: the serial device takes nothing";
}

std::unique_ptr<Link> make_serial_link() { return std::make_unique<SerialLink>(); }

}  // namespace orv::platform
