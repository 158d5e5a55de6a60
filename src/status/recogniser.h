// Watches the game's text: the menu the player is at, the current sector,
// alerts, busted ports.
#pragma once

#include <string_view>

#include "status/status_parts.h"

namespace orv::status {

// Both are called by the terminal only while nothing is being captured.
// Called with the line buffer when it holds exactly 8 characters.
void recognise_prompt(StatusParts& st, std::string_view line_start);
// Called with each completed line, after its line feed was printed.
void recognise_line(StatusParts& st, std::string_view line);

}  // namespace orv::status
