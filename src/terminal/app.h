// Start-up, the main loop and the orderly shutdown.
#pragma once

#include <string>
#include <vector>

#include "platform/link.h"

namespace orv {
struct State;
}

namespace orv::terminal {

struct Options {
  bool headless = false;
  std::string script_path;       // --script FILE
  int scale = 2;                 // --scale N: window size in multiples of 640 x 350
  std::string telnet_host;       // --telnet HOST[:PORT]
  std::string device_path;       // --device PATH
  std::string game_name;         // first argument, cut to 8 and upper-cased
  bool show_help = false;
  // --seed N: a fixed seed for the random numbers (stars, lamps), so that
  // scripted runs draw the same screen every time. -1: the time of day.
  long seed = -1;
};

// Parses the command line; returns false with a reason for a bad option.
bool parse_options(const std::vector<std::string>& args, Options& out, std::string& error);
std::string usage_text();

// Cuts a name to 8 characters and converts it to upper case.
std::string normalise_game_name(std::string_view name);

// Runs the whole program; returns the exit status (only for the refusals
// of start-up: the orderly end goes through `exit_program`).
int run_program(const Options& options);

// The steps of start-up after the platform and the state exist. Returns
// false (after printing the refusal) when the program must end with 1.
bool start_up(State& st, const Options& options);
// One pass of the main loop.
void main_loop_pass(State& st);
[[noreturn]] void main_loop(State& st);

// The one-time "NO CARRIER" notice.
void show_no_carrier(State& st);
// Orderly shutdown: closes the link, saves the busted ports and the
// settings, ends the process with status 0.
[[noreturn]] void exit_program(State& st);
// The same work without ending the process (for tests and the script end).
void shut_down(State& st);

}  // namespace orv::terminal
