#include "terminal/app.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "config/settings_file.h"
#include "macros/macro_table.h"
#include "platform/platform.h"
#include "reports/scan_report.h"
#include "screen/toolkit.h"
#include "status/icons.h"
#include "status/panel.h"
#include "terminal/display.h"
#include "terminal/keyboard.h"
#include "terminal/state.h"

namespace orv::terminal {

namespace {

constexpr char kCtrlX = 24;
// How long the main loop rests when nothing came in. Short enough that
// received text is drawn at once and the lamps step at a steady pace.
constexpr int kLoopWaitMs = 20;
// The lamps step at most this often, so that they blink at one steady pace
// whether the program idles or text pours in.
constexpr int kLampStepMs = 50;
// Each step of the title roll.
constexpr int kRollPauseMs = 12;

// The refusals of start-up: a cleared text screen, a beep, one line.
bool refuse(platform::Platform& plat, const std::string& message) {
  plat.clear_text_screen();
  plat.beep();
  plat.print_text_mode(message + "\n");
  return false;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void draw_game_name(State& st) {
  const int len = static_cast<int>(st.game_name.size());
  st.ega.draw_text(screen::kReplace, st.game_name, (92 - 8 * len) / 2 + 126, 244, 1, 3, 8);
}

// Asks for the game name on the message line until one is typed. The
// lamps rest meanwhile: the key waits of the question get no idle step.
void ask_game_name(State& st) {
  const std::function<void()> idle = std::exchange(st.ui.idle, nullptr);
  st.ega.fill_rect(4, 336, 634, 344, screen::kMessageColour);
  st.plat.beep();
  st.ega.draw_text(screen::kReplace, "You forgot to enter a game name.  Please do so now:", 77, 337,
                   14, 9, 8);
  std::string name;
  while (name.empty()) name = screen::input_field(st.ui, 8, 43, 63, 137, 490);
  st.game_name = upper(name);
  st.ega.fill_rect(4, 336, 634, 344, screen::kMessageColour);
  st.ui.idle = idle;
}

// Rolls the title up and away; the rows freed at the foot of the shrinking
// block fill with stars. Then page 1 takes its pristine copy of the panel.
void roll_title_away(State& st) {
  st.ega.fill_rect(0, 199, 639, 201, 0);
  for (int b = 25; b >= 2; --b) {
    st.ega.scroll_text_rows(1, 1, b, 80, 1, false);
    st.plat.pause_ms(kRollPauseMs, false);
    if (b != 25) status::scatter_stars(st, 640, 8, 8 * b - 8, 5);
    st.plat.present();
  }
  st.ega.fill_rect(0, 0, 639, 9, 0);
  const screen::ScreenBlock panel = st.ega.save_block(0, 200, 639, 349);
  const int active = st.ega.active_page();
  st.ega.set_active_page(1);
  st.ega.put_block(0, 200, panel, screen::PutMode::kCopy);
  st.ega.set_active_page(active);
}

// Opens the link the settings and the command line ask for. A link that
// cannot be opened is reported once and the program goes on offline.
void open_link(State& st) {
  platform::LinkSettings ls;
  ls.comm_port = st.settings.comm_port;
  ls.irq = st.settings.irq;
  ls.baud_bps = st.settings.baud_bps;
  ls.handshake = st.settings.handshake;
  ls.device_path = st.device_path;
  ls.telnet_host = st.telnet_host;
  std::unique_ptr<platform::Link> link = st.link_factory(ls);
  std::string error;
  if (!link->open(ls, error)) {
    st.link_error = error;
    st.plat.set_link(std::make_unique<platform::NullLink>());
    screen::show_message(st.ui, error, true);
    return;
  }
  st.plat.set_link(std::move(link));
}

// One step of the panel's lamps when one is due.
void lamp_step(State& st) {
  const std::int64_t now = st.plat.now_ms();
  if (now - st.last_lamp_ms < kLampStepMs) return;
  st.last_lamp_ms = now;
  status::blink_lamps(st);
}

}  // namespace

bool start_up(State& st, const Options& options) {
  platform::Platform& plat = st.plat;
  st.rng.seed(options.seed >= 0 ? static_cast<std::uint32_t>(options.seed)
                                : static_cast<std::uint32_t>(plat.time_of_day_seconds() * 1000.0));
  if (!plat.ega_present())
    return refuse(plat, "Sorry, EGA graphic card required to run ORVANT.");
  if (!plat.dos().find_data_file(status::kIconFile))
    return refuse(plat, "Sorry, It seems you are missing ORVANT's graphic file, ORVANT.GFX.");
  // A damaged icon file is refused the same way, before anything is drawn
  // or written.
  {
    screen::ScreenBlock picture;
    std::string why;
    if (!status::load_icon_picture(plat.dos(), picture, why))
      return refuse(plat, "Sorry, ORVANT's graphic file, ORVANT.GFX, " + why + ".");
  }
  // The text screen's colours to give back at exit: the terminal's own.
  st.dos_foreground = 7;
  st.dos_background = 0;
  st.game_name = normalise_game_name(options.game_name);
  st.telnet_host = options.telnet_host;
  st.device_path = options.device_path;

  status::draw_main_screen(st);
  if (st.game_name.empty()) ask_game_name(st);
  draw_game_name(st);
  config::load_settings(st);
  st.ega.draw_text(screen::kReplace, st.macro_var[16], 237, 244, 14, 3, 8);
  if (st.settings.sound) plat.play("mb l32 o0 ccccccccc");
  roll_title_away(st);
  open_link(st);
  macros::load_macro_table(st);
  st.ega.locate(1, 1);
  if (!plat.link().carrier_lost()) plat.link().send("\r");
  st.term.ansi_foreground = 7;
  return true;
}

void show_no_carrier(State& st) {
  if (st.no_carrier_shown) return;
  st.no_carrier_shown = true;
  st.ega.set_text_colour(131);
  // One row below the cursor, but never below the terminal window: at its
  // foot the window scrolls instead of writing over the panel.
  int row = st.ega.cursor_row() + 1;
  if (row > st.terminal_rows) {
    st.ega.scroll_text_rows(1, 1, st.terminal_rows, 80, 1, false);
    row = st.terminal_rows;
  }
  st.ega.locate(row, 1);
  st.ega.print_text("NO CARRIER", false);
  st.ega.locate(std::min(row + 1, st.terminal_rows), 1);
}

void main_loop_pass(State& st) {
  platform::Platform& plat = st.plat;
  platform::Key key = plat.read_key();
  if (plat.link().carrier_lost()) show_no_carrier(st);
  if (st.terminal_rows == kSplitRows) lamp_step(st);
  if (key.size() == 1 && key[0] == kCtrlX) {
    plat.beep();
    st.ega.draw_text(screen::kReplace, "Do you really want to exit ORVANT?  Y/N", 164, 337, 14, 9, 8);
    key = st.ui.wait_key();
    if (key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == 'Y')
      exit_program(st);
    st.ega.fill_rect(4, 336, 634, 344, screen::kMessageColour);
  }
  if (key.size() == 2) {
    handle_extended_key(st, key);
  } else if (!key.empty()) {
    handle_key(st, key);
  }
  // Black Box playback feeds its lines here once recording exists.
  bool received = false;
  while (plat.link().waiting()) {
    const char c = static_cast<char>(plat.link().read());
    process_received(st, std::string_view(&c, 1));
    received = true;
  }
  plat.present();
  if (key.empty() && !received) plat.wait_for_input(kLoopWaitMs, true);
}

void main_loop(State& st) {
  for (;;) main_loop_pass(st);
}

void shut_down(State& st) {
  st.plat.link().close();
  st.starlog.reset();
  st.recording.reset();
  st.playback.reset();
  // A run that ends while the game name is still being asked for has no
  // game whose files could be saved.
  if (!st.game_name.empty()) {
    reports::save_busted_ports(st);
    config::write_settings(st);
  }
  st.ega.set_text_colour(st.dos_foreground);
  st.plat.clear_text_screen();
}

void exit_program(State& st) {
  shut_down(st);
  std::fflush(nullptr);
  std::exit(0);
}

int run_program(const Options& options) {
  platform::Dos dos({}, platform::program_data_directory());
  std::unique_ptr<platform::Platform> plat;
  if (options.headless) {
    plat = platform::make_headless_platform(nullptr, std::move(dos));
  } else {
    std::string error;
    plat = platform::make_window_platform(nullptr, dos, options.scale, error);
    if (!plat) {
      std::fprintf(stderr, "orvant: %s\n", error.c_str());
      plat = platform::make_headless_platform(nullptr, std::move(dos));
      refuse(*plat, "Sorry, EGA graphic card required to run ORVANT.");
      return 1;
    }
  }
  if (!options.script_path.empty()) {
    std::string error;
    if (!plat->load_script(options.script_path, error)) {
      std::fprintf(stderr, "orvant: %s\n", error.c_str());
      return 2;
    }
  }
  auto st = std::make_unique<State>(*plat);
  st->ui.idle = [s = st.get()] { lamp_step(*s); };
  platform::Observer observer;
  observer.visible_frame = [s = st.get()] { return s->ega.visible_frame(); };
  observer.received_contains = [s = st.get()](std::string_view text) {
    if (s->term.line_buffer.find(text) != std::string::npos) return true;
    return !s->term.history.empty() && s->term.history.back().find(text) != std::string::npos;
  };
  observer.script_ended = [s = st.get()] { shut_down(*s); };
  plat->set_observer(observer);
  if (!start_up(*st, options)) return 1;
  main_loop(*st);
}

}  // namespace orv::terminal
