// The macro runner: plays a macro against the live game. It executes the
// macro's commands one at a time (macro_step), transmits what a command
// sends, and then reads the link itself, passing every received character
// through the terminal (so the game's text is shown and recognised as
// usual) until the current line ends with the text the command waits for.
// While it waits it makes the haggle's counter-offers and answers the
// questions the built-in automations ask it to.
//
// There is no time-out: a wait ends when its text arrives or the player
// presses Escape. A wait never spins: when nothing has arrived it rests on
// the link and the keyboard and keeps the window shown.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "macros/haggle.h"
#include "macros/macro_files.h"
#include "macros/macro_language.h"
#include "macros/macro_variables.h"
#include "platform/platform.h"
#include "terminal/display.h"

namespace orv::macros {

// What the runner does besides waiting, set by {HAGGLE} or by the built-in
// automations before they call run_macro.
enum class HaggleMode : int {
  kOff = 0,
  // A wait text counts only while the current line is at most 2
  // characters long (a prompt at the start of a line).
  kLineStart = 1,
  // Lines beginning "Stop in" are answered with a carriage return.
  kAnswerStopIn = 2,
  kHaggle = 3,
  // Lines beginning "Mined S" are answered with "N".
  kAnswerMinedSector = 4,
  // Haggling that also ends a wait at a line ending in ")? " or "N] "
  // (a question the automation must answer itself): the stop marker says so.
  kHaggleUntilQuestion = 35,
};

// One run's state. A caller may set the haggle mode and sign and the last
// key before the run and read the stop marker after it.
struct MacroRun {
  HaggleMode mode = HaggleMode::kOff;
  HaggleSign sign = HaggleSign::buy;
  // The last key read; the Alt key that started the run at first. Escape
  // in it ends the run.
  platform::Key last_key;
  // "X" once mode 35 ended a wait at one of its questions.
  std::string stop_marker;
  // Set by a caller that plays runs one after another (the automations):
  // once the carrier is gone and nothing received is left, a wait ends the
  // run instead of lasting until Escape, and `carrier_lost` says so.
  bool end_on_carrier_loss = false;
  bool carrier_lost = false;
  bool escaped() const { return last_key.size() == 1 && last_key[0] == 27; }
};

// What the runner works on.
struct RunnerParts {
  terminal::DisplayParts& display;  // the screen, platform, terminal, game tracker
  MacroVariables& vars;
  MacroHost& host;
  // Records received bytes, as the main loop does, while the Black Box
  // records. Empty: nothing records.
  std::function<void(std::string_view bytes)> record;
};

// Plays `macro` until it is used up, a command fails (its message shown
// with a beep) or Escape is pressed. Keeps the caller's haggle mode and
// sign ({HAGGLE} sets them too) and turns the mode off when it returns.
// Keys typed during the run other than Escape are discarded, never sent.
void run_macro(RunnerParts& rp, MacroRun& run, std::string_view macro);

// True when `line` ends with the wait text `wait` after a character came in
// (mode 1 also wants the line at most 2 characters long). An empty wait
// text waits for nothing and never matches.
bool wait_satisfied(std::string_view line, std::string_view wait, HaggleMode mode);

// What the Alt keys need: the runner, the macro table and the built-in
// automations.
struct MacroParts {
  RunnerParts runner;
  MacroTable& table;
  // Starts the built-in automation bound to `key`; false when no
  // automation has that key. Empty: none built.
  std::function<bool(const platform::Key& key)> automation;
};

// An extended key the dispatcher has no use for: nothing without a
// carrier; an Alt key of the macro table plays its macro (slots 1-8 the
// named file's first ten lines, 9-16 the slot's text); other keys go to
// the built-in automations.
void alt_key_macro(MacroParts& mp, const platform::Key& key);

}  // namespace orv::macros
