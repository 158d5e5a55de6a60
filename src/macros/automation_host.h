// What the built-in automations need of the program: the macro runner, the
// received text it leaves behind, the game tracker's location and busted
// ports, the macro variables, and the message line's questions. The app
// binds it to the real runner and screen; tests script it.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "macros/haggle.h"
#include "macros/macro_variables.h"
#include "status/game_tracker.h"

namespace orv::macros {

class AutomationHost {
 public:
  virtual ~AutomationHost() = default;

  // The runner's haggle modes an automation sets before a run (the values
  // the runner uses).
  static constexpr int kModeOff = 0;
  static constexpr int kModeLineStart = 1;  // a wait counts only on a line of at most 2 characters
  static constexpr int kModeAnswerStopIn =
      2;  // "Stop in" questions answered with a carriage return
  static constexpr int kModeHaggle = 3;
  static constexpr int kModeHaggleUntilQuestion = 35;  // haggle; ")? " and "N] " also end a wait

  // Plays `macro` through the runner with the haggle mode and sign given
  // (the mode is off again when it returns). An Escape still in the last
  // key from the previous run lets the first command go out and then ends
  // the run, as the runner always does.
  virtual void run(std::string_view macro, int haggle_mode, HaggleSign sign) = 0;
  // The last key the runner read is Escape. Each automation starts afresh
  // (the last key is its Alt key), so this speaks of its own runs only.
  virtual bool escaped() const = 0;
  // The runner's stop marker is "X": a mode-35 wait ended at a question.
  virtual bool stopped_at_question() const = 0;
  virtual void clear_stop_marker() = 0;

  // The received-line history (at most 100, oldest first, newest last) and
  // the line being received.
  virtual const std::deque<std::string>& history() const = 0;
  virtual std::string_view current_line() const = 0;
  virtual status::GameLocation location() const = 0;
  virtual MacroVariables& vars() = 0;
  virtual int universe_size() const = 0;
  // Whether the port of `sector` is marked busted; false outside the universe.
  virtual bool port_busted(int sector) const = 0;

  // The message line: `text` drawn at x (y 337) in `colour` on its blue.
  virtual void message_text(std::string_view text, int x, int colour) = 0;
  virtual void clear_message_line() = 0;
  // Shows `text` on the message line for its while, with the attention
  // tune when sound is on or `beep` is set.
  virtual void show_message(std::string_view text, bool beep) = 0;
  // Waits for a key (the panel's lamps go on meanwhile) and returns it.
  virtual std::string wait_key() = 0;
  // The toolkit's input_field and ask_yes_no ("Y" or "N").
  virtual std::string input_field(int max_length, int row, int column, int colour, int clear_x) = 0;
  virtual std::string ask_yes_no(std::string_view question, int x) = 0;
  virtual bool sound_on() const = 0;
  virtual void beep() = 0;

  // The terminal's text cursor, remembered around questions.
  virtual void save_cursor() = 0;
  virtual void restore_cursor() = 0;
  // Prints `text` at the cursor in the text colour given and ends the line.
  virtual void print_line(std::string_view text, int foreground, int background) = 0;
  // A uniform random number in [0, 1).
  virtual double random() = 0;

  // The terminal's quiet mode 5 (received lines are not scrolled,
  // recognised, logged or kept in the history) with the Black Box recorder
  // paused; end_quiet puts both back as they were.
  virtual void begin_quiet() = 0;
  virtual void end_quiet() = 0;
  // While passwords pass over the link: the Starlog and the Black Box
  // recorder pause (the screen and the history go on, so the game's answer
  // can still be read); end_private puts both back as they were.
  virtual void begin_private() = 0;
  virtual void end_private() = 0;
};

}  // namespace orv::macros
