// A headless program state for the navigation screens: game GAME in a
// scratch directory, the default settings, a trace of the message line, and
// keys handed in before the screen runs.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/state.h"
#include "testlib/test_platform.h"
#include "universe_builder.h"

namespace orv::test {

struct NavRig {
  NavRig() {
    st().game_name = "GAME";
    st().game.busted.assign(static_cast<std::size_t>(st().settings.universe_size) + 1, 0);
    std::string error;
    EXPECT_TRUE(rig.plat->open_trace(trace_path(), error)) << error;
  }
  State& st() { return *rig.st; }
  navigation::NavigationParts& parts() { return rig.st->navigation_parts; }
  screen::Ega& ega() { return rig.st->ega; }
  std::string trace_path() const { return rig.dir.path() + "/trace.txt"; }
  // Keys as a script would type them: each character one key.
  void keys(std::string_view text) { rig.plat->push_text(text); }
  void key(platform::Key k) { rig.plat->push_key(std::move(k)); }
  std::vector<std::string> trace() const {
    std::vector<std::string> lines;
    std::ifstream in(trace_path());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The trace's "message:" lines only.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const std::string& l : trace())
      if (l.rfind("message: ", 0) == 0) out.push_back(l.substr(9));
    return out;
  }
  int count_message(std::string_view text) const {
    int n = 0;
    for (const std::string& m : messages()) n += m == text;
    return n;
  }
  bool has_message(std::string_view text) const { return count_message(text) > 0; }

  Rig rig;
};

inline const platform::Key kEscape(1, '\x1b');

}  // namespace orv::test
