// The settings file: its bytes, its reading, and the configuration menu's
// items.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "config/settings_file.h"
#include "screen/toolkit.h"
#include "screen/vector_font.h"
#include "status/screen_checks.h"
#include "app/state.h"
#include "testlib/test_platform.h"

namespace orv::config {
namespace {

using test::Rig;

// Fields start at columns 1, 15, 29 and 43; numbers are " n ".
std::string zone(std::string field) {
  // Padding to 14 makes the next field start 14 columns on: " 2400 " becomes 14 characters, so
  // what follows it in the third line begins at column 29. A longer field would be cut at 14, so
  // only short ones belong here.
  field.resize(14, ' ');
  return field;
}
// The last field of each line is left unpadded, as the writer leaves it. The fourth line is 28
// blanks: two empty 14-column fields with an empty password behind them.
const std::string kDefaultFile = zone(" 1 ") + zone(" 1 ") + "LPT1\r\n" +
                                 zone(" 2 ") + zone(" 0 ") + zone("Class 0") + "Class 9\r\n" +
                                 zone(" 3 ") + zone(" 2400 ") + " 1000 \r\n" +
                                 std::string(28, ' ') + "\r\n";

// The game name decides which files the rig uses, here TEST.cfg and TEST.DAT. Returning the same
// rig lets a test go on from the call, for instance to put another name in place.
Rig& game(Rig& rig) {
  rig.st->game_name = "TEST";
  return rig;
}

TEST(SettingsFile, DefaultsAreWrittenByteForByteAndPrivately) {
  Rig rig;
  game(rig);
  write_settings(rig.st->config_parts);
  EXPECT_EQ(rig.dir.read("TEST.cfg"), kDefaultFile);
  struct stat info {};
  ASSERT_EQ(::stat((rig.dir.path() + "/TEST.cfg").c_str(), &info), 0);
  // The mask drops the file type bits that stat returns along with the permissions, so 0600 is
  // compared with permissions alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file holds the ship's password";
}

TEST(SettingsFile, EveryFieldSurvivesARoundTrip) {
  // Every value here differs from its default in kDefaultFile, so a field the writer or the reader
  // dropped would come back as the default and show up in the comparison.
  Settings s;
  s.printer_port = "LPT2";
  s.comm_port = 4;
  s.handshake = 3;
  s.irq = 7;
  s.baud_bps = 57600;
  s.universe_size = 5000;
  s.port_alert_1 = "Class 4";
  s.port_alert_2 = "Class 0";
  s.sound = false;
  s.space_graphics = false;
  // The password is exactly 15 characters and has blanks inside it, so it must be read as the rest
  // of the line and not as a single word.
  const ShipData ship{"YES", "NO ", "secret word 15c"};
  const auto lines = format_settings(s, ship);
  Settings back;
  ShipData ship_back;
  EXPECT_TRUE(parse_settings(lines, 4, back, ship_back));
  // Formatting both sides again compares all fields at once. The checks after it read some fields
  // directly, so that an error made the same way in writing and reading does not go unseen.
  EXPECT_EQ(format_settings(back, ship_back), lines);
  EXPECT_EQ(back.printer_port, "LPT2");
  EXPECT_EQ(back.baud_bps, 57600);
  EXPECT_EQ(back.universe_size, 5000);
  EXPECT_FALSE(back.sound);
  EXPECT_EQ(ship_back.password, "secret word 15c");
  // "YES" and 11 blanks fill the first 14 columns, "NO" and 12 blanks the next 14, and the
  // password starts at column 29.
  EXPECT_EQ(lines[3], "YES           NO            secret word 15c");
}

TEST(SettingsFile, HandWrittenAndDamagedFiles) {
  // A fourth line that starts with blanks keeps its password; a hand-written
  // 1200 baud stays.
  {
    Settings s;
    ShipData ship;
    // The fields are parted by single blanks here, not set in columns. "Class 3 Class 5" must
    // still split into two alerts although each holds a blank of its own.
    const std::array<std::string, 4> lines = {" 1 1 LPT1", " 1 0 Class 3 Class 5", " 4 1200 2500",
                                              "                            hunter2"};
    EXPECT_TRUE(parse_settings(lines, 4, s, ship));
    EXPECT_EQ(s.baud_bps, 1200);
    EXPECT_EQ(s.universe_size, 2500);
    EXPECT_EQ(s.port_alert_1, "Class 3");
    EXPECT_EQ(s.port_alert_2, "Class 5");
    EXPECT_EQ(ship.password, "hunter2");
    // The 28 leading blanks of the fourth line are two empty fields, so the scanner reads as three
    // blanks while the password behind them is kept.
    EXPECT_EQ(ship.planet_scanner, "   ");
  }
  // Unreadable fields keep their defaults and the damage is reported.
  {
    Settings s;
    ShipData ship;
    const std::array<std::string, 4> lines = {"x y", " 9 1 Class 1", " 3 2400 999999999", ""};
    // The second line shows that damage is judged field by field: the comm port 9 is refused and
    // stays at 2, while the handshake 1 right behind it is taken.
    EXPECT_FALSE(parse_settings(lines, 2, s, ship));
    EXPECT_TRUE(s.sound);
    EXPECT_EQ(s.comm_port, 2);
    EXPECT_EQ(s.handshake, 1);
    EXPECT_EQ(s.universe_size, 1000);
  }
}

TEST(SettingsFile, LoadReadsTheFileAndTheScanReportMarks) {
  Rig rig;
  game(rig);
  // The name is written as test.CFG although the game is TEST, so the file has to be found
  // whatever the case of its letters.
  rig.dir.write("test.CFG", " 0            1            LPT1\r\n 0 0 Class 0       Class 9\r\n 3 2400 1000\r\n\r\n");
  // Only the numbers under the busted heading may become marks. 6000 lies beyond the universe of
  // 1000 and 0 is no port, so neither is marked. The Stardock line in the section before supplies
  // the macro variable, its four-character number with the leading blanks kept.
  rig.dir.write("TEST.DAT",
                "** Some Other Section\r\n"
                "** You Found These Planets And Ports:\r\n"
                "  12   Stardock, Class 9 (Special)\r\n"
                "------------------------------------\r\n"
                "** You Have Been Busted At These Ports:\r\n"
                "---------------------------------------\r\n"
                "        12        40       900\r\n"
                "      6000         0\r\n");
  load_settings(rig.st->config_parts);
  const State& st = *rig.st;
  EXPECT_FALSE(st.settings.sound);
  EXPECT_EQ(st.settings.comm_port, 0);
  EXPECT_EQ(st.macro_var[16], "  12");
  // The table is indexed by port number itself, so a universe of 1000 needs 1001 entries, with
  // entry 0 left unmarked.
  ASSERT_EQ(st.game.busted.size(), 1001u);
  std::vector<int> set;
  // The indices of all set marks are collected, so a stray mark fails the test just as a lost one
  // does.
  for (std::size_t i = 0; i < st.game.busted.size(); ++i)
    if (st.game.busted[i]) set.push_back(static_cast<int>(i));
  EXPECT_EQ(set, (std::vector<int>{12, 40, 900}));
}

// One run of the menu: the keys pressed before Enter and what must then hold. The check is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct MenuCase {
  const char* keys;
  void (*check)(const Settings&);
};

TEST(ConfigurationMenu, ItemsStepThroughTheirValuesAndEnterWrites) {
  // Each case starts from the defaults and counts presses. Five presses of 5 go from 2400 to 57600
  // and a sixth wraps back to 2400; 222 takes the comm port from 2 past the top to 0; a single 8
  // wraps Class 9 to Class 0. In 90x the two digits switch sound and graphics off, and the x must
  // be ignored.
  const MenuCase cases[] = {
      {"55555", [](const Settings& s) { EXPECT_EQ(s.baud_bps, 57600); }},
      {"555555", [](const Settings& s) { EXPECT_EQ(s.baud_bps, 2400); }},
      {"1", [](const Settings& s) { EXPECT_EQ(s.printer_port, "LPT2"); }},
      {"222", [](const Settings& s) { EXPECT_EQ(s.comm_port, 0); }},
      {"3333", [](const Settings& s) { EXPECT_EQ(s.handshake, 0); }},
      {"44444", [](const Settings& s) { EXPECT_EQ(s.irq, 2); }},
      {"666666666", [](const Settings& s) { EXPECT_EQ(s.universe_size, 1000); }},
      {"77777", [](const Settings& s) { EXPECT_EQ(s.port_alert_1, "Class 5"); }},
      {"8", [](const Settings& s) { EXPECT_EQ(s.port_alert_2, "Class 0"); }},
      {"90x", [](const Settings& s) { EXPECT_FALSE(s.sound || s.space_graphics); }},
  };
  for (const MenuCase& c : cases) {
    Rig rig;
    game(rig);
    rig.st->game.busted.assign(1001, 0);
    rig.plat->push_text(c.keys);
    // Enter is queued behind the case's keys, so the menu finds its way out without anyone having
    // to answer it while it waits.
    rig.plat->push_key("\r");
    configuration_menu(rig.st->config_parts);
    SCOPED_TRACE(c.keys);
    c.check(rig.st->settings);
    EXPECT_TRUE(rig.dir.exists("TEST.cfg"));
    // Whatever size was chosen, the marks table must again have one entry more than the universe
    // has sectors, or looking up the highest port would run past its end.
    EXPECT_EQ(rig.st->game.busted.size(), static_cast<std::size_t>(rig.st->settings.universe_size) + 1);
  }
}

TEST(ConfigurationMenu, ABaudRateTheMenuDoesNotOfferIsLeftAlone) {
  Rig rig;
  game(rig);
  // 1200 can come from a hand-written file but is not among the rates that key 5 steps through, so
  // there is no next value to go to.
  rig.st->settings.baud_bps = 1200;
  rig.plat->push_text("5\r");
  configuration_menu(rig.st->config_parts);
  EXPECT_EQ(rig.st->settings.baud_bps, 1200);
}

TEST(ConfigurationMenu, BustedPortsOfThisRunSurviveLeavingTheMenu) {
  // The three runs cover no change of size, one step, and eight steps, which is one press short of
  // the nine that lead back to 1000. Resizing the table must carry the old marks over each time.
  for (const char* keys : {"9\r", "6\r", "66666666\r"}) {
    Rig rig;
    game(rig);
    rig.st->game.busted.assign(1001, 0);
    rig.st->game.busted[77] = 1;
    // 999 sits near the top of a table for 1000 ports, so marks lost at the end of the table are
    // noticed as well as those lost near its start.
    rig.st->game.busted[999] = 1;
    rig.plat->push_text(keys);
    configuration_menu(rig.st->config_parts);
    EXPECT_EQ(rig.st->game.busted[77], 1) << keys;
    EXPECT_EQ(rig.st->game.busted[999], 1) << keys;
  }
}

// Runs the menu, calling `look` (with the number of looks so far) each
// time it waits for a key; `look` hands in the next keys.
void run_menu(Rig& rig, const std::function<void(int)>& look) {
  int looks = 0;
  rig.st->ui.panel_shown = [] { return true; };
  rig.st->ui.idle = [&] {
    // Idle may be called many times during one wait. Looking only when the queue is empty means
    // that all keys from the last look have been taken before the next one, so the screen shows
    // their effect. The first look gets the number 0.
    if (rig.plat->pushed_keys_left() == 0) look(looks++);
  };
  configuration_menu(rig.st->config_parts);
}

// Text drawn with an opaque background shows exactly as on a blank screen.
void expect_text(const screen::Ega& e, std::string_view text, int x, int y, int fg, int bg,
                 int advance = 8) {
  Rig ref;
  // The right edge is inclusive: eight characters at x 464 with an advance of 8 end at 464 + 64 -
  // 1 = 527.
  const int x2 = x + advance * static_cast<int>(text.size()) - 1;
  // The background is laid down first, so with an advance wider than the glyphs the gaps between
  // them are compared too, and leftovers there count as a difference.
  ref.st->ega.fill_rect(x, y, x2, y + 7, bg);
  ref.st->ega.draw_text(screen::kReplace, text, x, y, fg, bg, advance);
  EXPECT_TRUE(test::same_area(e, 0, ref.st->ega, 0, x, y, x2, y + 7))
      << "\"" << text << "\" at (" << x << ", " << y << ")";
}

TEST(ConfigurationMenu, DrawsItsWindowLabelsAndValuesInPlace) {
  Rig rig;
  game(rig).st->game_name = "AB";
  State& st = *rig.st;
  st.settings.baud_bps = 57600;
  st.settings.handshake = 2;
  st.settings.sound = false;
  // The whole screen is filled with colour 5 as a marker. It shows that nothing is drawn outside
  // the window, and at the end that what lay under the window was put back.
  st.ega.fill_rect(0, 0, 639, 349, 5);
  run_menu(rig, [&](int look) {
    const screen::Ega& e = st.ega;
    if (look == 0) {
      test::expect_raised(e, 77, 0, 486, 139, "window");
      test::expect_sunken(e, 84, 6, 473, 127, "inner panel");
      test::expect_sunken(e, 104, 10, 193, 18, "title panel");
      test::expect_sunken(e, 344, 10, 193, 18, "name panel");
      EXPECT_EQ(e.pixel(76, 70), 5) << "nothing drawn left of the window";
      EXPECT_EQ(e.pixel(300, 141), 5) << "nothing drawn below the window";
      // The title, twice one pixel apart, in light blue.
      Rig ref;
      ref.st->ega.fill_rect(85, 7, 556, 39, 7);
      screen::draw_vector_text(ref.st->ui, 123, 22, "CONFIGURATION MENU", 9);
      screen::draw_vector_text(ref.st->ui, 124, 22, "CONFIGURATION MENU", 9);
      int differ = 0, blue = 0;
      for (int y = 7; y <= 39; ++y)
        for (int x = 85; x <= 556; ++x) {
          // Only colour 9 is compared. The game name stands in the same area in other colours and
          // is missing from the reference, so a comparison of whole pixels would fail.
          const bool want = ref.st->ega.pixel(x, y) == 9;
          blue += want;
          differ += want != (e.pixel(x, y) == 9);
        }
      // This keeps the next check from passing emptily: if the title drew nothing in both rigs,
      // they would not differ either.
      EXPECT_GT(blue, 100);
      EXPECT_EQ(differ, 0);
      expect_text(e, "Game Name :", 364, 16, 6, 7);
      expect_text(e, "      AB", 464, 16, 0, 7);
      const char* labels[10] = {
          ") ...Printer Port:", ") ......Comm Port:", ") ....Handshaking:", ") ............IRQ:",
          ") ......Baud Rate:", ") ..Universe Size:", ") ...Port Alert 1:", ") ...Port Alert 2:",
          ") ..........Sound:", ") .Space Graphics:"};
      const char* values[10] = {"LPT1", " 2", "CTS/RTS", " 3", "57600",
                                " 1000", "Class 0", "Class 9", "  OFF", "  ON "};
      // Items 1 to 5 fill the left column and 6 to 9 and then 0 the right one, 15 pixels apart.
      // For i = 7 the digit is 8, the row is 2, y is 43 + 30 = 73, and the right column is used.
      for (int i = 0; i < 10; ++i) {
        const int y = 43 + 15 * (i % 5);
        const bool left = i < 5;
        expect_text(e, std::string(" ") + static_cast<char>('0' + (i + 1) % 10), left ? 90 : 320, y, 0, 7);
        expect_text(e, labels[i], left ? 110 : 340, y, 8, 7);
        expect_text(e, values[i], left ? 258 : 488, y, 4, 7);
      }
      expect_text(e, "Choose a number or <ENTER> to Exit", 150, 121, 9, 7, 10);
      // Key 5 wraps the baud rate from 57600 to 2400 and key 3 moves the handshake from CTS/RTS to
      // ALL. Both new texts are shorter than the old ones, which is what the next look needs.
      rig.plat->push_text("53");
    } else {
      // No character of 57600 or of CTS/RTS is left beside the new values.
      expect_text(e, "2400    ", 258, 103, 4, 7);
      expect_text(e, "ALL     ", 258, 73, 4, 7);
      rig.plat->push_key("\r");
    }
  });
  EXPECT_EQ(st.game_name, "AB");
  EXPECT_TRUE(rig.dir.exists("AB.cfg"));
  EXPECT_EQ(test::pixels_not(st.ega, 5, 0, 0, 639, 349), 0) << "the screen under the window is back";
}

TEST(SettingsFile, ADamagedFileIsReportedOnceAndRewrittenWhole) {
  Rig rig;
  game(rig);
  State& st = *rig.st;
  // The second line breaks off at an unreadable handshake and the last two lines are absent. What
  // was readable before that, LPT2 and comm port 1, must still be taken.
  rig.dir.write("TEST.cfg", " 1 0 LPT2\r\n 1 x\r\n");
  load_settings(st.config_parts);
  EXPECT_EQ(st.settings.printer_port, "LPT2");
  EXPECT_FALSE(st.settings.space_graphics);
  EXPECT_EQ(st.settings.comm_port, 1);
  EXPECT_EQ(st.settings.universe_size, 1000);
  EXPECT_EQ(st.game.busted.size(), 1001u);
  // A second rig shows a single message and serves as the measure: if loading had reported every
  // bad field by itself, more would have been played than here.
  Rig one;
  screen::show_message(one.st->ui, "one message", true);
  EXPECT_EQ(rig.plat->played().size(), one.plat->played().size()) << "said once, with its tune";
  write_settings(st.config_parts);
  const std::string file = rig.dir.read("TEST.cfg");
  // The first line is skipped, and the rest must be complete again: comm port 1 from the file,
  // defaults in all other fields.
  EXPECT_EQ(file.substr(file.find("\r\n") + 2),
            zone(" 1 ") + zone(" 0 ") + zone("Class 0") + "Class 9\r\n" + zone(" 3 ") + zone(" 2400 ") +
                " 1000 \r\n" + std::string(28, ' ') + "\r\n");
}

// Each field bounded to what it may be: a file with one field out of
// bounds is damaged, the field keeps its default (or its readable part).
TEST(SettingsFile, FieldsOutOfBoundsAreDamage) {
  const std::array<std::string, 4> good = {" 1 1 LPT2", " 1 0 Class 3 Class 5", " 4 1200 2500",
                                           "YES           NO            hunter2"};
  const std::string pw_at = std::string(28, ' ');
  // Each case replaces one line of the good file and names the value the damaged field must end up
  // with. An alert or a printer port falls back to its default, so Class 10 gives Class 9 and not
  // Class 1, while a password keeps its first 15 characters or loses just its control characters.
  const struct {
    const char* what;
    std::size_t line;
    std::string text;
    void (*check)(const Settings&, const ShipData&);
  } cases[] = {
      {"printer port LPT3", 0, " 1 1 LPT3", [](const Settings& s, const ShipData&) { EXPECT_EQ(s.printer_port, "LPT1"); }},
      {"printer port PRN", 0, " 1 1 PRN", [](const Settings& s, const ShipData&) { EXPECT_EQ(s.printer_port, "LPT1"); }},
      {"printer port with a control character", 0, " 1 1 LPT2\x1b",
       [](const Settings& s, const ShipData&) { EXPECT_EQ(s.printer_port, "LPT1"); }},
      {"port alert Class 10", 1, " 1 0 Class 3 Class 10",
       [](const Settings& s, const ShipData&) { EXPECT_EQ(s.port_alert_2, "Class 9"); }},
      {"port alert Class A", 1, " 1 0 Class A Class 5",
       [](const Settings& s, const ShipData&) { EXPECT_EQ(s.port_alert_1, "Class 0"); }},
      {"port alert in other words", 1, " 1 0 Klass 3 Class 5",
       [](const Settings& s, const ShipData&) { EXPECT_EQ(s.port_alert_1, "Class 0"); }},
      {"password of 16 characters", 3, pw_at + "0123456789abcdef",
       [](const Settings&, const ShipData& ship) { EXPECT_EQ(ship.password, "0123456789abcde"); }},
      {"password with control characters", 3, pw_at + "pass\x1b[2Jword\x07",
       [](const Settings&, const ShipData& ship) { EXPECT_EQ(ship.password, "pass[2Jword"); }},
  };
  {
    Settings s;
    ShipData ship;
    // The unchanged file must read whole, otherwise a false result in the cases below would not
    // prove that the replaced line caused it.
    ASSERT_TRUE(parse_settings(good, 4, s, ship));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<std::string, 4> lines = good;
    lines[c.line] = c.text;
    Settings s;
    ShipData ship;
    EXPECT_FALSE(parse_settings(lines, 4, s, ship));
    c.check(s, ship);
    // What is kept is within bounds, so the file written from it reads whole.
    Settings back;
    ShipData ship_back;
    EXPECT_TRUE(parse_settings(format_settings(s, ship), 4, back, ship_back));
    EXPECT_EQ(format_settings(back, ship_back), format_settings(s, ship));
  }
}

// A settings file that is there but cannot be read: the run uses the
// defaults and says why, and neither the configuration menu nor the exit
// writes over it.
TEST(SettingsFile, AFileThatCannotBeReadIsLeftAlone) {
  const bool root = ::geteuid() == 0;
  for (const bool as_directory : {true, false}) {
    if (!as_directory && root) continue;  // a mode of 000 does not bind root
    SCOPED_TRACE(as_directory ? "a directory" : "mode 000");
    Rig rig;
    game(rig);
    State& st = *rig.st;
    const std::string path = rig.dir.path() + "/TEST.cfg";
    // The values are valid and differ from the defaults, so it would show if they were loaded
    // after all or written over.
    const std::string held = " 0 0 LPT2\r\n 0 0 Class 1 Class 2\r\n 3 2400 5000\r\n\r\n";
    if (as_directory) {
      std::filesystem::create_directory(path);
    } else {
      rig.dir.write("TEST.cfg", held);
      ::chmod(path.c_str(), 0);
    }
    std::string error;
    // The trace has to be open before the settings are loaded, as the message to be checked is
    // given during loading.
    ASSERT_TRUE(rig.plat->open_trace(rig.dir.path() + "/trace.txt", error)) << error;
    rig.plat->push_key("\r");  // would close the configuration menu, were it opened
    load_settings(st.config_parts);
    EXPECT_EQ(rig.plat->pushed_keys_left(), 1u) << "no configuration menu";
    EXPECT_EQ(format_settings(st.settings, st.ship), format_settings(Settings{}, ShipData{}));
    // The whole trace is compared, so a second message or tune would fail the test too.
    EXPECT_EQ(rig.dir.read("trace.txt"),
              "tune: " + std::string(screen::kAttentionTune) +
                  "\nmessage: Cannot read TEST.cfg: defaults used, the file is left alone\n");
    // Writing must hold back by itself. The mode 000 would not prevent another file from being
    // renamed over this one, since that needs rights on the directory only.
    write_settings(st.config_parts);
    if (as_directory) {
      EXPECT_TRUE(std::filesystem::is_directory(path));
    } else {
      ::chmod(path.c_str(), 0600);
      EXPECT_EQ(rig.dir.read("TEST.cfg"), held);
    }
  }
}

}  // namespace
}  // namespace orv::config
