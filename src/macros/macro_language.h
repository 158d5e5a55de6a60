// The macro language: macro_step executes one command of a macro text and
// says what to send to the game, what to wait for and where the macro goes
// on. It never touches the link: a runner loops over it, transmits the send
// text, waits until the current received line ends with the wait text (or
// the player presses Escape) and then takes the next step.
//
// A macro is a line of commands in braces, blanks between them ignored:
//   {SEND text}{wait}   {HAGGLE +}{wait}   {HAGGLE -}{wait}
//   {GOTO name}   {:name}   {SET %n}   {SET}   {CHKBUST}   {BEEP}
//   {%n = text}   {%n + x}   {%n - x}   {%n * x}   {%n / x}
// Command words are matched after upper-casing ("{send" is "{SEND").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "macros/haggle.h"
#include "macros/macro_variables.h"

namespace orv::macros {

// What a step needs of the program besides the variables.
class MacroHost {
 public:
  virtual ~MacroHost() = default;
  // The standard beep (before asking, and for {BEEP}).
  virtual void beep() = 0;
  // Asks the player for the value of the empty variable n: yellow on black,
  // a one-blank prompt at the terminal's cursor, a line typed up to Enter,
  // the cursor two lines down while typing and put back afterwards. Returns
  // the typed text without the Enter.
  virtual std::string ask_value(int n) = 0;
  // Whether the port of `sector` (read from %18) is marked busted; false
  // for numbers outside the universe.
  virtual bool port_busted(int sector) const = 0;
};

// The outcome of one step. The macro text still to run is always the tail
// of the full text from `next` on, so a runner keeps only the full text and
// a position.
struct MacroStep {
  std::string send;     // to transmit now; may be empty
  std::string wait;     // the current line must end with this; empty waits for nothing
  std::string message;  // an error, to show with a forced beep; the run has ended
  // Set by {HAGGLE}: the runner haggles (mode 3) with this sign from now on.
  std::optional<HaggleSign> haggle;
  // Where the next command starts in the full text; the full text's size
  // when the macro is used up, on an error and when {CHKBUST} stops it.
  std::size_t next = 0;
};

// Executes the command that starts at `position` in `full` (the whole macro
// text, which labels are searched in). `current_line` is the received text
// since the last line feed ({HAGGLE} reads the game's price from it). Every
// step either ends the macro or moves `next` away from `position`, so a
// runner loop always progresses; the variables and the host are the only
// other effects.
MacroStep macro_step(std::string_view full, std::size_t position, MacroVariables& vars,
                     std::string_view current_line, MacroHost& host);

// True when nothing of the macro is left to execute after a step.
inline bool macro_finished(std::string_view full, const MacroStep& step) {
  return step.next >= full.size();
}

// The error messages of the language.
inline constexpr std::string_view kCodedIncorrectly = "Macro Coded Incorrectly";
inline constexpr std::string_view kIncorrectCommand = "Incorrect Command: ";
inline constexpr std::string_view kWrongLabelSyntax = "Wrong syntax for a label.";
inline constexpr std::string_view kLabelNotFound = "Label Not Found!";
inline constexpr std::string_view kNoSuchVariable = "No Such Variable: ";     // + "%24"
inline constexpr std::string_view kDivisionByZero = "Division By Zero: ";     // + the command
inline constexpr std::string_view kNumberTooLarge = "Number Too Large: ";     // + the command
inline constexpr std::string_view kEndlessLoop = "Endless Loop: ";            // + the command

}  // namespace orv::macros
