// The Starlog (F3) and printing (Ctrl-P): the name rules, the log's date
// line and lines, names that are no plain file, and print jobs through a
// stand-in spooler.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "app/state.h"
#include "screen/toolkit.h"
#include "terminal/display.h"
#include "terminal/printing.h"
#include "terminal/starlog.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

// Drives the program as a user would: answers are queued as keys, a key handler is called, and the
// result is read back from the state, the screen pixels and the trace file. Each test builds its
// own object and so starts with a new rig.
struct Keys {
  Keys() {
    std::string error;
    EXPECT_TRUE(rig.plat->open_trace(rig.dir.path() + "/trace.txt", error)) << error;
  }
  // The name and its Enter are queued before the handler runs, because the handler reads its
  // answer while it is running. When the log is already on nothing is asked, so the queued keys
  // stay behind.
  void f3(std::string_view typed) {
    rig.plat->push_text(typed);
    rig.plat->push_key("\r");
    app::handle_extended_key(st, platform::extended_key(61));
  }
  // Judges by one pixel at the button's corner: colour 8 there counts as pressed.
  bool button_pressed(int n) const {
    const screen::ButtonCorner c = screen::button_corner(n);
    return st.ega.pixel(c.x, c.y) == 8;
  }
  // The trace without the questions asked on the message line.
  std::string trace() const {
    std::string out;
    std::istringstream in(rig.dir.read("trace.txt"));
    for (std::string line; std::getline(in, line);) {
      // Whole lines are compared, so only the two exact questions drop out. Any "message:" left in
      // the result is therefore something the program reported.
      if (line == "message: " + std::string(terminal::kStarlogQuestion) ||
          line == "message: " + std::string(terminal::kPrintQuestion))
        continue;
      out += line + "\n";
    }
    return out;
  }
  Rig rig;
  // Bound to the state inside rig, so rig must stay declared above it: members are initialised in
  // that order.
  State& st = *rig.st;
};

TEST(Starlog, FileNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"game.txt", "game.LOG"},      {"game", "game.LOG"},         {"longgamename", "longgame.LOG"},
      {"abcdefg.hij", "abcdefg.LOG"}, {"  lead", "lead.LOG"},       {"x.y.z", "x.LOG"},
      {"Mixed", "Mixed.LOG"},         {"123456789.LOG", "12345678.LOG"},
      // Nothing that could be a hidden file or a path.
      {".hidden", ""},                {"..", ""},                   {"../etc", ""},
      {"a/b", ""},                    {"a\\b", ""},                 {"   ", ""},
      {"/tmp/x", ""},
  };
  // The name is cut at its first dot and then to eight characters, with leading blanks dropped and
  // the case kept: "123456789.LOG" becomes "12345678" plus ".LOG". An empty result means that no
  // log may be opened.
  for (const auto& [typed, file] : cases) EXPECT_EQ(terminal::starlog_file_name(typed), file) << typed;
}

TEST(Starlog, OnWritesTheDateLineAndEachLineOffClosesIt) {
  Keys k;
  k.st.ega.locate(7, 9);
  // Taken before the log opens. The check below accepts this date or the current one, so a run
  // across midnight still passes.
  const std::string day = k.rig.plat->date_text();
  k.f3("game.txt");
  EXPECT_TRUE(k.st.starlog.on);
  EXPECT_EQ(k.st.starlog.name, "game.LOG");
  EXPECT_TRUE(k.button_pressed(3));
  EXPECT_EQ(k.st.ega.cursor_row(), 7);
  EXPECT_EQ(k.st.ega.cursor_column(), 9);
  // The literal is split after the second \x08 because a hex escape takes in every hex digit that
  // follows, so "34" would become part of it. The two backspaces remove "12", which leaves "34" in
  // the log.
  terminal::process_received_bytes(k.st.display_parts, "\x1b[1;32mSector  : 12\x08\x08" "34\r\nPorts   : Class 3\r\nhalf");
  k.f3("");  // F3 again: off (nothing is asked)
  EXPECT_FALSE(k.st.starlog.on);
  EXPECT_FALSE(k.button_pressed(3));
  EXPECT_EQ(k.rig.plat->pushed_keys_left(), 1u);  // the Enter was not read
  const std::string log = k.rig.dir.read("game.LOG");
  const std::string date_line = log.substr(0, log.find("\r\n"));
  EXPECT_TRUE(std::regex_match(date_line, std::regex(R"(\d\d-\d\d-\d{4}      \*{29})"))) << date_line;
  EXPECT_TRUE(date_line.starts_with(day) || date_line.starts_with(k.rig.plat->date_text())) << date_line;
  // The colour sequence is gone, and "half" is missing because no line end came before the log was
  // closed.
  EXPECT_EQ(log.substr(date_line.size()), "\r\nSector  : 34\r\nPorts   : Class 3\r\n");
}

