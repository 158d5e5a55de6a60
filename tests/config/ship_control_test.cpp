// The ship control center: the fleet list from the scan report, the
// password (masked, never traced), the two toggles, Nearby Ships, and the
// settings file written on leaving whatever the key.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "config/feature_checks.h"
#include "config/ship_control.h"
#include "app/state.h"
#include "testlib/test_platform.h"

namespace orv::config {
namespace {

using test::Rig;

constexpr char kEscape[] = "\x1b";

// The name leads to TEST.DAT for the scan report and TEST.cfg for the settings, the files these
// tests write and read back.
Rig& game(Rig& rig) {
  rig.st->game_name = "TEST";
  return rig;
}

// A fleet line as the scan report keeps it: sector and ship number in
// 1-10, the class from 37, fighters and shields from 64.
std::string ship_line(int n) {
  // Each replace puts in as many characters as it takes out, so the line stays 71 long. For n =
  // 15, "115" goes to index 1, "#15 " to 6, the class to 36, and the last eight characters fill 63
  // to 70. This holds for n from 1 to 99.
  std::string line(71, ' ');
  const std::string sector = std::to_string(100 + n);
  line.replace(4 - sector.size(), sector.size(), sector);
  line.replace(6, 4, "#" + std::to_string(n) + (n < 10 ? "  " : " "));
  line.replace(36, 16, "Merchant Cruiser");
  line.replace(63, 8, "  400 90");
  return line;
}

// The fleet section stands between two others, and the one behind it has a line that also starts
// with a number. A reader that missed the closing dashes would take that line for a ship.
std::string fleet_report(int ships) {
  std::string r = "** You Have These Planets:\r\n--------\r\n** Fleet Location:\r\n";
  for (int i = 1; i <= ships; ++i) r += ship_line(i) + "\r\n";
  return r + "--------\r\n** Ship Inventory:\r\n 999 not a ship of the fleet\r\n--------\r\n";
}

mode_t mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // The mask removes the file type bits, leaving the permissions to be compared.
  return info.st_mode & 0777;
}

TEST(Fleet, TwentyShipsShowTheFirstFifteen) {
  Rig rig;
  game(rig);
  rig.dir.write("TEST.DAT", fleet_report(20));
  screen::NameList names;
  ASSERT_TRUE(read_fleet(rig.plat->dos(), "TEST.DAT", names));
  // Entries count from 1. The comparison stops at 71 characters, the length of a report line, so
  // padding behind it does not matter.
  EXPECT_EQ(names.get(1).substr(0, 71), ship_line(1));
  EXPECT_EQ(names.get(15).substr(0, 71), ship_line(15));
  // For display the gap before the class is shortened: it starts at index 12 here, against 36 in
  // the report.
  EXPECT_EQ(fleet_line(ship_line(15)), " 115  #15   Merchant Cruiser               400 90");

  // On the screen, entry 15 on the list's last row.
  ShipControlParts parts{rig.st->config_parts, {}};
  bool seen = false;
  test::drive(rig.st->ui, *rig.plat, {[&] {
                // The first row is at y 47 and the fifteenth at 159, which is 14 rows of 8 pixels
                // further down.
                seen = test::shows_text(rig.st->ega, fleet_line(ship_line(15)), 92, 159, 8, 7) &&
                       test::shows_text(rig.st->ega, fleet_line(ship_line(1)), 92, 47, 8, 7);
                rig.plat->push_key(kEscape);
              }});
  ship_control_center(parts);
  EXPECT_TRUE(seen);
}

TEST(Fleet, WithoutShipsTheListSaysWhy) {
  // The third line of the list tells a missing report from one without ships. In the noise case
  // the length 28 is given because the text holds a zero byte, at which the string would otherwise
  // end; a long run without any line end follows it.
  const struct {
    const char* what;
    std::string report;  // empty: no scan report
    const char* line3;
  } cases[] = {
      {"no scan report", "", "You need to create a .DAT file. Go to F4, then run"},
      {"no fleet section", "** You Have These Planets:\r\n--------\r\n",
       "When you ran `SCAN A LOG' there was no data found on"},
      {"an empty fleet section", "** Fleet Location:\r\n--------\r\n 12 after the section\r\n",
       "When you ran `SCAN A LOG' there was no data found on"},
      {"binary noise", std::string("** Fleet Location:\r\n\x01\x02\xff\x00zz\r\n", 28) + std::string(100000, '\xfe'),
       "When you ran `SCAN A LOG' there was no data found on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    game(rig);
    // An empty text stands for no file at all, not for an empty file.
    if (!c.report.empty()) rig.dir.write("TEST.DAT", c.report);
    screen::NameList names;
    EXPECT_FALSE(read_fleet(rig.plat->dos(), "TEST.DAT", names));
    // The explanation takes the place of the ships in the same list, so the caller can show the
    // list in either case.
    EXPECT_EQ(names.get(1).substr(0, 25), "NO INFORMATION AVAILABLE!");
    EXPECT_EQ(names.get(3).substr(0, std::strlen(c.line3)), c.line3);
    // N does nothing without ships.
    int nearby = 0;
    ShipControlParts parts{rig.st->config_parts, [&] { ++nearby; }};
    rig.plat->push_text("n\r");
    ship_control_center(parts);
    EXPECT_EQ(nearby, 0);
  }
}

TEST(ShipControl, NearbyShipsRunsTheReportWhenThereAreShips) {
  Rig rig;
  game(rig);
  rig.dir.write("TEST.DAT", fleet_report(3));
  int nearby = 0;
  ShipControlParts parts{rig.st->config_parts, [&] {
                           ++nearby;
                           // The check runs inside the callback, because the report needs the
                           // fleet still to be in the shared name list at the moment it is
                           // started.
                           EXPECT_EQ(rig.st->ui.names.get(3).substr(0, 71), ship_line(3)) << "on the fleet list";
                         }};
  rig.plat->push_text("N\r");
  ship_control_center(parts);
  EXPECT_EQ(nearby, 1);
}

// Fifteen characters are taken, the sixteenth refused (a beep); the
// password is never traced, and the settings file holding it stays
// readable by its owner only.
TEST(ShipControl, APasswordOfFifteenIsTakenAndTheSixteenthRefused) {
  Rig rig;
  game(rig);
  rig.st->settings.sound = false;  // only the refusal beeps
  // The file exists beforehand and is readable by others, so saving has to narrow its mode to 0600
  // and may not simply keep the one it finds.
  rig.dir.write("TEST.cfg", "");
  ::chmod((rig.dir.path() + "/TEST.cfg").c_str(), 0644);
  const std::string trace = test::open_trace(rig);
  const std::string password = "Abcdefghijklmno";
  bool masked = false;
  // The steps run in turn: the first types 16 characters, the second looks at the field before
  // Enter, and the third checks the stars on the panel and leaves.
  test::drive(rig.st->ui, *rig.plat, {[&] {
                rig.plat->push_key("p");
                rig.plat->push_text(password + "Z");
              },
              [&] {
                // While typing, stars stand in the field for the letters.
                masked = test::shows_text(rig.st->ega, std::string(15, '*'), 8 * 52, 8 * 42, 0, 9);
                rig.plat->push_key("\r");
              },
              [&] {
                EXPECT_TRUE(test::shows_text(rig.st->ega, std::string(15, '*'), 430, 16, 1, 7));
                rig.plat->push_key(kEscape);
              }});
  ShipControlParts parts{rig.st->config_parts, {}};
  ship_control_center(parts);
  EXPECT_TRUE(masked);
  EXPECT_EQ(rig.st->ship.password, password);
  EXPECT_EQ(rig.plat->played().size(), 1u) << "the sixteenth character is refused";
  // The password is sent through the trace once more after the center has closed, to show that it
  // is masked from then on as well. Three stars stand for its 15 letters, so not even the length
  // is given away, and the carriage return stays visible.
  rig.plat->trace("sent", password + "\r");
  const std::string traced = rig.dir.read("trace.txt");
  EXPECT_EQ(traced.find(password), std::string::npos);
  EXPECT_NE(traced.find("sent: ***\\x0D"), std::string::npos);
  const std::vector<std::string> lines = test::file_lines(rig.dir.path() + "/TEST.cfg");
  ASSERT_EQ(lines.size(), 4u);
  // Two fields of 14 columns come first, so the password starts at index 28.
  EXPECT_EQ(lines[3].substr(28, 15), password);
  EXPECT_EQ(mode_of(rig.dir.path() + "/TEST.cfg"), 0600u);
}

TEST(ShipControl, TogglesStartAtYesAndEscapeStillSaves) {
  // YES becomes NO, and anything else, be it empty or junk, becomes YES. "NO " keeps its blank so
  // that both answers are three characters wide and one fully covers the other on the screen.
  const struct {
    const char* from;
    const char* to;
  } toggles[] = {{"", "YES"}, {"YES", "NO "}, {"NO ", "YES"}, {"junk", "YES"}};
  for (const auto& t : toggles) EXPECT_EQ(toggled(t.from), t.to) << '"' << t.from << '"';

  for (const char* leave : {kEscape, "\r"}) {
    SCOPED_TRACE(leave[0] == '\r' ? "Enter" : "Escape");
    Rig rig;
    game(rig);
    rig.st->ship.password = "word;";
    std::vector<std::string> shown;
    auto look = [&] {
      // Text that is neither answer is recorded as "?", so it fails in the list of what was shown
      // instead of being passed over.
      shown.push_back(test::shows_text(rig.st->ega, "YES", 181, 180, 1, 7)   ? "YES"
                      : test::shows_text(rig.st->ega, "NO ", 181, 180, 1, 7) ? "NO "
                                                                              : "?");
    };
    // Every look comes one step after its key, when the screen has been redrawn. Three presses of
    // t, one of them a capital, lead from empty to YES, NO and YES, and the s sets the other field
    // to YES.
    test::drive(rig.st->ui, *rig.plat,
                {[&] { rig.plat->push_key("t"); }, [&] { look(); rig.plat->push_key("T"); },
                 [&] { look(); rig.plat->push_key("t"); }, [&] { look(); rig.plat->push_text("s"); },
                 [&] { rig.plat->push_key(leave); }});
    ShipControlParts parts{rig.st->config_parts, {}};
    ship_control_center(parts);
    EXPECT_EQ(shown, (std::vector<std::string>{"YES", "NO ", "YES"}));
    EXPECT_EQ(rig.st->ship.password, "word") << "a trailing ';' is taken off";
    const std::vector<std::string> lines = test::file_lines(rig.dir.path() + "/TEST.cfg");
    ASSERT_EQ(lines.size(), 4u);
    // Both answers are padded to 14 columns. The carriage return is still there because the lines
    // are split at the line feed alone.
    EXPECT_EQ(lines[3], "YES" + std::string(11, ' ') + "YES" + std::string(11, ' ') + "word\r");
    EXPECT_EQ(mode_of(rig.dir.path() + "/TEST.cfg"), 0600u);
  }
}

}  // namespace
}  // namespace orv::config
