// Shared by the library, ship control and utility menu tests: texts looked
// for on the screen, the trace's messages, and a modal feature driven
// through its key waits.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "screen/ega.h"
#include "screen/ui.h"
#include "testlib/snapshot_read.h"
#include "testlib/test_platform.h"

namespace orv::test {

// True when `text` drawn at (x, y) in these colours is what the active
// page shows there.
inline bool shows_text(const screen::Ega& e, std::string_view text, int x, int y, int fg, int bg,
                       int advance = 8) {
  screen::Ega ref;
  ref.draw_text(screen::kReplace, text, x, y, fg, bg, advance);
  const int x2 = std::min(x + advance * static_cast<int>(text.size()), screen::kWidth) - 1;
  for (int yy = y; yy < y + 8; ++yy)
    for (int xx = x; xx <= x2; ++xx)
      if (e.pixel(xx, yy) != ref.pixel(xx, yy)) return false;
  return true;
}

// The lines of a file (without their line ends).
inline std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The "message:" lines of a trace.
inline std::vector<std::string> traced_messages(const std::string& path) {
  std::vector<std::string> out;
  for (const std::string& l : file_lines(path))
    if (l.rfind("message: ", 0) == 0) out.push_back(l.substr(9));
  return out;
}

inline std::string open_trace(Rig& rig) {
  const std::string path = rig.dir.path() + "/trace.txt";
  std::string error;
  EXPECT_TRUE(rig.plat->open_trace(path, error)) << error;
  return path;
}

// Runs `steps` one by one each time the feature waits for a key with none
// pushed (the panel's idle step); a step looks at the screen and pushes the
// keys that go on. The last step should push the key that leaves.
inline void drive(screen::Ui& ui, platform::Platform& plat, std::vector<std::function<void()>> steps) {
  auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
  auto next = std::make_shared<std::size_t>(0);
  ui.idle = [shared, next, &plat] {
    if (*next < shared->size()) (*shared)[(*next)++]();
    else plat.push_key(std::string(1, '\x1b'));  // a stuck feature still ends
  };
}

// Compares the rectangle of the visible page with a golden snapshot in
// tests/fixtures/library/; ORVANT_WRITE_FIXTURES=1 writes it anew (to be
// looked at once by eye).
inline void expect_golden(platform::Platform& plat, const screen::Ega& e, const std::string& name,
                          int x1, int y1, int x2, int y2) {
  const std::string path = fixture_path("library/" + name);
  if (const char* w = std::getenv("ORVANT_WRITE_FIXTURES"); w && *w == '1') {
    platform::Observer observer;
    observer.visible_frame = [&e] { return e.visible_frame(); };
    plat.set_observer(std::move(observer));
    std::string error;
    ASSERT_TRUE(plat.write_snapshot(path, error)) << error;
  }
  const std::vector<std::uint8_t> want = read_snapshot(path);
  ASSERT_FALSE(want.empty()) << "missing " << path;
  const auto frame = e.visible_frame();
  const std::vector<std::uint8_t> got(frame.begin(), frame.end());
  EXPECT_TRUE(same_region(got, want, x1, y1, x2, y2)) << name;
}

}  // namespace orv::test
