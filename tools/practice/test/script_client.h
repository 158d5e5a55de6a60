// A stand-in for the player's program in the practice game's tests: it
// keeps the current line and the line history the way a terminal does
// (escape sequences dropped, carriage returns ignored, a line completed at
// each line feed), follows the game menu from the first 8 characters of
// each line, and plays macro steps: send a text, then wait until the
// current line ends with the wait text. Like the automations it can answer
// "Stop in" and "Mined S" questions and make haggle counter-offers.
//
// When the game asks for input while the step's wait text has not been
// seen, a real player's program would wait for ever; the client throws
// Stalled instead, naming the wait text and the last lines.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "session.h"

namespace orv::practice::test {

struct Stalled : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Game locations as the terminal follows them.
enum Location { kUnknown = 0, kCommand, kComputer, kPlanet, kStarDock, kCorporate, kCitadel, kShop, kTavern };

class ScriptClient : public Io {
 public:
  struct Step {
    std::string send;
    std::string wait;
    // When set, makes the text to send from the client when the step starts.
    std::function<std::string(ScriptClient&)> make;
    char haggle = 0;  // '+' or '-': counter-offers on further " ? " prompts
    bool marker = false;  // sends nothing; step_start() stays at the step before
  };

  // Steps from a macro text of {send ...}{wait} pairs; a ";" at the end of
  // a send part stands for a carriage return.
  static std::vector<Step> macro(const std::string& text);

  void add(std::vector<Step> steps);
  void add(const std::string& macro_text) { add(macro(macro_text)); }
  // A step that sends the first offer from the price on the current line
  // and then counters, as an automatic haggle does.
  void haggle(char sign, double percent, const std::string& wait);

  bool answer_stop_in = false;  // answer "Stop in" questions with Enter
  bool answer_mined = false;    // answer "Mined S" questions with "N"

  int get() override;
  void put(std::string_view bytes) override;

  const std::string& line() const { return line_; }
  const std::vector<std::string>& history() const { return history_; }
  Location location() const { return location_; }
  const std::string& raw() const { return raw_; }  // everything the game sent
  std::vector<std::string> offers;  // every offer sent by haggle steps
  // Index into history() where the current step began (for a marker step,
  // where the step before it began).
  std::size_t step_start() const { return step_start_; }
  // The newest history line that begins with `start` (empty when none).
  std::string last_line_starting(const std::string& start) const;

 private:
  void take(char c);
  void start_next_step();

  std::vector<Step> steps_;
  std::size_t next_step_ = 0;
  std::string pending_;
  std::size_t pending_pos_ = 0;
  std::string wait_;
  bool satisfied_ = true;
  char haggle_sign_ = 0;
  bool counter_ready_ = false;
  long long offer_ = 0;
  std::size_t step_start_ = 0;

  std::string line_;
  std::vector<std::string> history_;
  std::string raw_;
  bool in_escape_ = false;
  Location location_ = kUnknown;
};

// Columns a to b (counted from 1) of a line, or what there is of them.
std::string cols(const std::string& line, std::size_t a, std::size_t b);
// The number at the start of a text, leading blanks skipped (0 when none).
int int_value(const std::string& text);

// Offer text as the automatic haggle makes it: the price after the first
// "[" cut at "]", first comma removed, raised or lowered by the percentage.
long long first_offer(const std::string& line, char sign, double percent);

}  // namespace orv::practice::test
