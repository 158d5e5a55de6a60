// The built-in automations' view of the program: the macro runner, the
// game tracker, the terminal, the message line and the recorders.
#pragma once

#include <string>

#include "macros/automation.h"
#include "macros/automation_host.h"
#include "macros/macro_runner.h"

namespace orv {
struct State;
}

namespace orv::app {

class ProgramAutomationHost final : public macros::AutomationHost {
 public:
  explicit ProgramAutomationHost(State& st) : st_(st) {}

  // Starts the automation bound to `key` (an Alt key); false when none is.
  bool start(const platform::Key& key);

  void run(std::string_view macro, int haggle_mode, macros::HaggleSign sign) override;
  bool escaped() const override { return run_.escaped() || run_.carrier_lost; }
  bool stopped_at_question() const override { return run_.stop_marker == "X"; }
  void clear_stop_marker() override { run_.stop_marker.clear(); }

  const std::deque<std::string>& history() const override;
  std::string_view current_line() const override;
  status::GameLocation location() const override;
  macros::MacroVariables& vars() override;
  int universe_size() const override;
  bool port_busted(int sector) const override;

  void message_text(std::string_view text, int x, int colour) override;
  void clear_message_line() override;
  void show_message(std::string_view text, bool beep) override;
  std::string wait_key() override;
  std::string input_field(int max_length, int row, int column, int colour, int clear_x) override;
  std::string ask_yes_no(std::string_view question, int x) override;
  bool sound_on() const override;
  void beep() override;

  void save_cursor() override;
  void restore_cursor() override;
  void print_line(std::string_view text, int foreground, int background) override;
  double random() override;

  void begin_quiet() override;
  void end_quiet() override;
  void begin_private() override;
  void end_private() override;

 private:
  State& st_;
  macros::MacroRun run_;
  macros::AutomationMemory memory_;  // the port scripts kept between runs
  int saved_row_ = 1;
  int saved_column_ = 1;
  bool starlog_was_on_ = false;
};

}  // namespace orv::app
