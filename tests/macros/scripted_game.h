// An automation host that plays each macro through the real macro language
// (recording what is sent and which variables are asked for) and then
// answers with the next scripted reply of the game: the lines it prints and
// the line it is on when the run's wait ends. The player's keys, typed
// fields and Y/N answers come from queues; a run with no reply left is a
// wait whose text never comes, which the player ends with Escape.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "macros/automation.h"
#include "macros/macro_language.h"

namespace orv::test {

struct GameReply {
  using Changes = std::vector<std::pair<int, std::string>>;
  GameReply(std::vector<std::string> l = {}, std::string c = {}, bool esc = false, bool q = false,
            Changes v = {})
      : lines(std::move(l)), current(std::move(c)), escape(esc), question(q), vars(std::move(v)) {}

  std::vector<std::string> lines;  // completed lines the game prints
  std::string current;             // the line being received when the wait ends
  bool escape = false;             // the player presses Escape during the run
  bool question = false;           // a mode-35 wait ended at a question (stop marker "X")
  // Variables the recogniser changes meanwhile (%18 the sector, %19 the port class).
  Changes vars;
};

// Ran out of scripted input: the automation asked more than the test expected.
struct OutOfInput {};

class ScriptedGame final : public macros::AutomationHost, macros::MacroHost {
 public:
  struct Run {
    std::string macro;
    int mode;
    macros::HaggleSign sign;
    std::string sent;  // what the macro language sent during it
  };

  ScriptedGame() {
    vars_.set(18, "  45");
    vars_.set(19, "Class 2");
  }

  // ---- the script ----
  std::deque<GameReply> replies;
  std::deque<std::string> keys, fields, yes_no, typed_values;
  std::set<int> busted;
  status::GameLocation at = status::GameLocation::kCommand;
  int universe = 1000;
  bool sound = true;
  double random_value = 0.5;
  // After the scripted replies: this many more runs are answered by a game
  // that ends every wait but says nothing else ("Huh? " and the wait text).
  int puzzled_replies = 0;

  // ---- what happened ----
  std::vector<Run> runs;
  std::vector<int> asked;             // variables the language asked for
  std::vector<std::string> messages;  // show_message texts
  std::vector<std::string> drawn;     // message_text texts
  std::vector<std::string> printed;   // print_line texts
  std::vector<std::string> events;    // quiet / private / cursor hooks, in order
  std::string sent_in_private;        // what was sent while the logs were paused
  std::string sent_in_public;
  int unanswered_runs = 0;  // runs no reply was left for

  macros::MacroVariableArray& variables() { return vars_; }
  std::deque<std::string>& lines() { return history_; }
  void set_current(std::string line) { current_ = std::move(line); }

  std::vector<std::string> macros_run() const {
    std::vector<std::string> m;
    for (const Run& r : runs) m.push_back(r.macro);
    return m;
  }
  std::string all_sent() const {
    std::string s;
    for (const Run& r : runs) s += r.sent;
    return s;
  }

  // ---- AutomationHost ----
  void run(std::string_view macro, int mode, macros::HaggleSign sign) override {
    runs.push_back({std::string(macro), mode, sign, {}});
    const bool escape_pending = escaped_;
    std::string last_wait;
    for (std::size_t position = 0; position < macro.size();) {
      const macros::MacroStep step = macros::macro_step(macro, position, vars_, current_, *this);
      if (!step.message.empty()) ADD_FAILURE() << "macro error " << step.message << " in " << macro;
      runs.back().sent += step.send;
      (private_ ? sent_in_private : sent_in_public) += step.send;
      if (!step.wait.empty()) last_wait = step.wait;
      // The runner: with Escape still pending the first command goes out
      // and then the run ends, before anything is received.
      if (escape_pending && !step.send.empty()) return;
      position = step.next;
    }
    if (escape_pending) return;
    if (replies.empty() && puzzled_replies > 0) {
      --puzzled_replies;
      replies.push_back({{"Huh?"}, "Huh? " + last_wait});
    }
    if (replies.empty()) {
      ++unanswered_runs;
      escaped_ = true;
      return;
    }
    GameReply reply = std::move(replies.front());
    replies.pop_front();
    for (std::string& l : reply.lines) {
      if (!quiet_) history_.push_back(std::move(l));
      if (history_.size() > 100) history_.pop_front();
    }
    if (!reply.current.empty() && !reply.escape && !reply.question && !last_wait.empty()) {
      EXPECT_TRUE(reply.current.ends_with(last_wait))
          << "the wait \"" << last_wait << "\" of " << macro << " does not end \"" << reply.current
          << "\"";
    }
    current_ = reply.current;
    for (auto& [n, value] : reply.vars) vars_.set(n, value);
    escaped_ = escaped_ || reply.escape;
    question_ = question_ || reply.question;
  }
  bool escaped() const override { return escaped_; }
  bool stopped_at_question() const override { return question_; }
  void clear_stop_marker() override { question_ = false; }
  const std::deque<std::string>& history() const override { return history_; }
  std::string_view current_line() const override { return current_; }
  status::GameLocation location() const override { return at; }
  macros::MacroVariables& vars() override { return vars_; }
  int universe_size() const override { return universe; }
  bool port_busted(int sector) const override { return busted.count(sector) != 0; }
  void message_text(std::string_view text, int, int) override { drawn.emplace_back(text); }
  void clear_message_line() override {}
  void show_message(std::string_view text, bool) override { messages.emplace_back(text); }
  std::string wait_key() override { return next(keys); }
  std::string input_field(int, int, int, int, int) override { return next(fields); }
  std::string ask_yes_no(std::string_view text, int) override {
    drawn.emplace_back(text);
    return next(yes_no);
  }
  bool sound_on() const override { return sound; }
  void beep() override {}
  void save_cursor() override { events.push_back("save cursor"); }
  void restore_cursor() override { events.push_back("restore cursor"); }
  void print_line(std::string_view text, int, int) override { printed.emplace_back(text); }
  double random() override { return random_value; }
  void begin_quiet() override {
    quiet_ = true;
    events.push_back("begin quiet");
  }
  void end_quiet() override {
    quiet_ = false;
    events.push_back("end quiet");
  }
  void begin_private() override {
    private_ = true;
    events.push_back("begin private");
  }
  void end_private() override {
    private_ = false;
    events.push_back("end private");
  }

  // ---- MacroHost (the language's questions) ----
  std::string ask_value(int n) override {
    asked.push_back(n);
    return next(typed_values);
  }

 private:
  static std::string next(std::deque<std::string>& queue) {
    if (queue.empty()) throw OutOfInput{};
    std::string s = std::move(queue.front());
    queue.pop_front();
    return s;
  }

  macros::MacroVariableArray vars_;
  std::deque<std::string> history_;
  std::string current_;
  bool escaped_ = false;
  bool question_ = false;
  bool quiet_ = false;
  bool private_ = false;
};

}  // namespace orv::test
