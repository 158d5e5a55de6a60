// The macro table from the directory's ".MAC" files and OVMACROS.FIL, the
// Alt keys that play them, and the list file as the macro menu writes it,
// checked against the file's bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_link.h"
#include "macros/macro_files.h"
#include "macros/macro_runner.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using macros::MacroTable;

// A program over a game that prints nothing, typing Escape when a macro
// would wait for ever.
struct AltRig {
  AltRig() : rig(std::make_unique<GameLink>(far)) { far.keyboard = rig.plat.get(); }
  void load() { macros::load_macro_table(rig.plat->dos(), rig.st->macro_table); }
  void alt(int scan_code) { rig.st->alt_key_macro(platform::extended_key(scan_code)); }
  MacroTable& table() { return rig.st->macro_table; }
  GameLink::Far far;
  Rig rig;
};

constexpr int kAltB = 48, kAltH = 35, kAltW = 17, kAltF = 33;

// The names the directory search gives for "*.mac", in its order.
std::vector<std::string> directory_order(const ScratchDir& dir) {
  platform::Dos dos(dir.path());
  std::vector<std::string> names;
  for (std::string n = dos.find_file("*.mac"); !n.empty(); n = dos.find_file({})) names.push_back(n);
  return names;
}

TEST(MacroFiles, MacroFilesPlayTheirFirstTenLinesJoined) {
  AltRig r;
  std::string twelve;
  for (int k = 1; k <= 12; ++k) twelve += "{send " + std::to_string(k) + "}{}\r\n";
  r.rig.dir.write("TWELVE.MAC", twelve);
  r.load();
  ASSERT_EQ(r.table().slot(1), "TWELVE.MAC");
  r.alt(120);
  EXPECT_EQ(r.far.sent, "12345678910");
}

TEST(MacroFiles, EightFilesAreBoundInDirectoryOrderAndANinthIsNot) {
  AltRig r;
  for (int k = 1; k <= 9; ++k) r.rig.dir.write("m" + std::to_string(k) + ".mac", "{send <" + std::to_string(k) + ">}{}");
  r.load();
  const std::vector<std::string> order = directory_order(r.rig.dir);
  ASSERT_EQ(order.size(), 9u);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(r.table().slot(n), order[static_cast<std::size_t>(n - 1)]);
  for (int n = 9; n <= 16; ++n) EXPECT_EQ(r.table().slot(n), "");
  // Alt-8 plays the eighth file found.
  r.alt(127);
  const std::string eighth = order[7];
  EXPECT_EQ(r.far.sent, "<" + eighth.substr(1, 1) + ">");
}

TEST(MacroFiles, AltKeysDoNothingWithoutAMacroOrACarrier) {
  {
    // An empty slot: nothing sent, nothing run.
    AltRig r;
    r.load();
    for (int scan : {120, 127, kAltB, kAltW, kAltF}) r.alt(scan);
    EXPECT_EQ(r.far.sent, "");
  }
  {
    AltRig r;
    r.rig.dir.write("OVMACROS.FIL", "{%1 = ran}\r\n");
    r.load();
    r.far.carrier = false;
    r.alt(kAltB);
    EXPECT_EQ(r.rig.st->macro_var.get(1), "");
    r.far.carrier = true;
    r.alt(kAltB);
    EXPECT_EQ(r.rig.st->macro_var.get(1), "ran");
  }
  {
    // A macro file gone since the table was made: said so, nothing sent.
    AltRig r;
    r.rig.dir.write("GONE.MAC", "{send x}{}");
    r.load();
    std::filesystem::remove(r.rig.dir.path() + "/GONE.MAC");
    std::string error;
    ASSERT_TRUE(r.rig.plat->open_trace(r.rig.dir.path() + "/trace.txt", error));
    r.alt(120);
    EXPECT_EQ(r.far.sent, "");
    EXPECT_NE(r.rig.dir.read("trace.txt").find("message: Unable to open macro file GONE.MAC"), std::string::npos);
  }
}

