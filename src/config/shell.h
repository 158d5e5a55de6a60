// Leaving the program for a moment without ending it: the shell (F9) and
// the utility menu (F10), nine command lines kept in OVUTIL.FIL that the
// user edits and runs. While the outside program runs the link stays open;
// what the game sends meanwhile waits (the link holds the sender back) and
// is shown when the main loop reads it again.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "screen/ega.h"
#include "screen/ui.h"

namespace orv::config {

struct ShellParts {
  screen::Ui& ui;
  // Whether the Starlog (button 3) and the Black Box (button 14) are on:
  // their buttons are shown released while the panel is saved.
  std::function<bool()> starlog_on;
  std::function<bool()> black_box_on;
  // Repaints the panel's changing fields after the screen is rebuilt.
  std::function<void()> refresh_panel;
  // How outside programs are run; empty: the game directory's
  // Dos::run_command and Dos::run_shell (tests bind their own).
  std::function<int(std::string_view)> run_command;
  std::function<int()> run_shell;
};

// Saves the panel as it looks at rest and blanks the screen for the
// outside program; returns the saved panel.
screen::ScreenBlock leave_graphics(ShellParts& st);
// Rebuilds the screen: the panel from `panel`, a blank terminal window
// with stars (`stars_height` of the full layout's window).
void return_to_graphics(ShellParts& st, const screen::ScreenBlock& panel, int stars_height = 326);

// F9: the user's shell. The caller sends a carriage return to the game
// afterwards when the carrier is present.
void shell_to_dos(ShellParts& st);
// F10. Returns whether a program was run while the carrier was present
// (the caller then sends the game a carriage return).
bool utility_menu(ShellParts& st);

// --- OVUTIL.FIL ------------------------------------------------------------------

inline constexpr std::string_view kUtilityFile = "OVUTIL.FIL";
inline constexpr int kUtilityEntries = 9;
inline constexpr std::size_t kUtilityWidth = 76;  // each line, padded with blanks
inline constexpr std::size_t kUtilityShown = 72;  // the menu shows this much

using UtilityEntries = std::array<std::string, kUtilityEntries>;

// The nine entries (76 characters each, blank when missing). A file
// shorter than 80 bytes holds only its first line.
UtilityEntries read_utility_file(const platform::Dos& dos);
// Writes the file anew (safely replaced): nine lines of 76 characters.
// False when it could not be written.
bool write_utility_file(const platform::Dos& dos, const UtilityEntries& entries);

}  // namespace orv::config
