// The platform layer's own rules: tunes, script key names, the DOS-style
// file names and safe replacement, and the headless clock.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "platform/music.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "testlib/test_platform.h"

namespace orv::platform {
namespace {

using test::ScratchDir;

std::vector<int> sounding(const std::vector<Note>& notes) {
  std::vector<int> f;
  for (const Note& n : notes)
    if (n.frequency_hz > 0) f.push_back(n.frequency_hz);
  return f;
}

TEST(Music, NotesLengthsAndTheStateKeptFromTuneToTune) {
  MusicPlayer m;
  bool bg = true;
  // Octave 3 starts at middle C; the default octave is 4.
  EXPECT_EQ(sounding(m.render("o3 c a", bg)), (std::vector<int>{262, 440}));
  EXPECT_FALSE(bg);
  MusicPlayer attention;
  const std::vector<Note> tune = attention.render("l16 b g", bg);
  EXPECT_EQ(sounding(tune), (std::vector<int>{988, 784}));
  // A sixteenth at tempo 120 lasts 125 ms, 7/8 of it sounding.
  ASSERT_EQ(tune.size(), 4u);
  EXPECT_DOUBLE_EQ(tune[0].duration_ms, 125.0 * 7 / 8);
  EXPECT_DOUBLE_EQ(tune[0].duration_ms + tune[1].duration_ms, 125.0);
  // The length set by the first tune is still in force for the next one.
  const std::vector<Note> next = attention.render("c", bg);
  EXPECT_DOUBLE_EQ(next[0].duration_ms + next[1].duration_ms, 125.0);
  EXPECT_EQ(attention.length(), 16);
}

TEST(Music, SharpsFlatsDotsOctaveStepsStylesAndBackground) {
  MusicPlayer m;
  bool bg = false;
  EXPECT_EQ(sounding(m.render("O3 C# D- E+ < A > > a", bg)), (std::vector<int>{277, 277, 349, 220, 880}));
  EXPECT_EQ(m.octave(), 4);
  const std::vector<Note> dotted = m.render("ml t60 l4 c.", bg);
  ASSERT_EQ(dotted.size(), 1u);  // legato: no silent tail
  EXPECT_DOUBLE_EQ(dotted[0].duration_ms, 1500.0);
  EXPECT_EQ(m.tempo(), 60);
  m.render("mb l32 o0 ccc", bg);
  EXPECT_TRUE(bg);
  m.render("p4", bg);
  EXPECT_TRUE(bg);  // background play stays until MF
  m.render("mf", bg);
  EXPECT_FALSE(bg);
  // Out-of-range numbers leave the state alone; unknown letters are skipped.
  m.render("o9 l99 t5 x", bg);
  EXPECT_EQ(m.octave(), 0);
  EXPECT_EQ(m.length(), 32);
  EXPECT_EQ(m.tempo(), 60);
}

TEST(ScriptKeys, NamesGiveTheKeysTheProgramReads) {
  const struct {
    const char* name;
    std::string key;
  } cases[] = {
      {"a", "a"},
      {"Enter", "\r"},
      {"Esc", "\x1b"},
      {"Backspace", "\b"},
      {"Tab", "\t"},
      {"Space", " "},
      {"Ctrl-A", "\x01"},
      {"Ctrl-Z", "\x1a"},
      {"F1", std::string("\0;", 2)},
      {"F10", std::string("\0D", 2)},
      {"F11", std::string("\0\x85", 2)},
      {"F12", std::string("\0\x86", 2)},
      {"Up", std::string("\0H", 2)},
      {"PgDn", std::string("\0Q", 2)},
      {"Del", std::string("\0S", 2)},
      {"Alt-Q", std::string("\0\x10", 2)},
      {"Alt-M", std::string("\0\x32", 2)},
      {"Alt-1", std::string("\0\x78", 2)},
      {"Alt-0", std::string("\0\x81", 2)},
  };
  for (const auto& c : cases) {
    const auto k = key_from_name(c.name);
    ASSERT_TRUE(k.has_value()) << c.name;
    EXPECT_EQ(*k, c.key) << c.name;
  }
  EXPECT_FALSE(key_from_name("Hyper-X").has_value());
  EXPECT_FALSE(key_from_name("F13").has_value());
}

TEST(Dos, NamesMatchWithoutRegardToCase) {
  ScratchDir d;
  d.write("GAME.ONE", "warps");
  Dos dos(d.path());
  EXPECT_TRUE(dos.exists("game.one"));
  EXPECT_TRUE(dos.exists("Game.One"));
  EXPECT_EQ(dos.file_size("game.ONE"), 5);
  // Creating a name that exists under another case replaces that file.
  {
    auto f = dos.create("game.one");
    ASSERT_TRUE(f);
    f->write("new");
  }
  EXPECT_FALSE(d.exists("game.one") && d.exists("GAME.ONE"));
  EXPECT_EQ(dos.file_size("GAME.ONE"), 3);
  EXPECT_TRUE(dos.remove("GaMe.OnE"));
  EXPECT_FALSE(dos.exists("game.one"));
}

TEST(Dos, WildcardsSeeNormalFilesOnly) {
  ScratchDir d;
  d.write("A.LOG", "");
  d.write("B.LOG", "");
  d.write(".hidden.log", "");
  d.write("C.TXT", "");
  ::mkdir((d.path() + "/D.LOG").c_str(), 0755);
  Dos dos(d.path());
  std::vector<std::string> found;
  for (std::string n = dos.find_file("*.log"); !n.empty(); n = dos.find_file(""))
    found.push_back(n);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"A.LOG", "B.LOG"}));
  EXPECT_TRUE(dos.exists("?.TXT"));
  EXPECT_FALSE(dos.exists("D.LOG"));
  EXPECT_TRUE(Dos::wildcard_match("*.*", "NODOT"));
  EXPECT_FALSE(Dos::wildcard_match("A?C", "AC"));
}

