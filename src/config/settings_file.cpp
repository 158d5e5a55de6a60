#include "config/settings_file.h"

#include "terminal/state.h"

namespace orv::config {

// The settings file and its menu arrive with the configuration work; until
// then every game starts with the defaults and nothing is written.
void load_settings(State& st) {
  st.settings = Settings{};
  st.busted.assign(static_cast<std::size_t>(st.settings.universe_size) + 1, 0);
}
bool read_settings(State&) { return false; }
void write_settings(State&) {}
void configuration_menu(State&) {}

}  // namespace orv::config