TEST(MacroFiles, TheListFileFillsSlotsNineToSixteenAndTheirDescriptions) {
  const std::string eighty(80, 'x');
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::pair<int, std::string>> slots;         // the slots not empty
    std::vector<std::pair<int, std::string>> descriptions;  // the descriptions not empty
  } cases[] = {
      {"description and macro", "'Trade loop\r\n{send ;}{p) :}\r\n", {{9, "{send ;}{p) :}"}}, {{9, "Trade loop"}}},
      {"two descriptions in a row", "'first\r\n'second\r\n{send a}{}\r\n{send b}{}\r\n",
       {{9, "{send a}{}"}, {10, "{send b}{}"}}, {{9, "second"}}},
      {"80 characters loaded as 72", eighty + "\r\n'" + eighty + "\r\n" + eighty, {{9, std::string(72, 'x')},
       {10, std::string(72, 'x')}}, {{10, std::string(72, 'x')}}},
      {"an empty line is a macro too", "\r\n{send w}{}\r\n", {{10, "{send w}{}"}}, {}},
      {"no line end at all", "{send a}{p) :}", {{9, "{send a}{p) :}"}}, {}},
      {"nine macro lines: the ninth and what follows are not read",
       "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n'late\r\n9\r\n",
       {{9, "1"}, {10, "2"}, {11, "3"}, {12, "4"}, {13, "5"}, {14, "6"}, {15, "7"}, {16, "8"}}, {}},
      {"empty file", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.dir.write("OVMACROS.FIL", c.file);
    MacroTable t;
    macros::load_macro_table(rig.plat->dos(), t);
    MacroTable want;
    for (const auto& [n, text] : c.slots) want.slot(n) = text;
    for (const auto& [n, text] : c.descriptions) want.description(n) = text;
    EXPECT_EQ(t.slots, want.slots);
    EXPECT_EQ(t.descriptions, want.descriptions);
  }
}

TEST(MacroFiles, DescriptionsOutliveAReloadAndTheFileIsWrittenInItsLayout) {
  Rig rig;
  rig.dir.write("ovmacros.fil", "'Trade loop\r\n{send ;}{p) :}\r\n");
  MacroTable t;
  t.description(16) = "kept from before";
  t.slot(12) = "stale";
  macros::load_macro_table(rig.plat->dos(), t);
  EXPECT_EQ(t.slot(12), "");
  EXPECT_EQ(t.description(16), "kept from before");
  t.slot(10) = std::string(73, 'h');  // typed in the menu: one more than a load keeps
  ASSERT_TRUE(macros::write_macro_list(rig.plat->dos(), t));
  // Found whatever the case of its name, and replaced in place.
  EXPECT_FALSE(rig.dir.exists("OVMACROS.FIL"));
  EXPECT_EQ(rig.dir.read("ovmacros.fil"), "'Trade loop\r\n{send ;}{p) :}\r\n" + std::string(73, 'h') +
                                              "\r\n\r\n\r\n\r\n\r\n\r\n'kept from before\r\n\r\n");
  macros::load_macro_table(rig.plat->dos(), t);
  EXPECT_EQ(t.slot(10), std::string(72, 'h'));
}

TEST(MacroFiles, DamagedFilesLoadWhatTheyCanAndNeverCrash) {
  std::string noise;
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 37 + 11) % 256);
  const std::string files[] = {
      noise,
      std::string(100000, '{'),  // one very long line, no line end
      std::string("\0\0\0\r\n'\0\r\n\x1a", 8),
  };
  for (const std::string& f : files) {
    AltRig r;
    r.rig.dir.write("OVMACROS.FIL", f);
    r.rig.dir.write("NOISE.MAC", f);
    r.load();
    for (int n = 9; n <= 16; ++n) EXPECT_LE(r.table().slot(n).size(), macros::kListTextLimit);
    for (int n = 9; n <= 16; ++n) EXPECT_LE(r.table().description(n).size(), macros::kListTextLimit);
    // Played against a game that prints nothing: ends (by Escape at worst).
    r.alt(120);
    r.alt(kAltB);
    r.alt(kAltH);
  }
}

}  // namespace
}  // namespace orv::test
