// The ship's library: its items' messages when data is missing, the
// scroll-back buffer, the scan report's sections and their limits, whole
// files of any content, and the icon help page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/feature_checks.h"
#include "config/library.h"
#include "screen/toolkit.h"
#include "status/screen_checks.h"
#include "app/state.h"
#include "testlib/test_platform.h"

namespace orv::config {
namespace {

using platform::extended_key;
using test::Rig;

constexpr char kEscape[] = "\x1b";

Rig& game(Rig& rig) {
  rig.st->game_name = "TEST";
  return rig;
}

// Opens the library, plays `keys`, then leaves it with Escape.
void run_library(Rig& rig, const std::vector<platform::Key>& keys) {
  for (const platform::Key& k : keys) rig.plat->push_key(k);
  rig.plat->push_key(kEscape);
  ships_library(rig.st->library_parts);
}

std::vector<platform::Key> typed(std::string_view text) {
  std::vector<platform::Key> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

TEST(Library, MissingDataIsReportedAndTheLibraryStaysOpen) {
  const struct {
    const char* what;
    const char* file;      // written into the game directory first
    const char* contents;
    const char* keys;
    const char* message;
  } cases[] = {
      {"no scan report", nullptr, "", "x", "DATA NOT FOUND!  Use F4 and run SCAN A LOG FILE first."},
      {"no busted section", "TEST.DAT", "** Fleet Location:\r\n 12 ship\r\n--------\r\n", "x",
       "Data Not Found In .DAT File!"},
      {"no planet catalogue", nullptr, "", "W", "You are missing ORVANT's OVPLANET.LIB file."},
      {"no ship catalogue", nullptr, "", "v", "You are missing ORVANT's OVSHIP.LIB file."},
      {"Z names a missing file", nullptr, "", "znothere.txt\r", "Use F4 first, to create this data!"},
      {"Z names a directory", nullptr, "", "z.\r", "Use F4 first, to create this data!"},
      {"Z names a missing path", nullptr, "", "z../nowhere/x.log\r", "Use F4 first, to create this data!"},
      {"no trader findings", nullptr, "", "t", "Use F4 first, to create this data!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    game(rig);
    if (c.file) rig.dir.write(c.file, c.contents);
    const std::string trace = test::open_trace(rig);
    run_library(rig, typed(c.keys));
    const std::vector<std::string> messages = test::traced_messages(trace);
    EXPECT_NE(std::find(messages.begin(), messages.end(), c.message), messages.end());
    // The greeting is drawn again after the message: still in the library.
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         "The Librarian on duty is waiting to serve you..."),
              2);
  }
}

TEST(Library, LeavingPutsTheScreenBackAndShrinksTheNameList) {
  Rig rig;
  game(rig);
  screen::Ega& e = rig.st->ega;
  for (int y = 0; y < 210; y += 3) e.line(0, y, 639, y, y % 16);
  e.locate(9, 33);
  const std::vector<std::uint8_t> before = e.page_pixels(0);
  rig.st->ui.names.reset(500);
  run_library(rig, typed("c q"));
  const std::vector<std::uint8_t> after = e.page_pixels(0);
  // Rows 0-201, all the window covers (the panel below shows its button
  // released again).
  for (std::size_t i = 0; i < 202 * 640; ++i)
    ASSERT_EQ(after[i], before[i]) << "pixel (" << i % 640 << ", " << i / 640 << ")";
  EXPECT_EQ(rig.st->ui.names.last(), 2);
  EXPECT_EQ(e.cursor_row(), 9);
  EXPECT_EQ(e.cursor_column(), 33);
}

// Right after start-up the history is empty: 22 blank lines at its end,
// and Page Up goes back to line 1 (four pages), then is refused.
TEST(ScrollBack, AnEmptyHistoryScrollsBackToLineOne) {
  for (const int page_ups : {4, 5}) {
    SCOPED_TRACE(page_ups);
    Rig rig;
    game(rig);
    std::vector<platform::Key> keys{"s"};
    for (int i = 0; i < page_ups; ++i) keys.push_back(extended_key(platform::scan::kPgUp));
    keys.push_back("q");
    run_library(rig, keys);
    EXPECT_EQ(rig.plat->played().size(), page_ups == 5 ? 1u : 0u) << "only the fifth is refused";
  }
  screen::NameList names;
  const ViewerRange r = fill_scroll_back(names, {});
  EXPECT_EQ(r.top, 79);
  EXPECT_EQ(r.bottom, 100);
  EXPECT_EQ(r.last, 100);
  EXPECT_EQ(names.last(), 100);
}

TEST(ScrollBack, TheNewestLineIsTheLastEntry) {
  std::deque<std::string> history;
  for (int i = 1; i <= 30; ++i) history.push_back("line " + std::to_string(i));
  screen::NameList names;
  fill_scroll_back(names, history);
  EXPECT_EQ(names.get(70), std::string(76, ' '));
  EXPECT_EQ(names.get(71).substr(0, 7), "line 1 ");
  EXPECT_EQ(names.get(100).substr(0, 8), "line 30 ");

  // On the screen: the newest line on the viewer's last row.
  Rig rig;
  game(rig);
  rig.st->term.history = history;
  bool seen = false;
  test::drive(rig.st->ui, *rig.plat, {[] {}, [&] {
                seen = test::shows_text(rig.st->ega, names.get(100), 17, 184, 8, 7) &&
                       test::shows_text(rig.st->ega, names.get(79), 17, 16, 8, 7);
                rig.plat->push_key("q");
              },
              [&] { rig.plat->push_key(kEscape); }});
  rig.plat->push_key("s");
  ships_library(rig.st->library_parts);
  EXPECT_TRUE(seen);
}

// --- sections of the scan report ---------------------------------------------------

const ReportSection& section(char key) {
  for (const ReportSection& s : kReportSections)
    if (s.key == key) return s;
  throw std::logic_error("no such section");
}

TEST(ReportSection, EndsAtItsDashesWhichTheViewerDoesNotReach) {
  Rig rig;
  rig.dir.write("T.DAT",
                "** You Found These Planets And Ports:\r\n   5 :Class 0\r\n--------\r\n"
                "** Fleet Location:\r\n  12 Scout\r\n 130 Cruiser\r\n--------\r\n"
                "** Ship Inventory:\r\n--------\r\n");
  screen::NameList names;
  ViewerRange r;
  ASSERT_EQ(read_report_section(rig.plat->dos(), "T.DAT", section('L'), names, r), ReadResult::kRead);
  EXPECT_EQ(names.get(1).substr(0, 18), "** Fleet Location:");
  EXPECT_EQ(names.get(3).substr(0, 12), " 130 Cruiser");
  EXPECT_EQ(names.get(4).substr(0, 8), "--------");
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.bottom, 4);
  EXPECT_EQ(r.last, 3) << "the dashes line is not in the last place";
  EXPECT_EQ(read_report_section(rig.plat->dos(), "T.DAT", section('X'), names, r), ReadResult::kNoSection);
  EXPECT_EQ(read_report_section(rig.plat->dos(), "NONE.DAT", section('L'), names, r), ReadResult::kNoFile);
}

TEST(ReportSection, ALongSectionIsCutAtItsLimit) {
  Rig rig;
  std::string report = "** You Have These Deployed Fighters:\r\n";
  for (int i = 1; i <= 400; ++i) report += "fighters " + std::to_string(i) + "\r\n";
  rig.dir.write("T.DAT", report);
  screen::NameList names;
  ViewerRange r;
  ASSERT_EQ(read_report_section(rig.plat->dos(), "T.DAT", section('F'), names, r), ReadResult::kRead);
  EXPECT_EQ(names.last(), 300);
  EXPECT_EQ(names.get(300).substr(0, 13), "fighters 299 ");
  EXPECT_EQ(r.last, 299) << "scrolls to entry 299 only";
  EXPECT_EQ(r.bottom, 22);
}

TEST(ReportSection, NoiseAndHugeLinesAreShownCut) {
  Rig rig;
  std::string noise = "** Fleet Location:\r\n";
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 37) % 256);
  noise += std::string(200000, 'x') + "\r\n--------\r\n";
  rig.dir.write("T.DAT", noise);
  screen::NameList names;
  ViewerRange r;
  ASSERT_EQ(read_report_section(rig.plat->dos(), "T.DAT", section('L'), names, r), ReadResult::kRead);
  for (int i = 1; i <= names.last(); ++i) EXPECT_EQ(names.get(i).size(), 76u);
  EXPECT_LE(names.last(), 50);
}

