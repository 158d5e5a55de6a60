#include "app/state.h"

#include "macros/macro_language.h"
#include "reports/scan_report.h"

namespace orv {

namespace {

macros::FixedVariables fixed_variables(State& st) {
  macros::FixedVariables f;
  f.last_move = &st.game.last_move;
  f.stardock = &st.universe.stardock_sector;
  f.current_sector = &st.game.current_sector;
  f.port_class = &st.game.port_class;
  f.ship_password = &st.ship.password;
  f.transwarp = &st.ship.transwarp;
  f.planet_scanner = &st.ship.planet_scanner;
  return f;
}

}  // namespace

State::State(platform::Platform& p)
    : plat(p),
      ui(p, ega),
      macro_var(fixed_variables(*this)),
      status_parts{ui, game, panel, term.history, {settings.port_alert_1, settings.port_alert_2}},
      display_parts{status_parts, term, capture, starlog, black_box},
      database_parts{ui, universe, game.busted, settings.universe_size},
      config_parts{ui, settings, ship, game_name, game.busted, universe, settings_unreadable},
      macro_host(ui, game, panel),
      capture_parts{display_parts, database_parts, {}, {}, {}} {
  // The captures send and wait through the macro language.
  capture_parts.step = [this](std::string_view full, std::size_t position, std::string_view line) {
    const macros::MacroStep s = macros::macro_step(full, position, macro_var, line, macro_host);
    return database::DialogueStep{s.send, s.wait, s.next, macros::macro_finished(full, s)};
  };
  capture_parts.panel_fields = [this] { return panel_fields(); };
  capture_parts.save_busted = [this](std::string_view base) {
    reports::save_busted_ports(ui, base, game.busted, settings.universe_size);
  };
  ui.sound = &settings.sound;
  ui.space_graphics = &settings.space_graphics;
  ui.panel_shown = [this] { return panel.split(); };
}

}  // namespace orv
