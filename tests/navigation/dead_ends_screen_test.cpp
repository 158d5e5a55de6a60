// "Find/Save Dead Ends" as the data menu runs it: the file, the messages and
// their four seconds on the program's (virtual) clock.
#include "navigation/dead_ends_screen.h"

#include <gtest/gtest.h>

#include "navigation/dead_ends.h"
#include "screen_rig.h"

namespace orv::test {
namespace {

TEST(DeadEndsScreen, WritesTheFileAndKeepsTheMessagesFourSeconds) {
  NavRig r;
  // 20 > 30 > 40 (a junction of three warps): one dead end of length 2.
  r.st().universe = make_universe(1000, {{20, {30}, "P3"}, {30, {20, 40}}, {40, {30, 50, 60}}});
  const std::int64_t start_ms = r.rig.plat->now_ms();
  navigation::save_dead_ends(r.parts());
  EXPECT_GE(r.rig.plat->now_ms() - start_ms, navigation::kDeadEndsMinimumMs);
  const navigation::DeadEndReport want = navigation::find_dead_ends(r.st().universe, r.rig.plat->date_text());
  std::string file;
  for (const std::string& line : want.file_lines) file += line + "\r\n";
  EXPECT_EQ(r.rig.dir.read("GAME.END"), file);
  EXPECT_NE(file.find("    2-(3)   20"), std::string::npos);
  EXPECT_EQ(r.messages(), (std::vector<std::string>{"Please wait while data is processed!", "Use F1 to view .END file."}));
}

TEST(DeadEndsScreen, NoDeadEndLeavesAnOlderFileAndStillWaits) {
  NavRig r;
  r.st().universe = make_universe(1000, {{1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}});
  r.rig.dir.write("GAME.END", "older\r\n");
  const std::int64_t start_ms = r.rig.plat->now_ms();
  navigation::save_dead_ends(r.parts());
  EXPECT_TRUE(r.has_message("No Data Found!"));
  EXPECT_EQ(r.rig.dir.read("GAME.END"), "older\r\n");
  // The message's own two seconds count towards the four.
  EXPECT_GE(r.rig.plat->now_ms() - start_ms, navigation::kDeadEndsMinimumMs);
  EXPECT_LT(r.rig.plat->now_ms() - start_ms, navigation::kDeadEndsMinimumMs + 1000);
}

}  // namespace
}  // namespace orv::test
