// Scripted runs: keys, waits and snapshots read from a file and played, one
// key per keyboard read, by whatever part of the program reads the keyboard.
//
//   key NAME        one key: a printable character, Enter, Esc, Backspace,
//                   Tab, Space, F1-F12, Up, Down, Left, Right, Home, End,
//                   PgUp, PgDn, Ins, Del, Ctrl-A..Ctrl-Z, Alt-A..Alt-Z,
//                   Alt-0..Alt-9
//   type TEXT       each character of TEXT as one key
//   wait MS         MS milliseconds of real time with no key
//   wait-for TEXT   no key until a line received since the previous line of
//                   the script, or the line being received, contains TEXT
//                   (30 s at most, then the program ends with status 3)
//   wait-main       no key until the program reads the keyboard in its main
//                   loop again (a feature that reads keys itself, such as a
//                   capture, has returned; 30 s at most, then status 3)
//   snapshot FILE   the visible page as a PNG
// Empty lines and lines beginning with "#" are ignored.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace orv::platform {

class Platform;
struct Observer;

// The key a script name stands for, or nothing for an unknown name.
std::optional<std::string> key_from_name(const std::string& name);

class Script {
 public:
  enum class Step { kKey, kNothing, kEnded };
  static constexpr int kWaitForLimitMs = 30000;

  bool load(const std::string& path, std::string& error);
  // Carries out waits and snapshots up to the next key; gives the key, or
  // kNothing while a wait is running, or kEnded when the script is used up.
  Step next(Platform& plat, const Observer& observer, std::string& key, bool from_main_loop);
  bool key_ready(const Observer& observer);
  // How long the program may sleep before the script needs a look again.
  int wait_remaining_ms() const;
  // Tests shorten the wait-for limit so that they need not sit through it.
  void set_wait_for_limit_ms(int ms) { wait_for_limit_ms_ = ms; }

 private:
  enum class Kind { kKey, kWait, kWaitFor, kWaitMain, kSnapshot };
  struct Action {
    Kind kind;
    std::string text;  // the key, the text waited for, or the file name
    int ms = 0;
    int line = 0;
  };
  using Clock = std::chrono::steady_clock;

  std::deque<Action> actions_;
  int wait_for_limit_ms_ = kWaitForLimitMs;
  bool started_ = false;  // the front action's wait has begun
  Clock::time_point deadline_{};
};

}  // namespace orv::platform
