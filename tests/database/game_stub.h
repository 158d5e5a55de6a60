// A link whose far end is a tiny scripted game: each time what the program
// sent (since the last answer) contains a trigger, the answer is queued
// for receiving. It can also drop the carrier after a number of received
// bytes, and calls a hook each time the program finds nothing to read
// (a test presses keys there).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/link.h"

namespace orv::test {

class GameStub final : public platform::Link {
 public:
  struct Wire {
    std::vector<std::pair<std::string, std::string>> answers;  // trigger, answer; in order
    std::size_t next_answer = 0;
    std::string unanswered;  // sent since the last answer
    std::string incoming;
    std::string sent;
    bool carrier = true;
    long long carrier_left = -1;  // bytes still received before the carrier drops; -1 never
    int idle_polls = 0;           // times the program found nothing to read
    std::function<void(Wire&)> on_idle;
    // Answers what the trigger list does not: called with each sent text.
    std::function<std::string(std::string_view sent)> respond;
  };
  explicit GameStub(Wire& wire) : w_(wire) {}

  bool open(const platform::LinkSettings&, std::string&) override { return true; }
  void close() override {}
  int waiting() override {
    if (w_.carrier && !w_.incoming.empty()) return 1;
    ++w_.idle_polls;
    if (w_.on_idle) w_.on_idle(w_);
    return w_.carrier && !w_.incoming.empty() ? 1 : 0;
  }
  int read() override {
    if (!w_.carrier || w_.incoming.empty()) return 0;
    const int c = static_cast<unsigned char>(w_.incoming.front());
    w_.incoming.erase(0, 1);
    if (w_.carrier_left > 0 && --w_.carrier_left == 0) w_.carrier = false;
    return c;
  }
  void send(std::string_view text) override {
    if (!w_.carrier) return;
    w_.sent.append(text);
    w_.unanswered.append(text);
    while (w_.next_answer < w_.answers.size()) {
      const auto& [trigger, answer] = w_.answers[w_.next_answer];
      const std::size_t at = w_.unanswered.find(trigger);
      if (at == std::string::npos) break;
      w_.unanswered.erase(0, at + trigger.size());
      w_.incoming += answer;
      ++w_.next_answer;
    }
    if (w_.next_answer >= w_.answers.size() && w_.respond) w_.incoming += w_.respond(text);
  }
  int carrier_lost() override { return w_.carrier ? 0 : 1; }
  bool has_buffered() const override { return !w_.incoming.empty(); }

 private:
  Wire& w_;  // owned by the test, outlives the link
};

}  // namespace orv::test
