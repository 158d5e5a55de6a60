#include "app/state.h"

#include "macros/macro_language.h"
#include "reports/log_scanner.h"
#include "navigation/data_menu.h"
#include "reports/best_ports.h"
#include "reports/nearby.h"
#include "reports/one_way_warps.h"
#include "reports/paired_ports.h"
#include "reports/scan_report.h"
#include "reports/trader_log.h"
#include "screen/toolkit.h"
#include "terminal/black_box.h"
#include "status/panel.h"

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
      capture_parts{display_parts, database_parts, {}, {}, {}},
      macro_parts{{display_parts, macro_var, macro_host, {}}, macro_table, {}},
      navigation_parts{status_parts, database_parts, game_name, map, {}, {}, {}},
      report_parts{ui, database_parts, game_name},
      automations(*this),
      library_parts{ui, term.history, game_name, panel.icons},
      ship_control_parts{config_parts, {}},
      shell_parts{ui, {}, {}, {}, {}, {}} {
  // The captures send and wait through the macro language.
  capture_parts.step = [this](std::string_view full, std::size_t position, std::string_view line) {
    const macros::MacroStep s = macros::macro_step(full, position, macro_var, line, macro_host);
    return database::DialogueStep{s.send, s.wait, s.next, macros::macro_finished(full, s)};
  };
  capture_parts.panel_fields = [this] { return panel_fields(); };
  capture_parts.save_busted = [this](std::string_view base) {
    reports::save_busted_ports(ui, base, game.busted, settings.universe_size);
  };
  alt_key_macro = [this](const platform::Key& key) { macros::alt_key_macro(macro_parts, key); };
  // What a macro run reads of the game goes into the Black Box too.
  macro_parts.runner.record = [this](std::string_view bytes) { terminal::record_received(black_box, bytes); };
  macro_parts.automation = [this](const platform::Key& key) { return automations.start(key); };
  // A change of game (and a load the data menu makes) reads the game's
  // settings afresh: the defaults, then its file when there is one.
  navigation_parts.reread_settings = [this] {
    const bool space = settings.space_graphics;
    settings = config::Settings{};
    settings.space_graphics = space;
    settings_unreadable = false;
    config::read_settings(config_parts);
    game.busted.assign(static_cast<std::size_t>(settings.universe_size) + 1, 0);
  };
  navigation_parts.panel_fields = [this] { return panel_fields(); };
  // The reports of the data menu.
  navigation::DataMenuHooks& reports = navigation_parts.hooks;
  reports.nearest_ports = [this] { reports::show_nearby_ports(report_parts); };
  reports.paired_ports = [this] { reports::paired_ports(report_parts); };
  reports.ports_to_rob = [this] { reports::best_ports(report_parts); };
  reports.unexplored_sectors = [this] { reports::show_nearest_unexplored(report_parts); };
  reports.one_way_warps = [this] { reports::show_one_way_warps(report_parts); };
  // The trader log reads the game's own log, the one the menu checked.
  reports.traders = [this](std::string_view) { reports::trader_log(report_parts); };
  reports.add_reminder = [this] { reports::add_trader_reminder(report_parts); };
  reports.old_trader_reports = [this] { reports::trim_trader_file(report_parts); };
  navigation_parts.hooks.scan_log = [this](std::string_view log_name) {
    if (!reports::scan_log_file(plat.dos(), game_name, log_name, settings.universe_size, game.busted))
      screen::show_message(ui, "Unable to scan " + std::string(log_name), true);
  };
  // The ship control center's Nearby Ships is the data menu's report over
  // the fleet it lists (entries 1-15 of the name list).
  ship_control_parts.nearby_ships = [this] {
    int fleet = 0;
    while (fleet < 15 && ui.names.get(fleet + 1).find_first_not_of(' ') != std::string::npos) ++fleet;
    bool merge_window = false;
    navigation::run_data_item(navigation_parts, navigation::DataItem::kNearbyShips, merge_window, fleet);
  };
  shell_parts.starlog_on = [this] { return starlog.on; };
  shell_parts.black_box_on = [this] { return black_box.active(); };
  shell_parts.refresh_panel = [this] { status::refresh_panel_fields(status_parts, panel_fields()); };
  ui.sound = &settings.sound;
  ui.space_graphics = &settings.space_graphics;
  ui.panel_shown = [this] { return panel.split(); };
}

}  // namespace orv
