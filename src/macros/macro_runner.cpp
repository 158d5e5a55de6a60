#include "macros/macro_runner.h"

#include <array>
#include <cstdint>

#include "screen/toolkit.h"

namespace orv::macros {

namespace {

// Received bytes handled in one pass at most, so that a flood of text
// still leaves the keyboard looked at and the window shown.
constexpr std::size_t kReceiveBudget = 4096;
// How long a wait rests on the link and the keyboard when nothing came.
constexpr int kRestMs = 20;

// The questions mode 35 leaves to the automation that set it.
constexpr std::array<std::string_view, 2> kAutomationQuestions = {")? ", "N] "};
// What mode 35 leaves in the stop marker when it ends a wait.
constexpr char kStopMarker = 'X';
constexpr std::string_view kStopInLine = "Stop in";
constexpr std::string_view kMinedSectorLine = "Mined S";

bool haggling(HaggleMode m) { return m == HaggleMode::kHaggle || m == HaggleMode::kHaggleUntilQuestion; }

// The rules of the haggle mode for the current line, once per pass before
// the link is drained. Returns false when the wait is to end (mode 35 at
// one of its questions).
bool apply_mode_rules(RunnerParts& rp, MacroRun& run, bool& countered) {
  platform::Link& link = rp.display.status.ui.plat.link();
  std::string& line = rp.display.term.line_buffer;
  if (haggling(run.mode)) {
    const CounterOfferPass pass = counter_offer_pass(line, countered, run.sign, rp.vars);
    if (!pass.send.empty()) link.send(pass.send);
    // The prompt answered is marked so that it is not answered again.
    if (pass.mark_prompt) line += ' ';
    if (run.mode == HaggleMode::kHaggleUntilQuestion) {
      for (std::string_view q : kAutomationQuestions)
        if (line.ends_with(q)) {
          run.stop_marker.assign(1, kStopMarker);
          return false;
        }
    }
  } else if (run.mode == HaggleMode::kAnswerStopIn && line.starts_with(kStopInLine)) {
    link.send("\r");
    line.insert(line.begin(), ' ');
  } else if (run.mode == HaggleMode::kAnswerMinedSector && line.starts_with(kMinedSectorLine)) {
    link.send("N");
    line.insert(line.begin(), ' ');
  }
  return true;
}

}  // namespace

bool wait_satisfied(std::string_view line, std::string_view wait, HaggleMode mode) {
  if (wait.empty() || !line.ends_with(wait)) return false;
  return mode != HaggleMode::kLineStart || line.size() <= 2;
}

void run_macro(RunnerParts& rp, MacroRun& run, std::string_view macro) {
  screen::Ui& ui = rp.display.status.ui;
  platform::Platform& plat = ui.plat;
  const std::string& line = rp.display.term.line_buffer;
  // The whole text stays for the label searches; `position` is where the
  // macro still to run starts in it.
  const std::string full(macro);
  std::size_t position = 0;
  std::array<std::uint8_t, kReceiveBudget> bytes{};
  do {
    bool waiting = false;
    std::string wait;
    // One key typed before the command is dropped, whatever it is (an
    // Escape too: only one read while the command runs stops the run).
    (void)plat.read_key();
    bool countered = false;
    do {
      if (!waiting) {
        MacroStep step = macro_step(full, position, rp.vars, line, rp.host);
        position = step.next;
        if (step.haggle) {
          run.mode = HaggleMode::kHaggle;
          run.sign = *step.haggle;
        }
        if (!step.message.empty()) screen::show_message(ui, step.message, true);
        wait = std::move(step.wait);
        if (!step.send.empty()) {
          plat.link().send(step.send);
          waiting = true;
        }
        if (wait.empty()) waiting = false;
      }
      platform::Link& link = plat.link();
      if (link.carrier_lost()) terminal::show_no_carrier(rp.display, link.lost_reason());
      if (run.escaped()) break;
      run.last_key = plat.read_key();
      if (!apply_mode_rules(rp, run, countered)) waiting = false;
      link.pump();
      const std::size_t n = link.read_some(bytes.data(), bytes.size());
      const std::string_view received(reinterpret_cast<const char*>(bytes.data()), n);
      if (n > 0 && rp.record) rp.record(received);
      // The wait text is looked for after every character, so it is found
      // on its last character even when more of the line follows.
      for (const char c : received) {
        terminal::process_received_bytes(rp.display, std::string_view(&c, 1));
        if (!wait.empty() && line.ends_with(wait)) waiting = !wait_satisfied(line, wait, run.mode);
      }
      plat.present();
      // A game that hung up sends nothing more: the wait could only end
      // with Escape.
      if (run.end_on_carrier_loss && n == 0 && link.carrier_lost()) {
        run.carrier_lost = true;
        break;
      }
      // Nothing came and nothing was typed: rest until something does.
      if (waiting && n == 0 && run.last_key.empty()) plat.wait_for_input(kRestMs, true);
    } while (waiting && !run.escaped());
  } while (!run.escaped() && !run.carrier_lost && position < full.size());
  run.mode = HaggleMode::kOff;
}

void alt_key_macro(MacroParts& mp, const platform::Key& key) {
  if (key.size() < 2) return;
  screen::Ui& ui = mp.runner.display.status.ui;
  platform::Platform& plat = ui.plat;
  if (plat.link().carrier_lost()) return;
  const std::optional<int> slot = alt_key_slot(static_cast<unsigned char>(key[1]));
  if (!slot) {
    if (mp.automation) mp.automation(key);
    return;
  }
  std::string macro;
  if (*slot <= kFileSlots) {
    const std::string& name = mp.table.slot(*slot);
    if (name.empty()) return;
    // The table is made from the directory listing; the file may have
    // gone since.
    std::optional<std::string> text = read_macro_file(plat.dos(), name);
    if (!text) {
      screen::show_message(ui, "Unable to open macro file " + name, true);
      return;
    }
    macro = std::move(*text);
  } else {
    macro = mp.table.slot(*slot);
  }
  if (macro.empty()) return;
  MacroRun run;
  run.last_key = key;
  run_macro(mp.runner, run, macro);
}

}  // namespace orv::macros
