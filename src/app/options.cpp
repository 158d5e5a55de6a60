/*
 * Turns the command line into Options, reading the words from left to right and stopping at the
 * first bad one. On failure the error text is set and the options may be partly filled, so they
 * count only when parsing returns true. A repeated option keeps its last value, while a second
 * game name is refused.
 */
#include <cctype>

#include "app/app.h"

namespace orv::app {

bool valid_game_name(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // The cast keeps isalnum within its allowed range, and the test for 128 refuses letters that a
    // locale might add beyond ASCII.
    if (!std::isalnum(u) || u >= 128) {
      if (c != '-' && c != '_') return false;
    }
  }
  return true;
}

// Cuts before raising the case, so "tradewars1" becomes "TRADEWAR" and names alike in their first
// eight characters become the same game.
std::string normalise_game_name(std::string_view name) {
  std::string out(name.substr(0, 8));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string usage_text() {
  return "usage: orvant [--headless] [--script FILE] [--trace FILE] [--scale N]\n"
         "              [--telnet HOST[:PORT]] [--device PATH] [GAME]\n"
         "  GAME              the game's name (at most 8 characters); the base name\n"
         "                    of its files in the current directory\n"
         "  --telnet HOST     reach the game over telnet (port 23 unless HOST:PORT)\n"
         "  --device PATH     the serial device for the configured comm port\n"
         "  --scale N         window size in multiples of 640 x 350 (default 2)\n"
         "  --headless        no window and no sound; the screen lives in memory\n"
         "  --script FILE     play keys, waits and snapshots from FILE\n"
         "  --seed N          fixed random numbers, for repeatable scripted runs\n"
         "  --trace FILE      append the messages, tunes and texts sent to FILE\n";
}

bool parse_options(const std::vector<std::string>& args, Options& out, std::string& error) {
  bool have_name = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as it stands, even one starting with dashes, and moves i past it so that
    // the loop does not read it again as an option.
    auto value = [&](std::string& dest) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      dest = args[++i];
      return true;
    };
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.show_help = true;
    } else if (a == "--script") {
      if (!value(out.script_path)) return false;
    } else if (a == "--trace") {
      if (!value(out.trace_path)) return false;
    } else if (a == "--telnet") {
      if (!value(out.telnet_host)) return false;
    } else if (a == "--device") {
      if (!value(out.device_path)) return false;
    } else if (a == "--scale") {
      std::string v;
      if (!value(v)) return false;
      // At most two digits reach stoi, so it cannot throw; "12" gets through here and is refused
      // by the range test below.
      if (v.empty() || v.size() > 2 || !std::isdigit(static_cast<unsigned char>(v[0])) ||
          (v.size() == 2 && !std::isdigit(static_cast<unsigned char>(v[1])))) {
        error = "--scale needs a whole number from 1 to 8";
        return false;
      }
      out.scale = std::stoi(v);
      if (out.scale < 1 || out.scale > 8) {
        error = "--scale needs a whole number from 1 to 8";
        return false;
      }
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return false;
      // Nine digits give at most 999999999, which fits even a 32-bit long, so stol cannot
      // overflow. A sign is refused too.
      if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) {
        error = "--seed needs a whole number";
        return false;
      }
      out.seed = std::stol(v);
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      error = "unknown option " + a;
      return false;
    } else if (!have_name) {
      // The name becomes file names: nothing that could be a path, a
      // wildcard or a control character.
      if (!valid_game_name(a)) {
        error = "the game name may hold only letters, digits, - and _";
        return false;
      }
      // The whole word was checked before the cut, so a bad character after the eighth is still
      // refused.
      out.game_name = normalise_game_name(a);
      have_name = true;
    } else {
      error = "only one game name may be given";
      return false;
    }
  }
  return true;
}

}  // namespace orv::app