// --- whole files --------------------------------------------------------------------

TEST(WholeFile, LinesAreCountedAndCut) {
  std::string long_file;
  for (int i = 1; i <= 1000; ++i) long_file += "row " + std::to_string(i) + "\r\n";
  const struct {
    const char* what;
    std::string bytes;
    int count;
  } cases[] = {
      {"empty", "", 1},
      {"ended lines", "a\r\nb\r\n", 2},
      {"last line unended", "a\r\nb", 2},
      {"lone line feeds", "a\nb\nc\n", 3},
      {"longer than 850", long_file, 850},
      {"one huge line", std::string(300000, '\x01'), 1},
      {"noise", std::string("\x00\xff\r\r\x1b[2J\x1a", 9), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.dir.write("F.TXT", c.bytes);
    screen::NameList names;
    ViewerRange r;
    ASSERT_EQ(read_whole_file(rig.plat->dos(), "f.txt", names, r), ReadResult::kRead);
    EXPECT_EQ(names.last(), c.count);
    EXPECT_EQ(r.last, c.count);
    EXPECT_EQ(r.bottom, std::min(22, c.count));
    for (int i = 1; i <= names.last(); ++i) EXPECT_EQ(names.get(i).size(), 76u);
  }
}

TEST(WholeFile, ZShowsAFileNamedWithAPath) {
  Rig rig;
  game(rig);
  std::filesystem::create_directory(rig.dir.path() + "/logs");
  rig.dir.write("logs/Today.log", "first line\r\nsecond line\r\n");
  bool seen = false;
  test::drive(rig.st->ui, *rig.plat,
              {[] {}, [&] { rig.plat->push_text("logs/today.log\r"); },
               [&] {
                 seen = test::shows_text(rig.st->ega, "second line", 17, 24, 8, 7);
                 rig.plat->push_key("q");
               },
               [&] { rig.plat->push_key(kEscape); }});
  rig.plat->push_key("z");
  ships_library(rig.st->library_parts);
  EXPECT_TRUE(seen);
}

// The catalogues are installed beside the program and found like the icon
// file; they fit the viewer's lines.
TEST(Catalogues, AreFoundInTheDataDirectoryAndFitTheViewer) {
  test::ScratchDir game_dir;
  const platform::Dos dos(game_dir.path(), ORVANT_BINARY_DIR);
  for (std::string_view name : {kPlanetCatalogue, kShipCatalogue}) {
    SCOPED_TRACE(name);
    const auto path = dos.find_data_file(name);
    ASSERT_TRUE(path.has_value());
    const std::vector<std::string> lines = test::file_lines(*path);
    EXPECT_GT(lines.size(), 20u);
    EXPECT_LT(lines.size(), static_cast<std::size_t>(kMaxViewedLines));
    for (const std::string& l : lines) {
      ASSERT_FALSE(l.empty());
      EXPECT_EQ(l.back(), '\r') << "lines end with CR LF";
      EXPECT_LE(l.size(), 77u) << l;
    }
  }
}

// --- the icon help page -----------------------------------------------------------

TEST(IconHelp, ShowsEveryIconWithItsCaption) {
  test::Started s;
  ASSERT_TRUE(s.ok);
  State& st = s.st();
  bool checked = false;
  test::drive(st.ui, *s.rig.plat,
              {[] {}, [&] {
                 EXPECT_TRUE(test::shows_text(st.ega, " ORVANT   Display Mode   Database     CIM Files     Menu          Box",
                                              40, 178, 8, 7));
                 EXPECT_EQ(st.ega.pixel(361, 159), 14) << "the CIM icon's yellow patch";
                 test::expect_golden(*s.rig.plat, st.ega, "icon_help.png", 0, 0, 639, 201);
                 checked = true;
                 s.rig.plat->push_key("q");
               },
               [&] { s.rig.plat->push_key(kEscape); }});
  s.rig.plat->push_key("h");
  ships_library(st.library_parts);
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace orv::config
