// orvant: a graphical terminal and playing helper for TradeWars.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  orv::app::Options options;
  std::string error;
  if (!orv::app::parse_options(args, options, error)) {
    std::fprintf(stderr, "orvant: %s\n%s", error.c_str(), orv::app::usage_text().c_str());
    return 2;
  }
  // Tested only after the whole line has parsed, so --help beside a bad option still ends with the
  // error and status 2.
  if (options.show_help) {
    std::fputs(orv::app::usage_text().c_str(), stdout);
    return 0;
  }
  return orv::app::run_program(options);
}
