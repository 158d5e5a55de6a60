// The link to the game: no link, a serial device, or a telnet connection.
//
// All three offer the same six operations. Received bytes go into one
// 2048-byte ring buffer; above 1536 buffered bytes the sender is held back
// (XOFF or RTS on a serial line, simply not reading the socket over TCP so
// that TCP's own window pushes back), and released below 512. Nothing
// received is ever dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv::platform {

enum class Handshake : int { kNone = 0, kXonXoff = 1, kCtsRts = 2, kBoth = 3 };

struct LinkSettings {
  int comm_port = 0;          // 0 no link, 1-4 a serial device
  int irq = 3;                // kept for the settings file; unused on Linux
  std::int32_t baud_bps = 2400;
  int handshake = 0;          // see Handshake
  std::string device_path;    // overrides /dev/ttyS<port-1> when not empty
  std::string telnet_host;    // "host" or "host:port"; wins over comm_port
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
  // Sends the bytes in order; drops the rest if the carrier is lost.
  virtual void send(std::string_view text) = 0;
  // 1 when the carrier is absent, 0 when present or when no link is open.
  virtual int carrier_lost() = 0;
  // A descriptor that becomes readable when bytes arrive, or -1.
  virtual int poll_fd() const { return -1; }
  // True when `read` would return a byte without touching the device.
  virtual bool has_buffered() const { return false; }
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

// Makes the link the settings ask for (telnet, a serial device or none).
// The result is not yet open.
std::unique_ptr<Link> make_link(const LinkSettings& settings);

}  // namespace orv::platform
