// The shell and the utility menu: OVUTIL.FIL read and written back as nine
// 76-character lines whatever it held, entries edited and run, the program
// left in its directory, the screen rebuilt, and nothing the game sent
// meanwhile lost.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/keyboard.h"
#include "config/feature_checks.h"
#include "config/shell.h"
#include "status/screen_checks.h"
#include "app/state.h"
#include "testlib/test_platform.h"

namespace orv::config {
namespace {

using test::Rig;

constexpr char kEscape[] = "\x1b";

std::string padded(std::string text) {
  text.resize(kUtilityWidth, ' ');
  return text;
}

// The file as the menu writes it: nine lines of 76 characters.
std::string utility_file(const std::vector<std::string>& entries) {
  std::string out;
  for (int i = 0; i < kUtilityEntries; ++i)
    out += padded(i < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(i)] : "") + "\r\n";
  return out;
}

bool run_menu(Rig& rig, std::string_view keys) {
  rig.plat->push_text(keys);
  return utility_menu(rig.st->shell_parts);
}

TEST(UtilityFile, AHandMadeOneLineFileIsRewrittenAsNineLines) {
  for (const char* leave : {kEscape, "\r"}) {
    SCOPED_TRACE(leave[0] == '\r' ? "Enter" : "Escape");
    Rig rig;
    rig.dir.write("ovutil.fil", "ls -l\r\nthis second line is not read\r\n");  // under 80 bytes
    bool shown = false;
    test::drive(rig.st->ui, *rig.plat, {[&] {
                  shown = test::shows_text(rig.st->ega, padded("ls -l").substr(0, 72), 40, 16, 14, 1) &&
                          test::shows_text(rig.st->ega, std::string(72, ' '), 40, 24, 14, 1);
                  rig.plat->push_key(leave);
                }});
    EXPECT_FALSE(utility_menu(rig.st->shell_parts));
    EXPECT_TRUE(shown);
    EXPECT_EQ(rig.dir.read("ovutil.fil"), utility_file({"ls -l"}));
  }
}

TEST(UtilityFile, ALongEntryIsShownCutAndKeptWhole) {
  Rig rig;
  const std::string entry = "echo " + std::string(65, 'x') + "ABCDEF";  // 76 characters
  rig.dir.write("OVUTIL.FIL", utility_file({"first", entry}));
  bool cut = false;
  test::drive(rig.st->ui, *rig.plat, {[&] {
                cut = test::shows_text(rig.st->ega, entry.substr(0, 72), 40, 24, 14, 1) &&
                      !test::shows_text(rig.st->ega, entry.substr(72, 1), 40 + 8 * 72, 24, 14, 1);
                rig.plat->push_key(kEscape);
              }});
  utility_menu(rig.st->shell_parts);
  EXPECT_TRUE(cut);
  EXPECT_EQ(rig.dir.read("OVUTIL.FIL"), utility_file({"first", entry}));
}

// Whatever the file holds, the menu shows it and writes nine proper lines
// back, only in the game directory.
TEST(UtilityFile, AnyContentIsReadAndWrittenBackInShape) {
  std::string noise;
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 131) % 256);
  const std::string cases[] = {
      "",
      noise,
      std::string(300000, 'y'),
      std::string(40, '\n') + "late line\r\n",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    Rig rig;
    rig.dir.write("OVUTIL.FIL", bytes);
    run_menu(rig, kEscape);
    const std::string written = rig.dir.read("OVUTIL.FIL");
    ASSERT_EQ(written.size(), 9u * 78u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(written.substr(78 * i + 76, 2), "\r\n");
  }
}

TEST(UtilityFile, ALinkIsReplacedNeverWrittenThrough) {
  Rig rig;
  const std::string outside = rig.dir.path() + "/../orvant_outside_" + std::to_string(::getpid());
  { std::ofstream(outside) << "keep me"; }
  std::filesystem::create_symlink(outside, rig.dir.path() + "/OVUTIL.FIL");
  run_menu(rig, kEscape);
  EXPECT_EQ(test::file_lines(outside), std::vector<std::string>{"keep me"});
  EXPECT_FALSE(std::filesystem::is_symlink(rig.dir.path() + "/OVUTIL.FIL"));
  EXPECT_EQ(rig.dir.read("OVUTIL.FIL"), utility_file({"keep me"}));
  std::filesystem::remove(outside);

  // A directory of that name cannot be replaced: said so, nothing crashes.
  Rig dir_case;
  std::filesystem::create_directory(dir_case.dir.path() + "/OVUTIL.FIL");
  const std::string trace = test::open_trace(dir_case);
  run_menu(dir_case, kEscape);
  const auto messages = test::traced_messages(trace);
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Cannot write OVUTIL.FIL"), messages.end());
}

