// The main loop in-process, over links the test plays: a flood that must
// not keep keys from the game, the NO CARRIER notice at the window's foot,
// and the password kept out of the trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/state.h"
#include "testlib/fake_link.h"
#include "testlib/program_run.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

// A peer that never stops sending: every read hands out the next byte of
// the same line over and over, up to `limit` bytes in all (so that a loop
// which drains the link before taking keys still ends, and shows it).
class FloodLink final : public platform::Link {
 public:
  struct Far {
    std::uint64_t limit = 1 << 20;
    std::uint64_t handed = 0;          // bytes received so far
    std::function<void()> at_byte_100;  // the player types while it pours
    std::string sent;
  };
  explicit FloodLink(Far& far) : far_(far) {}
  bool open(const platform::LinkSettings&, std::string&) override { return true; }
  void close() override {}
  int waiting() override { return far_.handed < far_.limit ? 1 : 0; }
  int read() override {
    static constexpr std::string_view kLine = "Flooding the terminal with text\r\n";
    const char c = kLine[far_.handed % kLine.size()];
    if (++far_.handed == 100 && far_.at_byte_100) far_.at_byte_100();
    return static_cast<unsigned char>(c);
  }
  void send(std::string_view text) override { far_.sent.append(text); }
  int carrier_lost() override { return 0; }
  bool has_buffered() const override { return far_.handed < far_.limit; }

 private:
  Far& far_;  // owned by the test
};

// Started in-process on a settings file of the test's choosing.
struct Started {
  explicit Started(const std::string& settings = " 1 1 LPT1\r\n 0 0 Class 0 Class 9\r\n 3 2400 1000\r\n\r\n") {
    install_icon_file(rig.dir);
    rig.dir.write("TEST.cfg", settings);
  }
  template <class MakeLink>
  bool start(MakeLink make_link) {
    rig.st->link.factory = [make_link](const platform::LinkSettings&) { return make_link(); };
    app::Options o;
    o.game_name = "TEST";
    return app::start_up(*rig.st, o);
  }
  State& st() { return *rig.st; }
  Rig rig;
};

TEST(MainLoop, AKeyTypedDuringAFloodReachesThePeerAtTheNextPass) {
  Started s;
  FloodLink::Far far;
  ASSERT_TRUE(s.start([&far] { return std::make_unique<FloodLink>(far); }));
  far.sent.clear();
  std::uint64_t typed_at = 0;
  far.at_byte_100 = [&] {
    typed_at = far.handed;
    s.rig.plat->push_key("k");
  };
  int passes = 0;
  while (far.sent.empty() && passes < 20) {
    app::main_loop_pass(s.st());
    ++passes;
  }
  EXPECT_EQ(far.sent, "k");
  EXPECT_LE(passes, 2) << "typed in the first pass, taken in the next";
  // A pass takes a bounded piece of the flood, not all there is.
  EXPECT_LT(far.handed - typed_at, 64u * 1024) << "bytes received before the key went out";
  EXPECT_LT(far.handed, far.limit);
}

// Whether a text row of the page shows "NO CARRIER" at column 1 as the
// notice draws it (colour 3 by exclusive-or, on black).
int rows_with_no_carrier(const screen::Ega& e) {
  screen::Ega notice;
  notice.set_text_colour(131);
  notice.locate(1, 1);
  notice.print_text("NO CARRIER", false);
  const std::vector<std::uint8_t> want = notice.page_pixels(0);
  const std::vector<std::uint8_t> got = e.page_pixels(0);
  int found = 0;
  for (int row = 1; row <= 25; ++row) {
    bool same = true;
    for (int y = 0; y < 8 && same; ++y)
      for (int x = 0; x < 80 && same; ++x)
        same = got[static_cast<std::size_t>((8 * (row - 1) + y) * 640 + x)] ==
               want[static_cast<std::size_t>(y * 640 + x)];
    found += same;
  }
  return found;
}

// At the window's foot the notice ends its line: text that arrives after
// it (the peer's last bytes) starts below it instead of writing over it.
TEST(MainLoop, NoCarrierAtTheWindowsFootIsNotOverwrittenByLaterText) {
  for (const bool at_foot : {true, false}) {
    SCOPED_TRACE(at_foot ? "cursor on the last row" : "cursor higher up");
    Started s;
    FakeLink::Wire wire;
    ASSERT_TRUE(s.start([&wire] { return std::make_unique<FakeLink>(wire); }));
    State& st = s.st();
    st.ega.fill_rect(0, 0, 639, 8 * st.panel.terminal_rows - 1, 0);
    st.ega.locate(at_foot ? st.panel.terminal_rows : 5, 1);
    wire.carrier = false;
    app::main_loop_pass(st);
    ASSERT_TRUE(st.term.no_carrier_shown);
    EXPECT_EQ(rows_with_no_carrier(st.ega), 1);
    wire.carrier = true;
    wire.incoming = "Last words of the game";
    app::main_loop_pass(st);
    EXPECT_TRUE(wire.incoming.empty());
    EXPECT_EQ(rows_with_no_carrier(st.ega), 1);
    EXPECT_LE(st.ega.cursor_row(), st.panel.terminal_rows);
  }
}

// The ship's password (line 4 from column 29) never reaches the trace,
// however it is sent; the rest of what is sent is traced as it is.
TEST(Trace, TheShipsPasswordIsTracedAsStars) {
  Started s(" 1 1 LPT1\r\n 0 0 Class 0 Class 9\r\n 3 2400 1000\r\nYES           NO            hunter2\r\n");
  std::string error;
  ASSERT_TRUE(s.rig.plat->open_trace(s.rig.dir.path() + "/trace.txt", error)) << error;
  FakeLink::Wire wire;
  ASSERT_TRUE(s.start([&wire] { return std::make_unique<FakeLink>(wire); }));
  platform::Link& link = s.rig.plat->link();
  link.send("hunter2\r");
  link.send("say hunter2, then hunter2\x7f");
  EXPECT_EQ(wire.sent, "\rhunter2\rsay hunter2, then hunter2\x7f") << "the game gets it as it is";
  const std::string trace = s.rig.dir.read("trace.txt");
  EXPECT_EQ(trace.find("hunter2"), std::string::npos) << trace;
  std::vector<std::string> sent;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("sent: ")) sent.push_back(line);
  EXPECT_EQ(sent, (std::vector<std::string>{"sent: \\x0D", "sent: ***\\x0D", "sent: say ***, then ***\\x7F"}));
}

}  // namespace
}  // namespace orv::test
