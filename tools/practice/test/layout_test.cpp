// Column layouts of the interrogation answers, which the player's program
// stores and reads back by column.
#include <gtest/gtest.h>

#include <set>

#include "script_client.h"
#include "texts.h"
#include "universe.h"

namespace orv::practice {
namespace {

using test::cols;
using test::int_value;

TEST(InterrogationLayout, SectorLinesHoldFourColumnWarpFields) {
  const Universe u = generate_universe(11, 5000);
  int lines = 0;
  // Steps of 7 from 1 to 4999 visit 715 of the 5000 sectors, hence the bound of 700 below.
  for (int s = 1; s <= u.size; s += 7) {
    const std::string line = sector_listing_line(u, s);
    const auto& warps = u.at(s).warps;
    // Four columns of sector, then a blank and four columns per warp: three warps make 19
    // characters. The check is fatal because the loop below indexes the line by these positions.
    ASSERT_EQ(line.size(), 4 + 5 * warps.size()) << line;
    EXPECT_EQ(int_value(cols(line, 1, 4)), s) << line;
    EXPECT_EQ(cols(line, 1, 4), rjust(s, 4));
    // Warp field k stands in columns 5k+2 to 5k+5 of the line (after the
    // sector and its blank), each preceded by one blank.
    for (std::size_t k = 0; k < warps.size(); ++k) {
      // line[] counts from 0 and cols() from 1: for k = 1 the blank is line[9], column 10, and the
      // number fills columns 11 to 14.
      EXPECT_EQ(line[5 * k + 4], ' ') << line;
      EXPECT_EQ(cols(line, 5 * k + 6, 5 * k + 9), rjust(warps[k], 4)) << line;
    }
    ++lines;
  }
  EXPECT_GT(lines, 700);
}

TEST(InterrogationLayout, PortLinesShowTheClassInColumnsSixEighteenAndThirty) {
  // What each class does with Fuel Ore, Organics and Equipment; "-" where
  // the port buys.
  const struct {
    int port_class;
    const char* marks;
  } cases[] = {{1, "-- "}, {2, "- -"}, {3, " --"}, {4, "  -"}, {5, " - "}, {6, "-  "}, {7, "   "}, {8, "---"}};
  for (const auto& c : cases) {
    Port p;
    p.port_class = c.port_class;
    p.maximum = {3000, 2000, 1500};
    p.quantity = {2990, 40, 750};
    const std::string line = port_report_line(p, 42);
    SCOPED_TRACE(line);
    ASSERT_EQ(line.size(), 41u);
    EXPECT_EQ(cols(line, 1, 5), "  42 ");
    // Indexes 5, 17 and 29 are columns 6, 18 and 30. The empty string in front makes + join
    // characters instead of adding their codes.
    EXPECT_EQ(std::string() + line[5] + line[17] + line[29], c.marks);
    // Quantities in five columns, percentages in three followed by "%".
    EXPECT_EQ(cols(line, 7, 11), " 2990");
    // 2990 of 3000 is 99.67 %, shown rounded down.
    EXPECT_EQ(cols(line, 13, 16), " 99%");
    EXPECT_EQ(cols(line, 19, 23), "   40");
    EXPECT_EQ(cols(line, 25, 28), "  2%");
    EXPECT_EQ(cols(line, 31, 35), "  750");
    EXPECT_EQ(cols(line, 37, 40), " 50%");
  }
}

TEST(InterrogationLayout, FullPercentagesAndEmptyPortsKeepTheirColumns) {
  Port p;
  p.port_class = 5;
  p.maximum = {32000, 1, 900};
  p.quantity = {32000, 0, 900};
  const std::string line = port_report_line(p, 4999);
  // 32000 and 100% fill their fields completely and a stock of 0 still shows 0%, so no later
  // column shifts.
  EXPECT_EQ(line, "4999  32000 100% -    0   0%    900 100% ");
}

TEST(CoursePlot, UnknownSectorsInParenthesesAndLongCoursesBrokenAfterAnArrow) {
  auto known_except = [](std::set<int> unknown) {
    // Captures the set by copy, as the returned predicate outlives the parameter.
    return [unknown](int s) { return unknown.count(s) == 0; };
  };
  EXPECT_EQ(path_lines({1, 23, 456, 789}, known_except({456})),
            std::vector<std::string>{"1 > 23 > (456) > 789"});
  EXPECT_EQ(path_lines({5}, known_except({})), std::vector<std::string>{"5"});

  std::vector<int> path;
  // Runs from 1000 to 4973. With two sectors in parentheses the course takes 211 characters, so it
  // cannot fit in one line of 79.
  for (int i = 0; i < 30; ++i) path.push_back(1000 + 137 * i);
  const auto lines = path_lines(path, known_except({1137, 4836}));
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 79u);
    if (i + 1 < lines.size()) {
      EXPECT_EQ(lines[i].substr(lines[i].size() - 2), " >") << lines[i];
    }
    // A break takes the place of the blank after an arrow, so one blank restores the " > " that
    // the loop below splits at.
    joined += (i ? " " : "") + lines[i];
  }
  // Joined with one blank, the lines read as one course again.
  std::vector<int> back;
  std::size_t pos = 0;
  while (pos < joined.size()) {
    std::size_t end = joined.find(" > ", pos);
    std::string item = joined.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // std::stoi would throw on "(1137)", so the parentheses come off first.
    if (item.front() == '(') item = item.substr(1, item.size() - 2);
    back.push_back(std::stoi(item));
    pos = end == std::string::npos ? joined.size() : end + 3;
  }
  EXPECT_EQ(back, path);
  EXPECT_NE(joined.find("(1137)"), std::string::npos);
  EXPECT_NE(joined.find("(4836)"), std::string::npos);
}

TEST(Numbers, ThousandsSeparators) {
  const struct {
    long long v;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-45000, "-45,000"}};
  for (const auto& c : cases) EXPECT_EQ(commas(c.v), c.text);
}

TEST(Colours, MarkupBecomesAnsiAndStripsBackToTheText) {
  // A backquote and a letter select a colour, here bright for the capitals and normal for c; a
  // doubled backquote stands for itself.
  EXPECT_EQ(paint("`GSector  `Y: `c1"), "\x1b[1;32mSector  \x1b[1;33m: \x1b[0;36m1");
  EXPECT_EQ(paint("a``b`0"), "a`b\x1b[0m");
  EXPECT_EQ(strip_ansi(paint("`mCommand `y[`YTL=`y00:00:00`y]")), "Command [TL=00:00:00]");
}

}  // namespace
}  // namespace orv::practice
