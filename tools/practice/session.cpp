/*
 * Runs one player's session against a universe that other sessions may share, holding its mutex
 * whenever game code runs. Output waits in `pending_` until key() needs input; key() then gives up
 * the mutex, sends the text and waits for a byte. The line, number and yes/no readers all go
 * through key(), so each of them is a point where other players can change the universe. A Hangup
 * thrown by the connection unwinds to run(), which ends the session.
 */
#include "session.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "session_parts.h"
#include "texts.h"

namespace orv::practice {

// `world_` and `u_` refer into `own_world_`, so it must be declared, and thereby initialised,
// before them.
Session::Session(Universe universe, Io& io, SessionOptions options)
    : own_world_(std::make_unique<SharedUniverse>(std::move(universe))),
      world_(*own_world_),
      u_(world_.universe),
      io_(io),
      options_(options) {
  start();
}

Session::Session(SharedUniverse& world, Io& io, SessionOptions options)
    : world_(world), u_(world.universe), io_(io), options_(options) {
  // start() reads the shared universe, which running sessions may be changing. The lock ends with
  // the constructor; run() takes its own.
  std::lock_guard<std::mutex> hold(world_.mutex);
  start();
}

void Session::start() {
  known_.assign(static_cast<std::size_t>(u_.size) + 1, 0);
  for (int s : u_.known) learn(s);
  learn(1);
}

bool Session::run() {
  lock_ = std::unique_lock<std::mutex>(world_.mutex);
  bool quit = false;
  try {
    banner();
    display_sector(sector_);
    command_loop();
    quit = true;
  } catch (const Hangup&) {
  }
  // Text left after quitting is taken out under the lock but sent after its release, so a slow
  // player delays nobody. After a hangup it is dropped.
  std::string rest;
  rest.swap(pending_);
  lock_.unlock();
  if (!quit || rest.empty()) return quit;
  try {
    io_.put(rest);
  } catch (const Hangup&) {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- input/output

void Session::out(std::string_view markup) {
  send(options_.colour ? paint(markup) : strip_ansi(paint(markup)));
}

// The destructor takes the lock again even when put or get throws, which run() relies on when it
// unlocks. Anything read from the universe before this call may be out of date after it.
int Session::key() {
  std::string bytes;
  bytes.swap(pending_);
  // Let go of the universe while talking to the player, so that a slow or
  // idle player holds up nobody else; take it again, whatever happens.
  struct Unlocked {
    explicit Unlocked(std::unique_lock<std::mutex>& l) : lock(l) { lock.unlock(); }
    ~Unlocked() { lock.lock(); }
    std::unique_lock<std::mutex>& lock;
  } unlocked(lock_);
  if (!bytes.empty()) io_.put(bytes);
  return io_.get();
}

int Session::upper_key() { return std::toupper(key()); }

// Skips spaces but returns any other key, digit or not, so the caller must check it.
int Session::digit_key() {
  int k;
  do {
    k = key();
  } while (k == ' ');
  return k;
}

// `start` is not echoed here, yet it counts towards `max` and can be erased. A line feed falls
// below 32 and is ignored, so CR LF ends one line, not two.
std::string Session::read_line(std::size_t max, std::string start) {
  std::string text = std::move(start);
  for (;;) {
    const int k = key();
    if (k == '\r') {
      out("\r\n");
      return text;
    }
    if (k == 8 || k == 127) {
      if (!text.empty()) {
        text.pop_back();
        out("\b \b");
      }
    } else if (k >= 32 && k < 127 && text.size() < max) {
      text += static_cast<char>(k);
      send(std::string(1, static_cast<char>(k)));
    }
  }
}

// Empty input gives `fallback`, "1,500" gives 1500, "12x" gives 12, and "x" or "-5" gives -1.
long long Session::read_number(long long fallback) {
  const std::string text = read_line(12);
  if (text.empty()) return fallback;
  long long v = 0;
  bool any = false;
  for (char c : text) {
    if (c == ',') continue;
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    any = true;
    if (v > 1'000'000'000) break;
  }
  return any ? v : -1;
}

// Every key but Y counts as no, Enter included, and the echo shows the answer taken.
bool Session::yes_key() {
  const int k = upper_key();
  const bool yes = k == 'Y';
  out(yes ? "Y\r\n" : "N\r\n");
  return yes;
}

// `clock_` counts seconds from midnight: 0 gives 12:00:00 AM and 47109 gives 01:05:09 PM.
std::string Session::time_text() const {
  const int h = clock_ / 3600, m = clock_ / 60 % 60, s = clock_ % 60;
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
  return two(h12) + ":" + two(m) + ":" + two(s) + (h < 12 ? " AM" : " PM");
}

int Session::empty_holds() const { return holds_ - cargo_[0] - cargo_[1] - cargo_[2] - colonists_; }

std::string Session::sector_label(int s) const {
  return knows(s) ? num(s) : "(" + num(s) + ")";
}

}  // namespace orv::practice
