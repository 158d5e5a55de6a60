// A link whose far end is the test: bytes to deliver, bytes sent, and a
// carrier the test switches.
#pragma once

#include <string>

#include "platform/link.h"

namespace orv::test {

class FakeLink final : public platform::Link {
 public:
  struct Wire {
    std::string incoming;  // bytes still to be received, oldest first
    std::string sent;      // everything the program sent
    bool carrier = true;
    bool opened = false;
    bool closed = false;
  };
  explicit FakeLink(Wire& wire) : w_(wire) {}

  bool open(const platform::LinkSettings&, std::string&) override { return w_.opened = true; }
  void close() override { w_.closed = true; }
  int waiting() override { return w_.carrier && !w_.incoming.empty() ? 1 : 0; }
  int read() override {
    if (w_.incoming.empty()) return 0;
    const int c = static_cast<unsigned char>(w_.incoming.front());
    w_.incoming.erase(0, 1);
    return c;
  }
  void send(std::string_view text) override {
    if (w_.carrier) w_.sent.append(text);
  }
  int carrier_lost() override { return w_.carrier ? 0 : 1; }
  bool has_buffered() const override { return !w_.incoming.empty(); }

 private:
  Wire& w_;  // owned by the test, outlives the link
};

}  // namespace orv::test
