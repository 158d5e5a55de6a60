// Any text as game lines: each line goes to the prompt recogniser (its first
// 8 characters, as the terminal hands them over) and to the line
// recogniser, then into the history. The recogniser must not crash, must
// keep the game location in 0..8, and must set busted-port flags only for
// sectors 1 to the universe size. The first byte picks the universe size,
// the layout and the starting location.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/platform.h"
#include "status/recogniser.h"
#include "terminal/display.h"
#include "app/state.h"

namespace {

struct World {
  World()
      : plat(orv::platform::make_headless_platform(nullptr, orv::platform::Dos())),
        st(std::make_unique<orv::State>(*plat)) {}
  std::unique_ptr<orv::platform::Platform> plat;
  std::unique_ptr<orv::State> st;
};

World& world() {
  static World w;
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  World& w = world();
  orv::State& st = *w.st;
  const std::uint8_t control = data[0];
  st.settings.universe_size = 1000 + 500 * (control % 9);
  st.settings.sound = (control & 0x10) != 0;
  st.panel.terminal_rows = control & 0x20 ? orv::kFullRows : orv::kSplitRows;
  st.game.location = static_cast<orv::status::GameLocation>((control >> 6) * 2);
  // The flags are sized to the universe, as the settings size them; a write
  // past them is caught by the address sanitizer.
  st.game.busted.assign(static_cast<std::size_t>(st.settings.universe_size) + 1, 0);
  st.term.history.clear();
  for (std::string* v : {&st.macro_var[15], &st.macro_var[18], &st.macro_var[19]}) v->clear();

  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  int row = 1;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.size() >= 8) orv::status::recognise_prompt(st.status_parts, line.substr(0, 8));
    row = row % st.panel.terminal_rows + 1;
    st.ega.locate(row, 1);
    orv::status::recognise_line(st.status_parts, line);
    orv::terminal::add_to_history(st.display_parts, line);
    if (orv::status::location_number(st.game.location) < 0 || orv::status::location_number(st.game.location) > 8) std::abort();
  }
  if (st.game.busted[0] != 0) std::abort();
  w.plat->clear_played();
  return 0;
}