TEST(UtilityMenu, AnEditedEntryIsWritten) {
  Rig rig;
  rig.dir.write("OVUTIL.FIL", utility_file({"one", "two"}));
  rig.plat->push_text("e2");
  rig.plat->push_key(platform::extended_key(platform::scan::kEnd));
  run_menu(rig, " more\r\x1b");
  EXPECT_EQ(rig.dir.read("OVUTIL.FIL"), utility_file({"one", "two more"}));
}

// The entry runs as written, in the game directory; its "cd" moves only
// itself, and the program is still where it was.
TEST(UtilityMenu, AUtilityThatChangesDirectoryLeavesTheProgramWhereItWas) {
  Rig rig;
  rig.dir.write("OVUTIL.FIL", utility_file({"mkdir sub && cd sub && pwd > here.txt && cd / && touch x"}));
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  const std::string game_dir = rig.plat->dos().directory();
  run_menu(rig, "r1");
  char after[4096];
  ASSERT_NE(::getcwd(after, sizeof after), nullptr);
  EXPECT_EQ(std::string(after), std::string(before));
  EXPECT_EQ(rig.plat->dos().directory(), game_dir);
  EXPECT_TRUE(rig.dir.exists("sub/here.txt")) << "the entry ran in the game directory";
  // The menu's file is written before the run, in the game directory.
  EXPECT_EQ(rig.dir.read("OVUTIL.FIL").substr(0, 8), "mkdir su");
  EXPECT_EQ(rig.st->ega.cursor_row(), 1);
  EXPECT_EQ(rig.st->ega.cursor_column(), 1);
}

// Over a live link: the game's lines sent while the utility runs are all
// shown once the main loop goes on, and the game gets a carriage return.
TEST(UtilityMenu, WhatArrivesWhileAUtilityRunsIsAllShownAfterwards) {
  test::Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  std::vector<std::string> lines;
  st.term.line_listener = [&](std::string_view l) { lines.emplace_back(l); };
  std::string ran;
  st.shell_parts.run_command = [&](std::string_view command) {
    ran = command;
    for (int i = 1; i <= 400; ++i) s.wire.incoming += "while away " + std::to_string(i) + "\r\n";
    return 0;
  };
  s.rig.dir.write("OVUTIL.FIL", utility_file({"my-tool --flag"}));
  const auto panel_before = s.ega().page_pixels(1);
  s.rig.plat->push_text("R1");
  s.rig.plat->push_key("x");  // the pending key a run discards
  app::handle_extended_key(st, platform::extended_key(68));
  EXPECT_EQ(ran, "my-tool --flag");
  EXPECT_EQ(s.wire.sent, "\r");
  EXPECT_EQ(s.rig.plat->pushed_keys_left(), 0u);
  // The panel came back as it was, its button released again.
  const std::vector<std::uint8_t> page0 = s.ega().page_pixels(0);
  for (std::size_t i = 200 * 640; i < page0.size(); ++i)
    ASSERT_EQ(page0[i], panel_before[i]) << "pixel " << i;
  for (int pass = 0; pass < 100 && !s.wire.incoming.empty(); ++pass) app::main_loop_pass(st);
  ASSERT_EQ(lines.size(), 400u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(lines[i], "while away " + std::to_string(i + 1));
}

TEST(Shell, RunsTheShellRebuildsTheScreenAndSendsACarriageReturn) {
  for (const bool carrier : {true, false}) {
    SCOPED_TRACE(carrier);
    test::Started s(carrier);
    ASSERT_TRUE(s.ok);
    State& st = s.st();
    int shells = 0;
    st.shell_parts.run_shell = [&] {
      ++shells;
      EXPECT_TRUE(test::shows_text(s.ega(), "Type EXIT to return to ORVANT", 0, 0, 14, 0));
      return 0;
    };
    const std::vector<std::uint8_t> panel_before = s.ega().page_pixels(1);
    app::handle_extended_key(st, platform::extended_key(67));
    EXPECT_EQ(shells, 1);
    EXPECT_EQ(s.wire.sent, carrier ? "\r" : "");
    const std::vector<std::uint8_t> page0 = s.ega().page_pixels(0);
    const std::vector<std::uint8_t> page1 = s.ega().page_pixels(1);
    for (std::size_t i = 200 * 640; i < page0.size(); ++i) {
      ASSERT_EQ(page1[i], panel_before[i]) << "the panel kept on page 1, pixel " << i;
      ASSERT_EQ(page0[i], panel_before[i]) << "and shown, pixel " << i;
    }
  }
}

}  // namespace
}  // namespace orv::config
