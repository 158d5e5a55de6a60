// Talking to the game's computer interrogation mode: the capture dialogue
// that plays a macro text against the game while the terminal draws
// nothing, entering the mode, and Ctrl-C's download of the whole universe
// into the sector and port files.
//
// The dialogue is modal: it reads the link itself, passes every received
// character to the terminal, sends through the macro language's step and
// watches the keyboard for Escape. A game that never prints the awaited
// text keeps it waiting until Escape; meanwhile it rests on the link and
// the keyboard and keeps the window alive.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "platform/platform.h"
#include "status/status_parts.h"
#include "terminal/display.h"

namespace orv::database {

// One step of a macro text, as the macro language takes it: what to send,
// what the received line must end with before the next step, and where the
// text goes on.
struct DialogueStep {
  std::string send;
  std::string wait;
  std::size_t next = 0;
  bool ended = false;  // nothing of the text is left (or it was in error)
};
// Runs the language's step on `full` from `position`; bound by the program
// to the macro language and its variables.
using DialogueStepper =
    std::function<DialogueStep(std::string_view full, std::size_t position, std::string_view current_line)>;

// What the captures and the level scanner work on.
struct CaptureParts {
  terminal::DisplayParts& display;  // the screen, game tracker, panel, terminal, capture
  DatabaseParts& db;                // the universe, busted flags, universe size
  DialogueStepper step;
  // The panel's fields, for the switch to the split layout.
  std::function<status::PanelFields()> panel_fields;
  // Writes the busted flags into the scan report (the level scanner's
  // reload; the report lives above the database).
  std::function<void(std::string_view base_name)> save_busted;
};

// What one run of a capture or a scan keeps.
struct CaptureRun {
  bool in_mode = false;    // the interrogation mode was entered
  platform::Key last_key;  // the last key read; Escape ends waits
  // The listing bar in the panel: completed lines counted, the column
  // drawn next (184-267), and lines per column.
  int line_counter = 0;
  int column = 184;
  int lines_per_column = 17;
  // Where the cursor was when the interrogation mode was entered.
  int cursor_row = 1;
  int cursor_column = 1;
  // The level scanner: one flag per sector of the sectors that a plotted
  // path has touched, and whether the last path line went on to the next.
  std::vector<char> visited;
  bool path_continues = false;
  bool escaped() const;
};

inline constexpr std::string_view kNeedOnline = "You need to be on-line to run this feature.";
inline constexpr std::string_view kNeedPrompt = "Need to be at the Computer or Main prompt first.";
// The six bytes (codes 176-181) that open the interrogation mode.
inline constexpr std::string_view kInterrogationEntry = "\xB0\xB1\xB2\xB3\xB4\xB5";

// (1.4 x universe size, rounded) / 80, the rest dropped: 17 for 1000.
int lines_per_column(int universe_size);
// The course-plot exchange from `from` to `to`.
std::string plot_course_text(std::string_view from, std::string_view to);

// Plays `macro` against the game until it is used up or Escape is pressed.
void run_capture_dialogue(CaptureParts& cp, CaptureRun& run, std::string_view macro);
// Goes to the interrogation mode from the Computer or the Command prompt;
// elsewhere shows why and returns false.
bool enter_interrogation(CaptureParts& cp, CaptureRun& run);
// Ctrl-C: the game's sector listing into base + ".SCT" and its port report
// into base + ".PRT", line for line as they arrive.
void download_universe(CaptureParts& cp, std::string_view base_name);

// The level scanner's handling of a completed path line in the path mode
// (at its carriage return): writes what it keeps to the capture file and
// marks the sectors inside the path as visited.
void handle_path_line(CaptureParts& cp, CaptureRun& run, std::string_view line);

}  // namespace orv::database
