// The parts the recogniser and the panel work on, handed to them by the
// program (which owns them all).
#pragma once

#include <deque>
#include <string>

#include "screen/ui.h"
#include "status/game_tracker.h"
#include "status/panel_state.h"

namespace orv::status {

// The port classes the player asked to be alerted about ("Class 0" to
// "Class 9"); bound to the settings.
struct PortAlerts {
  const std::string& first;
  const std::string& second;
};

struct StatusParts {
  screen::Ui& ui;
  GameTracker& game;
  PanelState& panel;
  // The terminal's line history, oldest first (read only).
  const std::deque<std::string>& history;
  PortAlerts alerts;
};

// The panel's changing fields, as the program knows them when they are
// drawn again.
struct PanelFields {
  std::string_view game_name;
  int explored_percent = 0;
  bool starlog_on = false;
  bool black_box_on = false;
  std::string_view stardock;  // macro variable 16
};

}  // namespace orv::status
