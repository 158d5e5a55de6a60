// The link over a serial device through termios: raw 8N1 at the
// configured speed, XON/XOFF and/or CTS/RTS, carrier from DCD.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/link_serial.h"

namespace orv::platform {
namespace {

constexpr std::uint8_t kXon = 17;
constexpr std::uint8_t kXoff = 19;
// A send that makes no progress for this long (the device held by XOFF or
// CTS that never comes back) gives up on the rest of its text rather than
// freezing the program for good.
constexpr auto kSendStall = std::chrono::seconds(10);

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
    // Non-blocking so that a modem without carrier does not hold the open;
    // never our controlling terminal, so a hang-up sends us no signal.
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
    rx_ = ReceiveBuffer{};
    return true;
  }

  void close() override {
    if (fd_ < 0) return;
    // A sender we held back is let go, then the device gets its old
    // settings back (a hung-up device refuses both, harmlessly).
    if (held_) release();
    ::tcsetattr(fd_, TCSANOW, &saved_);
    ::close(fd_);
    fd_ = -1;
  }

  int waiting() override {
    pump();
    if (carrier_lost()) return 0;
    return rx_.empty() ? 0 : 1;
  }

  int read() override {
    pump();
    if (rx_.empty()) return 0;
    const int b = rx_.pop();
    if (held_ && rx_.size() < ReceiveBuffer::kLowMark) release();
    return b;
  }

  void send(std::string_view text) override {
    if (fd_ < 0 || gone_) return;
    const char* p = text.data();
    std::size_t left = text.size();
    auto last_progress = std::chrono::steady_clock::now();
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n > 0) {
        p += n;
        left -= static_cast<std::size_t>(n);
        last_progress = std::chrono::steady_clock::now();
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) {
        gone_ = true;  // the device went away
        return;
      }
      // Held by XOFF or CTS, or the output queue is full: wait, giving up
      // if the carrier drops meanwhile.
      if (carrier_lost() || std::chrono::steady_clock::now() - last_progress > kSendStall) return;
      pollfd pf{fd_, POLLOUT, 0};
      ::poll(&pf, 1, 50);
    }
  }

  int carrier_lost() override {
    if (fd_ < 0) return 0;
    pump();  // notices a device that has gone away
    if (gone_) return rx_.empty() ? 1 : 0;
    return dcd_low() ? 1 : 0;
  }

  int poll_fd() const override { return fd_ >= 0 && !gone_ ? fd_ : -1; }

  bool has_buffered() const override {
    if (rx_.empty()) return false;
    return gone_ || !dcd_low();
  }

 private:
  // A device whose modem lines cannot be read (a pseudo-terminal, a
  // three-wire adapter) counts as having a carrier.
  bool dcd_low() const {
    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) != 0) return false;
    return (lines & TIOCM_CAR) == 0;
  }

  // Moves what the device has received into the buffer, as long as the
  // buffer is below its high mark; the rest waits in the device.
  void pump() {
    if (fd_ < 0 || gone_) return;
    std::uint8_t buf[ReceiveBuffer::kCapacity];
    while (rx_.size() <= ReceiveBuffer::kHighMark) {
      const ssize_t n = ::read(fd_, buf, rx_.space());
      if (n > 0) {
        rx_.push(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // 0: hung up; EIO: the other side of the device is gone.
      if (n == 0 || errno != EAGAIN) gone_ = true;
      break;
    }
    if (!held_ && rx_.size() > ReceiveBuffer::kHighMark) hold();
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
  bool xonxoff_ = false;
  bool ctsrts_ = false;
  bool held_ = false;  // XOFF sent / RTS dropped
  bool gone_ = false;  // the device hung up or vanished
};

}  // namespace

std::unique_ptr<Link> make_serial_link() { return std::make_unique<SerialLink>(); }

}  // namespace orv::platform
