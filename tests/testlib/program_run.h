// Runs the built program headless with a script, as a player's session
// would run, and collects what it printed and how it ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testlib/test_platform.h"

namespace orv::test {

struct RunResult {
  int exit_status = -1;  // -1 when it did not end normally
  std::string out;       // standard output
  std::string err;       // standard error
};

// Writes `script` to a file in `dir` and runs
//   orvant --headless --script FILE <args...>
// in `dir`. Returns once the program has ended (it is killed after
// `timeout_s` seconds, giving exit status -1).
// `program` is the built program unless a test runs a copy of it (for
// example one without the icon file beside it).
RunResult run_script(const ScratchDir& dir, const std::string& script,
                     const std::vector<std::string>& args, int timeout_s = 60,
                     const std::string& program = ORVANT_BIN);

// What a test may ask of a run beyond the script.
struct RunHooks {
  // Called with the program's process id as soon as it runs (from the
  // test's thread, before the run is waited for): a test that signals the
  // program starts its signalling thread here.
  std::function<void(int pid)> started;
  // Standard output is a terminal (a pseudo-terminal whose output is
  // collected), as when a player starts the program from a shell.
  bool stdout_terminal = false;
};
RunResult run_script(const ScratchDir& dir, const std::string& script,
                     const std::vector<std::string>& args, const RunHooks& hooks,
                     int timeout_s = 60, const std::string& program = ORVANT_BIN);

// The bytes a telnet client sent (a practice game's transcript), without its
// telnet commands, every line end as one carriage return.
std::string without_telnet(const std::string& raw);

// Puts an icon file into `dir`: the one the build made, or a small valid
// one when the build has none.
void install_icon_file(const ScratchDir& dir);

// Writes a settings file for `game` (upper case) with no comm port, so
// that start-up neither opens the configuration menu nor a device.
void install_offline_settings(const ScratchDir& dir, const std::string& game);

}  // namespace orv::test
