// The practice game's network side: a listener on the loopback interface
// that serves one player connection after another, each with a fresh copy
// of the universe, and the faults tests can ask it to inject.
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
  int max_connections = 0;    // stop after this many players (0: never)
  SessionOptions session;
};

// Listens, prints "port N" on standard output, and serves players until
// `max_connections` have been served. Returns a process exit status.
int serve(const ServerOptions& options);

}  // namespace orv::practice
