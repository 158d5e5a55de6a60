#include "app/app.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <functional>
#include <utility>

#include "app/keyboard.h"
#include "app/state.h"
#include "config/settings_file.h"
#include "macros/macro_files.h"
#include "platform/platform.h"
#include "reports/scan_report.h"
#include "screen/toolkit.h"
#include "status/icons.h"
#include "status/panel.h"
#include "terminal/black_box.h"
#include "terminal/display.h"

namespace orv::app {

namespace {

// How long the main loop rests when nothing came in: keys and received
// text end the rest at once, so it only bounds how often an idle program
// wakes (the lamps wake it on their own pace in the split layout).
constexpr int kLoopWaitMs = 250;
// The lamps step at most this often, so that they blink at one steady pace
// whether the program idles or text pours in.
constexpr int kLampStepMs = 50;
// Each step of the title roll.
constexpr int kRollPauseMs = 12;
// Received bytes handled in one pass at most: under a flood the loop still
// takes a key and shows the window every few milliseconds. The rest waits
// in the link's buffer (which holds the sender back), nothing is lost.
constexpr int kReceiveBudget = 4096;
// Scripted runs keep at most this many lines for a "wait-for".
constexpr std::size_t kSeenLinesLimit = 10000;

// The refusals of start-up: a beep and one line on the text screen.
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
  const screen::PanelField& f = screen::kGameNameField;
  st.ega.draw_text(screen::kReplace, st.game_name, (92 - 8 * len) / 2 + f.text_x, f.text_y, 1,
                   screen::kFieldColour, 8);
}

// Asks for the game name on the message line until one is typed that can
// name the game's files. The lamps rest meanwhile: the key waits of the
// question get no idle step.
void ask_game_name(State& st) {
  const std::function<void()> idle = std::exchange(st.ui.idle, nullptr);
  screen::clear_message_line(st.ui);
  st.plat.beep();
  screen::message_text(st.ui, "You forgot to enter a game name.  Please do so now:", 77);
  std::string name;
  while (!valid_game_name(name)) name = screen::input_field(st.ui, 8, 43, 63, 137, 490);
  st.game_name = upper(name);
  screen::clear_message_line(st.ui);
  st.ui.idle = idle;
}

// Rolls the title up and away; the rows freed at the foot of the shrinking
// block fill with stars. Then page 1 takes its pristine copy of the panel.
void roll_title_away(State& st) {
  st.ega.fill_rect(0, 199, 639, 201, 0);
  for (int b = 25; b >= 2; --b) {
    st.ega.scroll_text_rows(1, 1, b, 80, 1, false);
    st.plat.pause_ms(kRollPauseMs, false);
    if (b != 25) screen::scatter_stars(st.ui, 640, 8, 8 * b - 8, 5);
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
  ls.device_path = st.link.device_path;
  ls.telnet_host = st.link.telnet_host;
  std::unique_ptr<platform::Link> link = st.link.factory(ls);
  std::string error;
  if (!link->open(ls, error)) {
    st.link.error = error;
    st.plat.set_link(std::make_unique<platform::NullLink>());
    screen::show_message(st.ui, error, true);
    return;
  }
  st.plat.set_link(std::move(link));
}

// One step of the panel's lamps when one is due.
void lamp_step(State& st) {
  const std::int64_t now = st.plat.now_ms();
  if (now - st.panel.last_lamp_ms < kLampStepMs) return;
  st.panel.last_lamp_ms = now;
  status::blink_lamps(st.status_parts);
}

void exit_question(State& st, platform::Key& key) {
  st.plat.beep();
  screen::message_text(st.ui, "Do you really want to exit ORVANT?  Y/N", 164);
  key = st.ui.wait_key();
  if (key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == 'Y') exit_program();
  screen::clear_message_line(st.ui);
}

// Hands received bytes to the terminal, at most a pass's budget of them.
bool receive(State& st) {
  std::array<std::uint8_t, kReceiveBudget> bytes;
  const std::size_t n = st.plat.link().read_some(bytes.data(), bytes.size());
  if (n == 0) return false;
  const std::string_view received(reinterpret_cast<const char*>(bytes.data()), n);
  terminal::record_received(st.black_box, received);
  terminal::process_received_bytes(st.display_parts, received);
  return true;
}

// Scripted runs look for their "wait-for" texts in every line completed
// since the script's previous step, and in the line being received.
void watch_for_scripts(State& st) {
  platform::Observer observer;
  observer.visible_frame = [s = &st] { return s->ega.visible_frame(); };
  observer.received_contains = [s = &st](std::string_view text) {
    if (s->term.line_buffer.find(text) != std::string::npos) return true;
    for (const std::string& line : s->lines_since_step)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  observer.step_taken = [s = &st] { s->lines_since_step.clear(); };
  st.plat.set_observer(observer);
  // Only a script looks at the lines; a player's run keeps none of them.
  if (!st.plat.scripted()) return;
  st.term.line_listener = [s = &st](std::string_view line) {
    if (s->lines_since_step.size() >= kSeenLinesLimit) s->lines_since_step.pop_front();
    s->lines_since_step.emplace_back(line);
  };
}

// Releases what the program holds of the machine, as every ending does.
void release(State& st) {
  st.plat.link().close();
  st.starlog.file.reset();
  st.starlog.on = false;
  st.black_box.recording.reset();
  st.black_box.playback.reset();
  st.black_box.mode = terminal::BlackBoxMode::kOff;
}

}  // namespace

bool start_up(State& st, const Options& options) {
  platform::Platform& plat = st.plat;
  st.ui.rng.seed(options.seed >= 0 ? static_cast<std::uint32_t>(options.seed)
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
  st.link.telnet_host = options.telnet_host;
  st.link.device_path = options.device_path;

  status::draw_main_screen(st.status_parts);
  if (st.game_name.empty()) ask_game_name(st);
  draw_game_name(st);
  config::load_settings(st.config_parts);
  const screen::PanelField& sd = screen::kStarDockField;
  st.ega.draw_text(screen::kReplace, st.universe.stardock_sector, sd.text_x, sd.text_y, 14,
                   screen::kFieldColour, 8);
  if (st.settings.sound) plat.play("mb l32 o0 ccccccccc");
  roll_title_away(st);
  open_link(st);
  macros::load_macro_table(plat.dos(), st.macro_table);
  st.ega.locate(1, 1);
  if (!plat.link().carrier_lost()) plat.link().send("\r");
  st.term.ansi_foreground = 7;
  return true;
}

void show_no_carrier(State& st) {
  terminal::show_no_carrier(st.display_parts, st.plat.link().lost_reason());
}

void main_loop_pass(State& st) {
  platform::Platform& plat = st.plat;
  platform::Key key = plat.read_key(true);
  plat.link().pump();
  if (plat.link().carrier_lost()) show_no_carrier(st);
  if (st.panel.split()) lamp_step(st);
  if (key.size() == 1 && key[0] == platform::ctrl::kX) exit_question(st, key);
  if (key.size() == 2) {
    handle_extended_key(st, key);
  } else if (!key.empty()) {
    handle_key(st, key);
  }
  // The Black Box plays one piece of its recording back each pass (it
  // stops itself at the end, or at once by Ctrl-B above).
  const bool played = terminal::play_back_step(st.display_parts);
  const bool received = receive(st) || played;
  plat.present();
  if (key.empty() && !received) {
    // In the split layout the rest ends when the next lamp step is due.
    int rest_ms = kLoopWaitMs;
    if (st.panel.split())
      rest_ms = static_cast<int>(
          std::clamp<std::int64_t>(kLampStepMs - (plat.now_ms() - st.panel.last_lamp_ms), 1, kLampStepMs));
    plat.wait_for_input(rest_ms, true);
  }
}

void exit_program() { throw platform::ProgramExit{0, true, {}}; }

void shut_down(State& st) {
  release(st);
  // A run that ends while the game name is still being asked for has no
  // game whose files could be saved.
  if (!st.game_name.empty()) {
    reports::save_busted_ports(st.ui, st.game_name, st.game.busted, st.settings.universe_size);
    config::write_settings(st.config_parts);
  }
  st.ega.set_text_colour(st.dos_foreground);
  st.plat.clear_text_screen();
}

int finish(State& st, const platform::ProgramExit& how) {
  if (how.save_files) {
    shut_down(st);
  } else {
    release(st);
    st.ega.set_text_colour(st.dos_foreground);
    st.plat.clear_text_screen();
  }
  if (!how.notice.empty()) st.plat.print_text_mode(how.notice);
  std::fflush(nullptr);
  return how.status;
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
  if (!options.trace_path.empty()) {
    std::string error;
    if (!plat->open_trace(options.trace_path, error)) {
      std::fprintf(stderr, "orvant: %s\n", error.c_str());
      return 2;
    }
  }
  platform::Platform::catch_termination_signals();
  auto st = std::make_unique<State>(*plat);
  st->ui.idle = [s = st.get()] { lamp_step(*s); };
  watch_for_scripts(*st);
  try {
    if (!start_up(*st, options)) return 1;
    for (;;) main_loop_pass(*st);
  } catch (const platform::ProgramExit& how) {
    return finish(*st, how);
  }
}

}  // namespace orv::app
