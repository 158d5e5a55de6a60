// orvant-practice: a small TradeWars-like game on the loopback interface,
// for trying ORVANT without a BBS and for its end-to-end tests.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "server.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: orvant-practice --port N [--seed S] [--sectors N] [--transcript FILE]\n"
               "         [--transwarp] [--no-scanner] [--no-colour] [--max-connections N]\n"
               "         [--drop-after BYTES] [--slow-send MS] [--burst BYTES]\n"
               "         [--bad-telnet] [--bad-escapes] [--idle-timeout SECONDS]\n"
               "  --port 0 picks a free port; the port is printed as \"port N\".\n"
               "  Players are served at once, in one shared universe; one who sends nothing\n"
               "  for --idle-timeout seconds (default 300, 0 never) is dropped. SIGTERM ends\n"
               "  the game with status 0.\n"
               "  --sectors is 1000 to 5000 (default 1000); --seed defaults to 1.\n");
}

// The whole text must be a decimal number within lo to hi: "12x" leaves the end pointer at x and
// is refused. On failure `value` keeps what it held.
bool number(const std::string& text, long long lo, long long hi, long long& value) {
  // strtoll would turn an empty argument into 0 with nothing left over, which would pass wherever
  // 0 is in range.
  if (text.empty()) return false;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != 0 || v < lo || v > hi) return false;
  value = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  orv::practice::ServerOptions o;
  // A flag of its own, since port 0 is a valid request and cannot stand for "not given".
  bool have_port = false;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Reads the number after the current option and moves i past it, so that the loop does not
    // take it for an option. A missing or bad number ends the program with status 2, so callers
    // use v without a check.
    auto value = [&](long long lo, long long hi, long long& v) {
      if (i + 1 >= args.size() || !number(args[i + 1], lo, hi, v)) {
        std::fprintf(stderr, "orvant-practice: %s needs a number from %lld to %lld\n", a.c_str(), lo, hi);
        std::exit(2);
      }
      ++i;
    };
    long long v = 0;
    if (a == "--port") {
      value(0, 65535, v);
      o.port = static_cast<int>(v);
      have_port = true;
    } else if (a == "--seed") {
      value(0, 0x7fffffffffffffffLL, v);
      o.seed = static_cast<std::uint64_t>(v);
    } else if (a == "--sectors") {
      value(orv::practice::kMinSectors, orv::practice::kMaxSectors, v);
      o.sectors = static_cast<int>(v);
    } else if (a == "--transcript" && i + 1 < args.size()) {
      // A --transcript with no name after it fails the condition above and ends up reported as an
      // unknown argument.
      o.transcript = args[++i];
    } else if (a == "--max-connections") {
      value(0, 1000000, v);
      o.max_connections = static_cast<int>(v);
    } else if (a == "--drop-after") {
      // Here 0 is a real limit, closing the connection before its first byte; leaving the option
      // out keeps the default of -1, which sets no limit.
      value(0, 1LL << 40, v);
      o.drop_after = v;
    } else if (a == "--slow-send") {
      value(0, 10000, v);
      o.slow_ms = static_cast<int>(v);
    } else if (a == "--burst") {
      value(0, 1 << 26, v);
      o.session.burst = static_cast<std::size_t>(v);
    } else if (a == "--idle-timeout") {
      // The server multiplies this by 1000 in an int; a day at most gives 86,400,000, which fits.
      value(0, 86400, v);
      o.idle_timeout_s = static_cast<int>(v);
    } else if (a == "--bad-telnet") {
      o.bad_telnet = true;
    } else if (a == "--bad-escapes") {
      o.session.broken_escapes = true;
    } else if (a == "--no-colour") {
      o.session.colour = false;
    } else if (a == "--transwarp") {
      o.session.transwarp = true;
    } else if (a == "--no-scanner") {
      o.session.scanner = false;
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "orvant-practice: unknown argument %s\n", a.c_str());
      usage();
      return 2;
    }
  }
  // Tested after the loop, so that --help works without a port.
  if (!have_port) {
    usage();
    return 2;
  }
  return orv::practice::serve(o);
}
