// The best ports for robbing: which ports qualify at the percentage
// boundaries, the three-to-a-line layout, and the .BST file against its
// hand-checked copy.
#include "reports/best_ports.h"

#include <gtest/gtest.h>

#include "report_rig.h"

namespace orv::test {
namespace {

using Lines = std::vector<std::string>;

// A port line with the Equipment direction in column 30 and its
// percentage in columns 37-39.
std::string port_line(int sector, bool buys_equipment, int equipment) {
  char line[64];
  // Every number has a fixed width, which puts the direction in column 30 whatever the sector. The
  // line comes to 41 characters, with a blank after the last percent sign.
  std::snprintf(line, sizeof line, "%4d   1000  50%%    1000  50%%%c 1000 %3d%% ", sector, buys_equipment ? '-' : ' ',
                equipment);
  return line;
}

TEST(BestPorts, QualifyingAtThePercentageBoundaries) {
  // A port qualifies if it does not buy equipment and stands at 85 percent or less. Below 50 it
  // also gets the star, so 49 gives "  12*" and 50 gives "  12".
  struct Case {
    bool buys;
    int percent;
    std::string entry;  // empty: does not qualify
  } cases[] = {
      {false, 85, "  12"}, {false, 50, "  12"}, {false, 49, "  12*"}, {false, 0, "  12*"},
      {false, 86, ""},     {false, 100, ""},    {true, 10, ""},       {true, 85, ""},
  };
  for (const Case& c : cases) {
    const std::string line = port_line(12, c.buys, c.percent);
    // These three checks are on the test's own line: if its columns were off, the results below
    // would prove nothing.
    ASSERT_EQ(line.size(), 41u);
    ASSERT_EQ(line[29], c.buys ? '-' : ' ');
    ASSERT_EQ(screen::parse_int(line.substr(36, 3)), c.percent);
    // The empty string has to follow the port, because the last line of the file is passed over.
    const Lines got = reports::robbing_ports(Lines{"prompt", line, ""});
    EXPECT_EQ(got, c.entry.empty() ? Lines{} : Lines{c.entry}) << c.buys << " " << c.percent;
  }
}

TEST(BestPorts, LinesBeforeTheFirstPortAndTheReadersLastArePassedOver) {
  // Sector 5 is the first port. Sector 6 would qualify too but is the last line, so it is left
  // out.
  const Lines file = {"Commerce report", "   0 nothing", port_line(5, false, 10), "", "text", port_line(6, false, 10)};
  EXPECT_EQ(reports::robbing_ports(file), (Lines{"   5*"}));
  EXPECT_EQ(reports::robbing_ports(Lines{"no ports here", ""}), Lines{});
}

TEST(BestPorts, ThreeToALineEachInNineColumns) {
  EXPECT_EQ(reports::best_ports_lines("01-02-2028", Lines{}),
            (Lines{"01-02-2028", "Best Ports For Robbing Credits    (* denotes a first choice)", " ",
                   "   No ports qualified."}));
  // Each line is seven blanks and then entries padded to nine columns: three entries make 7 + 27 =
  // 34 characters, and the fourth alone makes 16. The entries begin at index 3, after the three
  // heading lines.
  const Lines lines = reports::best_ports_lines("d", Lines{"   1", "  22*", " 333", "4444*"});
  EXPECT_EQ(lines[3], "          1       22*     333     ");
  EXPECT_EQ(lines[4], "       4444*    ");
}

TEST(BestPorts, ListHoldsFiveHundred) {
  Lines file;
  for (int s = 1; s <= 600; ++s) file.push_back(port_line(s, false, 10));
  // With this closing line all 600 ports can be read, so the capacity alone cuts the list. It
  // keeps the first 500 in file order.
  file.emplace_back();
  const Lines got = reports::robbing_ports(file);
  ASSERT_EQ(got.size(), reports::kBestPortsCapacity);
  EXPECT_EQ(got.back(), " 500*");
}

TEST(BestPorts, FileAsTheHandCheckedCopy) {
  ReportRig r;
  r.copy("robbing.prt", "GAME.PRT");
  const std::int64_t before_ms = r.rig.plat->now_ms();
  reports::best_ports(r.parts());
  EXPECT_EQ(r.rig.dir.read("GAME.BST"), with_date(fixture_bytes("robbing.bst"), r.rig.plat->date_text()));
  // The report takes at least four seconds by the platform's clock before it returns.
  EXPECT_GE(r.rig.plat->now_ms() - before_ms, 4000);
}

TEST(BestPorts, NoPortFileWritesTheHeadingAndNoPorts) {
  ReportRig r;
  reports::best_ports(r.parts());
  EXPECT_EQ(r.rig.dir.read("GAME.BST"),
            file_text({r.rig.plat->date_text(), "Best Ports For Robbing Credits    (* denotes a first choice)", " ",
                       "   No ports qualified."}));
}

}  // namespace
}  // namespace orv::test
