// What the macro language asks of the program: the beep, asking the player
// for an empty variable's value, and whether a sector's port is busted.
#pragma once

#include <string>

#include "macros/macro_language.h"
#include "screen/ui.h"
#include "status/game_tracker.h"
#include "status/panel_state.h"

namespace orv::app {

class ProgramMacroHost final : public macros::MacroHost {
 public:
  ProgramMacroHost(screen::Ui& ui, const status::GameTracker& game, const status::PanelState& panel)
      : ui_(ui), game_(game), panel_(panel) {}
  void beep() override;
  // A one-blank prompt, yellow on black, at the cursor in the terminal
  // window; the typed line two rows below it (inside the window), up to
  // Enter; the cursor is put back afterwards.
  std::string ask_value(int n) override;
  bool port_busted(int sector) const override;

 private:
  screen::Ui& ui_;
  const status::GameTracker& game_;
  const status::PanelState& panel_;
};

}  // namespace orv::app
