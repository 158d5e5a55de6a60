// A macro host whose player answers from a script and whose busted ports
// are a list, counting beeps.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "macros/macro_language.h"

namespace orv::test {

struct FakeHost final : macros::MacroHost {
  void beep() override { ++beeps; }
  std::string ask_value(int n) override {
    asked.push_back(n);
    if (answers.empty()) return {};
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
  bool port_busted(int sector) const override { return busted.count(sector) != 0; }

  std::deque<std::string> answers;
  std::set<int> busted;
  std::vector<int> asked;
  int beeps = 0;
};

}  // namespace orv::test
