/*
 * Parses a script file into a queue of actions and plays them back in place of the keyboard.
 * `load` fills `actions_`; then each `Platform::read_key` without a pushed key calls `next`, which
 * works from the front of the queue until it has a key, meets a wait that is not over, or runs
 * out. `key_ready` and `wait_remaining_ms` look at the front action without moving on, so that
 * `Platform::wait_for_input` knows how long it may sleep. `started_` and `deadline_` belong to the
 * front action alone.
 */
#include "platform/script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/platform.h"

namespace orv::platform {

namespace {

const std::map<std::string, int>& named_scan_codes() {
  static const std::map<std::string, int> m = {
      {"F1", 59},    {"F2", 60},   {"F3", 61},   {"F4", 62},    {"F5", 63},   {"F6", 64},
      {"F7", 65},    {"F8", 66},   {"F9", 67},   {"F10", 68},   {"F11", 133}, {"F12", 134},
      {"Up", 72},    {"Down", 80}, {"Left", 75}, {"Right", 77}, {"Home", 71}, {"End", 79},
      {"PgUp", 73},  {"PgDn", 81}, {"Ins", 82},  {"Del", 83}};
  return m;
}

// Scan codes of the letter keys, as Alt-letters report them.
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

std::optional<std::string> key_from_name(const std::string& name) {
  // Blanks and control characters do not pass as themselves, so a space has to be written "Space".
  if (name.size() == 1 && static_cast<unsigned char>(name[0]) > 32) return name;
  if (name == "Enter") return std::string(1, '\r');
  if (name == "Esc") return std::string(1, '\x1b');
  if (name == "Backspace") return std::string(1, '\b');
  if (name == "Tab") return std::string(1, '\t');
  if (name == "Space") return std::string(1, ' ');
  if (auto it = named_scan_codes().find(name); it != named_scan_codes().end()) return extended_key(it->second);
  if (name.size() == 6 && name.compare(0, 5, "Ctrl-") == 0) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
    // Ctrl-A to Ctrl-Z are the characters 1 to 26, so both "Ctrl-C" and "Ctrl-c" give 3.
    if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 1));
  }
  if (name.size() == 5 && name.compare(0, 4, "Alt-") == 0) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[4])));
    if (c >= 'A' && c <= 'Z') return extended_key(kLetterScan[c - 'A']);
    if (c >= '1' && c <= '9') return extended_key(120 + (c - '1'));
    if (c == '0') return extended_key(129);
  }
  return std::nullopt;
}

// Lines read before a bad one stay in `actions_`, so a script that failed to load must be dropped,
// as `Platform::load_script` does.
bool Script::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the script " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Empty lines and "#" lines count too, so the numbers in messages match the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    // Only the first blank separates; later ones belong to the argument, so "type a b" plays three
    // keys.
    const std::string rest = blank == std::string::npos ? std::string{} : line.substr(blank + 1);
    auto fail = [&](const std::string& why) {
      error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    if (verb == "key") {
      auto k = key_from_name(rest);
      if (!k) return fail("unknown key '" + rest + "'");
      actions_.push_back({Kind::kKey, *k, 0, number});
    } else if (verb == "type") {
      for (char c : rest) actions_.push_back({Kind::kKey, std::string(1, c), 0, number});
    } else if (verb == "wait") {
      char* end = nullptr;
      const long ms = std::strtol(rest.c_str(), &end, 10);
      // `strtol` reads an empty text as 0 and leaves `*end` at the terminator, so that case needs
      // its own test. The upper limit also keeps the value within `int`.
      if (rest.empty() || *end != '\0' || ms < 0 || ms > 3600000) return fail("bad wait '" + rest + "'");
      actions_.push_back({Kind::kWait, {}, static_cast<int>(ms), number});
    } else if (verb == "wait-for") {
      if (rest.empty()) return fail("wait-for needs a text");
      actions_.push_back({Kind::kWaitFor, rest, 0, number});
    } else if (verb == "wait-main") {
      actions_.push_back({Kind::kWaitMain, {}, 0, number});
    } else if (verb == "snapshot") {
      if (rest.empty()) return fail("snapshot needs a file name");
      actions_.push_back({Kind::kSnapshot, rest, 0, number});
    } else {
      return fail("unknown line '" + line + "'");
    }
  }
  return true;
}