TEST(Dos, NamesCannotReachOutsideTheGameDirectory) {
  ScratchDir d;
  Dos dos(d.path());
  {
    auto f = dos.create("../escaped.txt");
    if (f) f->write("x");
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(d.path()).parent_path() / "escaped.txt"));
}

TEST(Dos, ReplaceLeavesTheOldFileWholeUntilCommitted) {
  ScratchDir d;
  d.write("GAME.PRT", "old contents\r\n");
  Dos dos(d.path());
  {
    auto f = dos.replace("game.prt");
    ASSERT_TRUE(f);
    f->write_line("new");
    EXPECT_EQ(d.read("GAME.PRT"), "old contents\r\n");
    // Dropped without commit: the old file stays and no scratch file remains.
  }
  EXPECT_EQ(d.read("GAME.PRT"), "old contents\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), {}), 1);
  {
    auto f = dos.replace("game.prt", true);
    f->write_line("new");
    EXPECT_TRUE(f->commit());
  }
  EXPECT_EQ(d.read("GAME.PRT"), "new\r\n");
  struct stat sb {};
  ASSERT_EQ(::stat((d.path() + "/GAME.PRT").c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), {}), 1);
}

// The user's umask for the length of a test.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t old_;
};

mode_t mode_of(const std::string& path) {
  struct stat sb {};
  if (::lstat(path.c_str(), &sb) != 0) return 07777;
  return sb.st_mode;
}

bool replace_with(const Dos& dos, const std::string& name, bool private_file = false) {
  auto f = dos.replace(name, private_file);
  if (!f) return false;
  f->write_line("new");
  return f->commit();
}

TEST(Dos, ReplacedFilesTakeTheModeTheyShould) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
    const Umask umask(mask);
    const mode_t fresh = 0666 & ~mask;
    ScratchDir d;
    ScratchDir elsewhere;
    Dos dos(d.path());
    // A new file: the umask's mode.
    ASSERT_TRUE(replace_with(dos, "NEW.PRT"));
    EXPECT_EQ(mode_of(d.path() + "/NEW.PRT") & 0777, fresh);
    // A regular file keeps its own mode.
    d.write("OWN.PRT", "old\r\n");
    ::chmod((d.path() + "/OWN.PRT").c_str(), 0604);
    ASSERT_TRUE(replace_with(dos, "own.prt"));
    EXPECT_EQ(mode_of(d.path() + "/OWN.PRT") & 0777, 0604u);
    // A link is replaced by a plain file of the umask's mode; what it
    // pointed at is neither written nor given away.
    elsewhere.write("target", "theirs\r\n");
    ::chmod((elsewhere.path() + "/target").c_str(), 0751);
    std::filesystem::create_symlink(elsewhere.path() + "/target", d.path() + "/LINK.PRT");
    ASSERT_TRUE(replace_with(dos, "LINK.PRT"));
    EXPECT_TRUE(S_ISREG(mode_of(d.path() + "/LINK.PRT")));
    EXPECT_EQ(mode_of(d.path() + "/LINK.PRT") & 0777, fresh);
    EXPECT_EQ(d.read("LINK.PRT"), "new\r\n");
    EXPECT_EQ(elsewhere.read("target"), "theirs\r\n");
    EXPECT_EQ(mode_of(elsewhere.path() + "/target") & 0777, 0751u);
    // A private file (the settings) is the owner's alone, whatever it was.
    d.write("GAME.cfg", "old\r\n");
    ::chmod((d.path() + "/GAME.cfg").c_str(), 0644);
    ASSERT_TRUE(replace_with(dos, "GAME.cfg", true));
    EXPECT_EQ(mode_of(d.path() + "/GAME.cfg") & 0777, 0600u);
  }
}

TEST(Headless, TimedWaitsAndTonesPassOnTheVirtualClock) {
  test::Rig rig;
  Platform& p = *rig.plat;
  const auto t0 = p.now_ms();
  p.pause_ms(60000, false);
  p.play("t120 l1 c");  // two seconds
  p.tone(440, 18.2);    // one second
  EXPECT_GE(p.now_ms() - t0, 63000);
  ASSERT_EQ(p.played().size(), 3u);
  EXPECT_EQ(p.played().back().frequency_hz, 440);
  EXPECT_NEAR(p.played().back().duration_ms, 1000.0, 0.01);
  p.clear_played();
  p.beep();
  EXPECT_EQ(p.played().front().frequency_hz, 800);
  // A waiting key ends a wait that keys may shorten, and stays unread.
  p.push_key("k");
  const auto t1 = p.now_ms();
  p.pause_ms(2000, true);
  EXPECT_LT(p.now_ms() - t1, 2000);
  EXPECT_EQ(p.read_key(), "k");
}

}  // namespace
}  // namespace orv::platform
