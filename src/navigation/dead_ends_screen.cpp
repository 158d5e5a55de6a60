/*
 * Runs the dead-end walk behind two notices on the message line, then either reports an empty
 * result or writes the finished lines to the game's .END file, and pads the whole run to the
 * minimum stay.
 */
#include "navigation/dead_ends_screen.h"

#include "navigation/dead_ends.h"
#include "screen/toolkit.h"

namespace orv::navigation {

std::string dead_ends_file_name(std::string_view base_name) { return std::string(base_name) + ".END"; }

void save_dead_ends(NavigationParts& np) {
  screen::Ui& ui = np.ui();
  platform::Platform& plat = ui.plat;
  screen::message_text(ui, "Please wait while data is processed!", 72, screen::colour(screen::Colour::kBlack));
  screen::message_text(ui, "Use F1 to view .END file.", 376, screen::colour(screen::Colour::kWhite));
  // The program's clock, not the time of day: a run that starts just
  // before midnight keeps its messages as long as any other.
  const std::int64_t started_ms = plat.now_ms();
  const DeadEndReport report = find_dead_ends(np.db.universe, plat.date_text());
  if (report.entries.empty()) {
    screen::show_message(ui, "No Data Found!", true);
  } else {
    const std::string name = dead_ends_file_name(np.game_name);
    std::unique_ptr<platform::OutFile> out = plat.dos().replace(name);
    // A failed open and a failed commit both leave this false, so they end in the same message.
    bool written = out != nullptr;
    if (out) {
      for (const std::string& line : report.file_lines) out->write_line(line);
      written = out->commit();
    }
    if (!written) screen::show_message(ui, "Unable to write " + name, true);
  }
  const std::int64_t elapsed_ms = plat.now_ms() - started_ms;
  // Only the remainder is waited: a run of 1500 ms pauses 2500 ms, one of 4000 ms or more not at
  // all.
  if (elapsed_ms < kDeadEndsMinimumMs) plat.pause_ms(static_cast<int>(kDeadEndsMinimumMs - elapsed_ms), false);
}

}  // namespace orv::navigation
