// The asset listing built from scan reports: rows in sector order, each
// field from its section, counts of exactly 1 passed over.
#include "reports/asset_listing.h"

#include <gtest/gtest.h>

#include "reports/report_text.h"

namespace orv::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kHeading(reports::kAssetHeading);
// The bytes \x19 and \x18 are the down and up arrows of the DOS character set. Both rules are 46
// characters long, the width of the heading. The "=" after each escape also ends it: a hex digit
// there would be read as part of the escape.
const std::string kDown = "=\x19=====\x19====\x19======\x19=========\x19======\x19=====\x19===";
const std::string kUp = "=\x18=====\x18====\x18======\x18=========\x18======\x18=====\x18===";

// The rows of a listing, without its heading and rules.
Lines rows(const Lines& listing) {
  // Four lines are the smallest listing, the one with no rows. EXPECT_GE only records a failure
  // and goes on, so the return below it is what keeps the indexing from running past a short
  // listing. ASSERT_GE cannot stand here because the function returns a value.
  EXPECT_GE(listing.size(), 4u);
  if (listing.size() < 4) return {};
  EXPECT_EQ(listing[0], kHeading);
  EXPECT_EQ(listing[1], kDown);
  EXPECT_EQ(listing.end()[-2], kUp);
  EXPECT_EQ(listing.end()[-1], kHeading);
  // The braces choose the iterator-range constructor. For a listing of exactly four lines both
  // iterators meet and the result is empty.
  return {listing.begin() + 2, listing.end() - 2};
}

// Parentheses are needed: with braces the string would hold the two characters of code 78 and "-".
const std::string kDashes(78, '-');

// A report holding the given lines under each heading.
Lines report(const Lines& found, const Lines& planets, const Lines& fleet, const Lines& fighters, const Lines& armid,
             const Lines& limpet) {
  Lines out = {"        title", kDashes, "** You Found These Planets And Ports:", " "};
  auto add = [&out](const Lines& l) { out.insert(out.end(), l.begin(), l.end()); };
  add(found);
  add({"", kDashes, "** You Have These Planets:", " "});
  add(planets);
  add({"", kDashes, "** Fleet Location:", ""});
  add(fleet);
  // The inventory line starts with 123 in the place of a sector number, so a reader that took this
  // section for a list would add a row for sector 123.
  add({"", kDashes, "** Ship Inventory:", "", " 123 inventory lines are not read", "", kDashes,
       "** You Have These Deployed Fighters:", ""});
  add(fighters);
  add({"", kDashes, "** You Have These Deployed Armid Mines:", ""});
  add(armid);
  // No dashes stand before this heading, unlike the others, so the armid list has to end without
  // them.
  add({"", "** You Have These Deployed Limpet Mines:", ""});
  add(limpet);
  // Sector 7 stands here in every report built, yet it must not give a row of its own.
  add({"", kDashes, "** You Have Been Busted At These Ports:", "", "         7", "", ""});
  return out;
}

TEST(AssetListing, EmptyListsGiveNoRows) {
  const Lines empty = report({"   None Found"}, {"   No Personal Planets Found", "", "   No Corporate Planets Found"},
                             {"   No Ships Found"}, {"   No Fighters Found"}, {"   No Mines Found"},
                             {"   No Mines Found"});
  EXPECT_EQ(reports::asset_listing(empty, 1000), (Lines{kHeading, kDown, kUp, kHeading}));
  // A report with no lines at all gives the same bare frame as one whose lists are all empty.
  EXPECT_EQ(reports::asset_listing({}, 1000), (Lines{kHeading, kDown, kUp, kHeading}));
}

TEST(AssetListing, FieldsFromEverySection) {
  const std::string fighter_250 = "   7         250       Personal";
  const Lines cases_planets = {"    7   #1 a", "    7   #2 b"};
  Lines ten;
  for (int i = 0; i < 10; ++i) ten.push_back("    9   #" + std::to_string(i));
  // The cases cover the blanks as well as the values. A class 0 port shows "0" while a sector
  // without a port shows a blank. Planets are counted across the empty line between the personal
  // and corporate lists, so one and two make 03. Sector 7 with a count of 1 in all three deployed
  // lists gets no row, but sector 41, whose line has no count, gets a row with blank fields.
  const struct {
    const char* name;
    // These members share their names with the functions above. Inside the initialisers
    // report(...) still calls the function, and so does rows(...) in the loop.
    Lines report;
    Lines rows;
  } cases[] = {
      {"two planets of one sector", report({}, cases_planets, {}, {}, {}, {}),
       {"   7 :   : 02 :          :       :     :     :"}},
      {"ten planets", report({}, ten, {}, {}, {}, {}), {"   9 :   : 10 :          :       :     :     :"}},
      {"port, planets and fighters in one row",
       report({"   7 : Sol, Class 0 (Special)      : 2 - 3"}, {"    7   #1 a", "", "    7   #2 corp", "    7   #3 corp"}, {},
              {fighter_250}, {}, {}),
       {"   7 : 0 : 03 :          :   250 :     :     :"}},
      {"a count of exactly 1 is passed over, 11 is taken",
       report({}, {}, {}, {"   7           1       Personal", "   8          11       Corp"},
              {"   7           1", "   8          12"}, {"   7           1", "   9           3"}),
       {"   8 :   :    :          :    11 :  12 :     :", "   9 :   :    :          :       :     :   3 :"}},
      {"rows by sector whatever the report's order",
       report({" 455 : Rylos, Class 0 (Special)    : 1", "  88 : Stardock, Class 9           : 1"}, {}, {}, {}, {},
              {}),
       {"  88 : 9 :    :          :       :     :     :", " 455 : 0 :    :          :       :     :     :"}},
      {"fleet ships and short lines",
       report({"  12 : Class "}, {}, {"   1   30 Rust Bucket               Merchant Cruiser", "   2   31 Tiny"},
              {"  40           9"}, {"  41"}, {}),
       {"  12 :   :    :          :       :     :     :", "  30 :   :    : Merchant :       :     :     :",
        "  31 :   :    :          :       :     :     :", "  40 :   :    :          :     9 :     :     :",
        "  41 :   :    :          :       :     :     :"}},
      {"sectors outside the universe",
       report({"1001 : X, Class 0 (Special)        : 1"}, {" 5000   #1", "    0"}, {"   1 99999 Ship"},
              {"  -5          10"}, {"999999999      5"}, {}),
       {}},
  };
  // The universe is 1000 sectors, so 1001, 5000, 99999, 0 and -5 in the last case give no rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rows(reports::asset_listing(c.report, 1000)), c.rows);
  }
}

// The listing file beside the report; none without a report.
TEST(AssetListing, FileBesideTheReport) {
  Rig r;
  // A missing report counts as success, so the true result alone does not mean that a listing was
  // written.
  EXPECT_TRUE(reports::build_asset_listing(r.plat->dos(), "GAME", 1000));
  EXPECT_FALSE(r.dir.exists("GAME.AST"));
  // The name is in lower case while the call passes "GAME", so the report has to be found whatever
  // the case of its name.
  r.dir.write("game.dat", file_text(report({}, {"    7   #1 a"}, {}, {}, {}, {})));
  // An older listing is put in place first to show that it is replaced, not added to.
  r.dir.write("GAME.AST", "old listing");
  EXPECT_TRUE(reports::build_asset_listing(r.plat->dos(), "GAME", 1000));
  EXPECT_EQ(r.dir.read("GAME.AST"),
            file_text({kHeading, kDown, "   7 :   : 01 :          :       :     :     :", kUp, kHeading}));
}

}  // namespace
}  // namespace orv::test
