// The telnet protocol layer of the telnet link, apart from the socket.
//
// It takes the peer's raw bytes, answers the peer's option negotiation,
// removes every telnet command from the data and hands the data to a
// ReceiveBuffer. When the buffer is full the data waits in an overflow
// queue in front of it, so nothing received is lost. Kept apart from the
// socket so that the fuzz target and the tests can drive it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/link.h"

namespace orv::platform {

class TelnetStream {
 public:
  // Bytes that must go to the peer (answers to negotiation, sent text).
  using Sender = std::function<void(const std::uint8_t* bytes, std::size_t n)>;

  TelnetStream(ReceiveBuffer& into, Sender to_peer);
  ~TelnetStream();
  TelnetStream(const TelnetStream&) = delete;
  TelnetStream& operator=(const TelnetStream&) = delete;

  // Runs bytes from the peer through the protocol.
  void receive(const std::uint8_t* bytes, std::size_t n);
  // Moves queued data into the buffer as far as it has room.
  void refill();
  // Data bytes waiting in front of the buffer.
  std::size_t overflow() const;
  // Sends text as data: IAC doubled, a lone CR as CR NUL unless we
  // transmit in binary mode.
  void send(std::string_view text);

  // Negotiated state.
  bool binary_out() const;   // we send binary (peer said DO BINARY)
  bool binary_in() const;    // peer sends binary (peer said WILL BINARY)
  bool remote_echo() const;  // peer echoes (peer said WILL ECHO)

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A link over TCP to "host" or "host:port" (IPv6 addresses in brackets
// when a port follows), port 23 when none is given. Not yet open.
std::unique_ptr<Link> make_telnet_link();

}  // namespace orv::platform
