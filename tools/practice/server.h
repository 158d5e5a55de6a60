// The practice game's network side: a listener on the loopback interface
// that serves every player connection at once, each in a thread of its own
// with its own ship in one universe shared by all, and the faults tests can
// ask it to inject. A connection that sends nothing for the idle time-out is
// dropped; SIGTERM or SIGINT ends the game cleanly.
#pragma once

#include <cstdint>
#include <string>

#include "session.h"

namespace orv::practice {

struct ServerOptions {
  int port = 0;  // 0 picks a free port
  std::uint64_t seed = 1;
  int sectors = 1000;
  std::string transcript;  // file that receives every byte the players sent
  long long drop_after = -1;  // close a connection after this many bytes sent
  int slow_ms = 0;            // pause after every byte sent
  bool bad_telnet = false;    // follow the greeting with malformed telnet
  int max_connections = 0;    // accept this many players, then end once they left (0: never)
  int idle_timeout_s = 300;   // drop a player silent this long (0: never)
  SessionOptions session;
};

// Text a dropped player is sent before the connection closes.
inline constexpr const char* kIdleNotice = "\r\n\r\nYou have been idle too long. Goodbye.\r\n";
inline constexpr const char* kClosingNotice = "\r\n\r\nThe practice game is closing down. Goodbye.\r\n";

// Listens, prints "port N" on standard output, and serves players until
// `max_connections` have been served and have left, or until SIGTERM or
// SIGINT: then the listener is closed, every session ended, the transcript
// completed, and 0 returned. Returns a process exit status.
int serve(const ServerOptions& options);

}  // namespace orv::practice
