// A link whose far end is a tiny scripted game: what it prints is queued
// by the test or made by `answer` from each text the program sends, and it
// can type Escape on the program's keyboard once it has nothing more to
// print (so that a run left waiting for ever ends instead of hanging the
// test).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <algorithm>

#include "platform/link.h"
#include "platform/platform.h"

namespace orv::test {

class GameLink final : public platform::Link {
 public:
  struct Far {
    std::string incoming;  // still to be printed, oldest first
    std::string sent;      // everything the program sent
    std::size_t piece = 0; // bytes handed over per read (0: all that wait)
    bool carrier = true;
    std::function<std::string(std::string_view sent)> answer;  // printed in reply to a send
    platform::Platform* keyboard = nullptr;  // where Escape is typed
    bool escape_when_idle = true;  // Escape is typed when nothing is left to print
    int escapes_typed = 0;
    std::size_t sends = 0;
    std::size_t escape_after_sends = 0;  // not 0: Escape is typed once this many sends were made
  };
  explicit GameLink(Far& far) : f_(far) {}

  bool open(const platform::LinkSettings&, std::string&) override { return true; }
  void close() override {}
  int waiting() override { return f_.carrier && !f_.incoming.empty() ? 1 : 0; }
  int read() override {
    if (f_.incoming.empty()) return 0;
    const int c = static_cast<unsigned char>(f_.incoming.front());
    f_.incoming.erase(0, 1);
    return c;
  }
  void send(std::string_view text) override {
    if (!f_.carrier) return;
    f_.sent.append(text);
    ++f_.sends;
    if (f_.answer) f_.incoming += f_.answer(text);
    if (f_.escape_after_sends != 0 && f_.sends == f_.escape_after_sends && f_.keyboard) type_escape();
  }
  int carrier_lost() override { return f_.carrier ? 0 : 1; }
  bool has_buffered() const override { return f_.carrier && !f_.incoming.empty(); }
  std::size_t read_some(std::uint8_t* into, std::size_t max) override {
    if (!f_.carrier || f_.incoming.empty()) {
      if (f_.keyboard && f_.escape_when_idle && f_.keyboard->pushed_keys_left() == 0) type_escape();
      return 0;
    }
    const std::size_t n = std::min({max, f_.incoming.size(), f_.piece == 0 ? max : f_.piece});
    for (std::size_t i = 0; i < n; ++i) into[i] = static_cast<std::uint8_t>(f_.incoming[i]);
    f_.incoming.erase(0, n);
    return n;
  }

 private:
  void type_escape() {
    f_.keyboard->push_key(std::string(1, '\x1b'));
    ++f_.escapes_typed;
  }
  Far& f_;  // owned by the test, outlives the link
};

}  // namespace orv::test