TEST(Starlog, AnExistingLogIsReplaced) {
  Keys k;
  k.rig.dir.write("old.LOG", "a long old log that must go\r\n");
  k.f3("old");
  k.f3("");
  const std::string log = k.rig.dir.read("old.LOG");
  // Ten characters of date, the star text and two for CR LF. With the date line checked above, the
  // star text counts 6 blanks and 29 stars, so the size is 10 + 35 + 2 = 47 and nothing of the old
  // log is left.
  EXPECT_EQ(log.size(), 10 + terminal::kStarlogDateStars.size() + 2) << log;
}

TEST(Starlog, NamesThatGiveNoLog) {
  struct Case {
    const char* typed;
    const char* message;  // traced (a backslash as \x5C), empty: none
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"../escape", "A Starlog name may not start with a dot or hold / or \\x5C."},
      {"sub/dir", "A Starlog name may not start with a dot or hold / or \\x5C."},
      {".hidden", "A Starlog name may not start with a dot or hold / or \\x5C."},
  };
  for (const Case& c : cases) {
    Keys k;
    // The directory exists so that "sub/dir" would have a place to be written if the name were
    // accepted.
    std::filesystem::create_directory(k.rig.dir.path() + "/sub");
    k.f3(c.typed);
    EXPECT_FALSE(k.st.starlog.on) << c.typed;
    EXPECT_TRUE(k.st.starlog.name.empty()) << c.typed;
    EXPECT_FALSE(k.button_pressed(3)) << c.typed;
    // No file anywhere: the directory holds only the trace and "sub".
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(k.rig.dir.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"sub", "trace.txt"})) << c.typed;
    // "../escape" would land one level up, where the listing above does not look.
    const std::string parent = std::filesystem::path(k.rig.dir.path()).parent_path().string();
    EXPECT_FALSE(std::filesystem::exists(parent + "/escape.LOG")) << c.typed;
    if (*c.message) {
      EXPECT_NE(k.trace().find(std::string("message: ") + c.message + "\n"), std::string::npos) << k.trace();
    } else {
      EXPECT_EQ(k.trace().find("message:"), std::string::npos) << k.trace();
    }
  }
}

// --- printing ----------------------------------------------------------------------

struct Printing : Keys {
  Printing() {
    spool = rig.dir.path() + "/spooled.bin";
    // The spooler stands in as a command that keeps what it is given.
    rig.plat->set_printer_command("LPT1", "cat >> '" + spool + "'");
    rig.plat->set_printer_command("LPT2", "cat >> '" + spool + "2'");
  }
  // Every name gets its Enter, and one more Enter on an empty answer ends the visit, since the
  // program asks again after each file.
  void ctrl_p(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      rig.plat->push_text(n);
      rig.plat->push_key("\r");
    }
    rig.plat->push_key("\r");
    app::handle_key(st, std::string(1, platform::ctrl::kP));
  }
  std::string spooled(const std::string& suffix = "") const {
    return rig.dir.read(std::filesystem::path(spool + suffix).filename().string());
  }
  std::string spool;
};

