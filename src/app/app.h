// Start-up, the main loop and the orderly shutdown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace orv {
struct State;
}

namespace orv::app {

struct Options {
  bool headless = false;
  std::string script_path;       // --script FILE
  std::string trace_path;        // --trace FILE
  int scale = 2;                 // --scale N: window size in multiples of 640 x 350
  std::string telnet_host;       // --telnet HOST[:PORT]
  std::string device_path;       // --device PATH
  std::string game_name;         // first argument, cut to 8 and upper-cased
  bool show_help = false;
  // --seed N: a fixed seed for the random numbers (stars, lamps), so that
  // scripted runs draw the same screen every time. -1: the time of day.
  long seed = -1;
};

// Parses the command line; returns false with a reason for a bad option or
// a game name that cannot name files.
bool parse_options(const std::vector<std::string>& args, Options& out, std::string& error);
std::string usage_text();

// A game name names the game's files: letters, digits, "-" and "_" only.
bool valid_game_name(std::string_view name);
// Cuts a name to 8 characters and converts it to upper case.
std::string normalise_game_name(std::string_view name);

// Runs the whole program; returns its exit status: 0 after the orderly
// end, 1 for the refusals of start-up and a database that does not fit, 2
// for a script that cannot be read, 3 for a script's wait that timed out.
int run_program(const Options& options);

// The steps of start-up after the platform and the state exist. Returns
// false (after printing the refusal) when the program must end with 1.
bool start_up(State& st, const Options& options);
// One pass of the main loop. Throws platform::ProgramExit when the
// program is to end.
void main_loop_pass(State& st);

// The one-time "NO CARRIER" notice.
void show_no_carrier(State& st);
// The orderly end (the exit question answered Y): throws ProgramExit.
[[noreturn]] void exit_program();
// The work of the orderly end: closes the link, saves the busted ports and
// the settings.
void shut_down(State& st);
// Carries out an ending: the orderly one saves the files; every ending
// releases the link and closes the recordings, and prints its notice.
// Returns the exit status.
int finish(State& st, const platform::ProgramExit& how);

}  // namespace orv::app
