// orvant: a graphical terminal and playing helper for TradeWars.
#include <cstdio>
#include <string>
#include <vector>

#include "terminal/app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  orv::terminal::Options options;
  std::string error;
  // Bad arguments put the error and usage on stderr and exit with 2; requested help goes to stdout
  // with 0. Otherwise run_program's result becomes the exit status.
  if (!orv::terminal::parse_options(args, options, error)) {
    std::fprintf(stderr, "orvant: %s\n%s", error.c_str(), orv::terminal::usage_text().c_str());
    return 2;
  }
  if (options.show_help) {
    std::fputs(orv::terminal::usage_text().c_str(), stdout);
    return 0;
  }
  return orv::terminal::run_program(options);
}
