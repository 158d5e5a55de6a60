// The link to the game: no link, a serial device, or a telnet connection.
//
// All three offer the same six operations. Received bytes go into one
// 2048-byte ring buffer; above 1536 buffered bytes the sender is held back
// (XOFF or RTS on a serial line, simply not reading the socket over TCP so
// that TCP's own window pushes back), and released below 512. Nothing
// received is ever dropped.
//
// Sending never blocks: what the device does not take at once waits in a
// bounded queue and goes out whenever the link is used again. A peer that
// takes nothing for a while (a game host that stopped reading, a modem that
// holds CTS low, an XOFF never followed by XON) makes the link count as
// lost, with a reason the program can show, rather than freezing it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {

enum class Handshake : int { kNone = 0, kXonXoff = 1, kCtsRts = 2, kBoth = 3 };

// Data may wait this long to be sent, with the peer taking none of it,
// before the link counts as lost. Long enough for a busy BBS or a slow
// modem to catch up, short enough that the player learns what happened.
inline constexpr std::int64_t kSendStallLimitMs = 30000;

struct LinkSettings {
  int comm_port = 0;          // 0 no link, 1-4 a serial device
  int irq = 3;                // kept for the settings file; unused on Linux
  std::int32_t baud_bps = 2400;
  int handshake = 0;          // see Handshake
  std::string device_path;    // overrides /dev/ttyS<port-1> when not empty
  std::string telnet_host;    // "host" or "host:port"; wins over comm_port
  // How long waiting data may go untaken before the link counts as lost.
  std::int64_t stall_limit_ms = kSendStallLimitMs;
  // The clock stalls are measured on, in milliseconds; empty means the
  // system's steady clock. Tests hand in a clock they move themselves.
  std::function<std::int64_t()> clock_ms;
};

// Fixed-size receive buffer with the flow-control marks.
class ReceiveBuffer {
 public:
  static constexpr std::size_t kCapacity = 2048;
  static constexpr std::size_t kHighMark = 1536;  // hold the sender above this
  static constexpr std::size_t kLowMark = 512;    // release it below this

  std::size_t size() const { return count_; }
  std::size_t space() const { return kCapacity - count_; }
  bool empty() const { return count_ == 0; }
  // Appends as many bytes as fit; returns how many were taken.
  std::size_t push(const std::uint8_t* bytes, std::size_t n);
  // Oldest byte; the buffer must not be empty.
  std::uint8_t pop();

 private:
  std::array<std::uint8_t, kCapacity> ring_{};
  std::size_t head_ = 0;   // next byte to read
  std::size_t count_ = 0;
};

// Bytes accepted for sending that the device has not taken yet.
class SendQueue {
 public:
  // At a few keys per second, or a macro's few lines, this much waiting
  // means the peer has stopped reading; more is refused, not stored.
  static constexpr std::size_t kCapacity = 64 * 1024;

  std::size_t size() const { return bytes_.size() - head_; }
  bool empty() const { return size() == 0; }
  // Appends all `n` bytes, or none when they would pass the capacity.
  bool push(const std::uint8_t* bytes, std::size_t n);
  // Hands the waiting bytes to `write(bytes, n)`, which returns how many
  // the device took (0 when it takes none now, and then flushing stops) or
  // a negative number when the device has gone. Returns false in that
  // last case; what was not taken stays queued either way.
  template <class Write>
  bool flush(Write&& write) {
    while (!empty()) {
      const long taken = write(bytes_.data() + head_, size());
      if (taken < 0) return false;
      if (taken == 0) break;
      head_ += static_cast<std::size_t>(taken);
    }
    if (empty()) clear();
    return true;
  }
  void clear() {
    bytes_.clear();
    head_ = 0;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t head_ = 0;  // bytes before it have been sent
};

// Notices a peer that takes nothing: bytes are waiting (in our queue or in
// the device) and none has reached the peer for the limit. Only time that
// passes while bytes wait counts, however long the link went unused before.
class StallWatch {
 public:
  // `waiting`: bytes not yet taken by the peer; `delivered`: a count that
  // grows whenever the peer takes some. True once the limit is reached.
  bool stalled(std::size_t waiting, std::uint64_t delivered, std::int64_t now_ms,
               std::int64_t limit_ms);
  void reset() { *this = StallWatch{}; }

 private:
  bool idle_ = true;              // nothing was waiting at the last look
  std::uint64_t delivered_ = 0;   // `delivered` at the last progress
  std::int64_t since_ms_ = 0;     // when the peer last took something
};

class Link {
 public:
  virtual ~Link() = default;

  // Opens the link. Returns false with a one-line reason in `error` when it
  // could not be opened; the link then behaves as no link.
  virtual bool open(const LinkSettings& settings, std::string& error) = 0;
  // Closes the link and gives the device back as it was found.
  virtual void close() = 0;
  // 1 when a received byte is waiting (0 while the carrier is absent).
  virtual int waiting() = 0;
  // The oldest received byte, or 0 when none.
  virtual int read() = 0;
  // Sends the bytes in order without waiting: what the device does not
  // take at once is queued and goes out as the link is used. Dropped while
  // the carrier is lost; text that no longer fits the queue makes the link
  // count as lost.
  virtual void send(std::string_view text) = 0;
  // 1 when the carrier is absent, 0 when present or when no link is open.
  // A peer that has taken nothing of waiting data for the stall limit
  // counts as an absent carrier from then on.
  virtual int carrier_lost() = 0;
  // A descriptor that becomes readable when bytes arrive, or -1.
  virtual int poll_fd() const { return -1; }
  // True when `read` would return a byte without touching the device.
  virtual bool has_buffered() const { return false; }

  // Moves bytes both ways without blocking: queued text to the device,
  // received bytes into the buffer (up to its high mark), and notices a
  // hang-up or a stall. `send`, `waiting`, `read_some` and `carrier_lost`
  // do this themselves; the main loop calls it once per pass as well, so
  // that queued text leaves while nothing else uses the link.
  virtual void pump() {}
  // Up to `max` received bytes at once, oldest first, into `into`; returns
  // how many (0 while the carrier is absent, as `waiting`). The same bytes
  // `waiting` and `read` would give, with one look at the device.
  virtual std::size_t read_some(std::uint8_t* into, std::size_t max);
  // Bytes accepted by `send` that the device has not taken yet.
  virtual std::size_t send_pending() const { return 0; }
  // Why the link is lost, in one line for the message line ("Link
  // stalled: the peer sent XOFF"); set as soon as the loss is noticed,
  // while the peer's last bytes may still be read; empty while it is fine.
  virtual std::string lost_reason() const { return {}; }
};

// Port 0: reports a carrier, sends nothing and receives nothing.
class NullLink final : public Link {
 public:
  bool open(const LinkSettings&, std::string&) override { return true; }
  void close() override {}
  int waiting() override { return 0; }
  int read() override { return 0; }
  void send(std::string_view) override {}
  int carrier_lost() override { return 0; }
};

// The system's steady clock in milliseconds, the links' default clock.
std::int64_t steady_now_ms();

// Makes the link the settings ask for (telnet, a serial device or none).
// The result is not yet open.
std::unique_ptr<Link> make_link(const LinkSettings& settings);

}  // namespace orv::platform