// A key behind a wait or a snapshot is not ready until `next` has carried that action out, even if
// the wait's time is already over.
bool Script::key_ready(const Observer&) { return !actions_.empty() && actions_.front().kind == Kind::kKey; }

int Script::wait_remaining_ms() const {
  if (actions_.empty() || actions_.front().kind == Kind::kKey || actions_.front().kind == Kind::kSnapshot)
    return 0;
  // Less than a millisecond left rounds down to 0, which makes the caller poll again at once.
  if (actions_.front().kind == Kind::kWait && started_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
  }
  // A wait not yet started, a "wait-for" and a "wait-main" have no known end, so they are looked
  // at again every 20 ms.
  return 20;
}

// Never blocks: an unfinished wait returns `kNothing` and stays at the front for the next call.
// Finished waits and snapshots are passed within one call, but a key ends it, so each call yields
// at most one key.
Script::Step Script::next(Platform& plat, const Observer& observer, std::string& key, bool from_main_loop) {
  while (!actions_.empty()) {
    Action& a = actions_.front();
    switch (a.kind) {
      case Kind::kKey:
        key = a.text;
        actions_.pop_front();
        if (observer.step_taken) observer.step_taken();
        return Step::kKey;
      case Kind::kWait:
        // The time runs from the first call that finds the wait at the front, not from loading.
        // "wait 0" is over in that same call.
        if (!started_) {
          started_ = true;
          deadline_ = Clock::now() + std::chrono::milliseconds(a.ms);
        }
        if (Clock::now() < deadline_) return Step::kNothing;
        break;
      case Kind::kWaitFor:
        // The text is tested before the deadline, so one that has arrived by a late call still
        // counts.
        if (observer.received_contains && observer.received_contains(a.text)) break;
        if (!started_) {
          started_ = true;
          deadline_ = Clock::now() + std::chrono::milliseconds(wait_for_limit_ms_);
        }
        if (Clock::now() >= deadline_) {
          std::fprintf(stderr, "orvant: script line %d: \"%s\" did not arrive within %d seconds\n", a.line,
                       a.text.c_str(), wait_for_limit_ms_ / 1000);
          std::fflush(stderr);
          // `a` refers into `actions_`, so the message has to be printed before the queue is
          // cleared.
          actions_.clear();
          throw ProgramExit{3, false, {}};
        }
        return Step::kNothing;
      case Kind::kWaitMain:
        // A feature that reads the keyboard itself is still running.
        if (from_main_loop) break;
        if (!started_) {
          // The limit starts at the first read from outside the main loop; a main-loop read ends
          // the wait whenever it comes.
          started_ = true;
          deadline_ = Clock::now() + std::chrono::milliseconds(wait_for_limit_ms_);
        }
        if (Clock::now() >= deadline_) {
          std::fprintf(stderr, "orvant: script line %d: the program did not come back to its main loop within %d seconds\n",
                       a.line, wait_for_limit_ms_ / 1000);
          std::fflush(stderr);
          actions_.clear();
          throw ProgramExit{3, false, {}};
        }
        return Step::kNothing;
      case Kind::kSnapshot: {
        // A snapshot that fails is reported, and the script goes on.
        std::string error;
        if (!plat.write_snapshot(a.text, error))
          std::fprintf(stderr, "orvant: script line %d: %s\n", a.line, error.c_str());
        break;
      }
    }
    // Clearing `started_` lets the next wait set its own deadline instead of taking over this
    // one's.
    actions_.pop_front();
    started_ = false;
    if (observer.step_taken) observer.step_taken();
  }
  return Step::kEnded;
}

}  // namespace orv::platform