TEST(Printing, LinesArriveWithCrLfAndOneEmptyLineAfter) {
  struct Case {
    const char* name;
    std::string file;
    std::string printed;
  };
  const std::vector<Case> cases = {
      {"lines ended by CR LF", "Sector 1\r\nSector 2\r\n", "Sector 1\r\nSector 2\r\n\r\n"},
      {"no line break at the end", "one\r\ntwo", "one\r\ntwo\r\n\r\n"},
      {"other line ends", "a\nb\rc\r\n", "a\r\nb\r\nc\r\n\r\n"},
      {"an empty line inside and at the end", "a\r\n\r\nb\r\n\r\n", "a\r\n\r\nb\r\n\r\n\r\n"},
      {"an empty file", "", "\r\n"},
  };
  for (const Case& c : cases) {
    Printing p;
    p.rig.dir.write("notes.txt", c.file);
    // Typed in capitals although the file is in small letters, so the lookup has to ignore case
    // even where the file system does not.
    p.ctrl_p({"NOTES.TXT"});
    EXPECT_EQ(p.spooled(), c.printed) << c.name;
    EXPECT_EQ(p.trace().find("message:"), std::string::npos) << c.name << ": " << p.trace();
  }
}

TEST(Printing, ThePortOfTheSettingsAndSeveralFilesInOneVisit) {
  Printing p;
  p.st.settings.printer_port = "LPT2";
  p.rig.dir.write("a.txt", "first\r\n");
  p.rig.dir.write("b.txt", "second\r\n");
  p.ctrl_p({"a.txt", "b.txt"});
  // Each file is followed by its own empty line, not just the last one.
  EXPECT_EQ(p.spooled("2"), "first\r\n\r\nsecond\r\n\r\n");
  EXPECT_EQ(p.spooled(), "");
}

TEST(Printing, MissingFileMissingSpoolerAndARefusedJob) {
  struct Case {
    const char* name;
    std::string command;  // the spooler for LPT1
    const char* typed;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"file not found", "", "nothere.txt", "message: File Not Found!\n"},
      {"no spooler", "orvant-no-such-spooler", "a.txt", "message: Printer Not Ready\n"},
      {"the spooler refuses the job", "false", "a.txt", "message: Printer Not Ready\n"},
  };
  for (const Case& c : cases) {
    Printing p;
    if (!c.command.empty()) p.rig.plat->set_printer_command("LPT1", c.command);
    p.rig.dir.write("a.txt", "text\r\n");
    p.st.ega.locate(4, 11);
    // Paints 26 bands of four rows, using colours 1 to 15 and never 0: y = 8 gives 2, and y = 120
    // starts again at 1. A window that did not put back what it covered would show up against
    // them.
    for (int y = 0; y <= 200; y += 8) p.st.ega.fill_rect(0, y, 639, y + 3, (y / 8) % 15 + 1);
    const std::vector<std::uint8_t> before = p.st.ega.page_pixels(0);
    p.ctrl_p({c.typed});
    EXPECT_NE(p.trace().find(c.message), std::string::npos) << c.name << ": " << p.trace();
    EXPECT_EQ(p.rig.plat->pushed_keys_left(), 0u) << c.name;  // asked again, then left
    EXPECT_EQ(p.spooled(), "") << c.name;
    // The window, the button and the cursor are as they were.
    const std::vector<std::uint8_t> after = p.st.ega.page_pixels(0);
    // Compares rows 0 to 200 at 640 pixels each, and leaves the rows below out. This form of
    // std::equal does not check the length of the second range, so both pages must hold at least
    // that many pixels.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 640 * 201, after.begin())) << c.name;
    EXPECT_FALSE(p.button_pressed(13)) << c.name;
    EXPECT_EQ(p.st.ega.cursor_row(), 4);
    EXPECT_EQ(p.st.ega.cursor_column(), 11);
  }
}

}  // namespace
}  // namespace orv::test
