// The log scanner: logs of a few lines with one block of each kind, and one
// complete log with a previous report, checked byte for byte.
#include "reports/log_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "database/database.h"
#include "reports/report_text.h"
#include "app/state.h"

namespace orv::test {
namespace {

using Lines = std::vector<std::string>;

// A line with each text starting at its column (from 1), blanks between.
std::string at(std::initializer_list<std::pair<std::size_t, std::string_view>> parts) {
  std::string s;
  for (const auto& [column, text] : parts) {
    s.resize(std::max(s.size(), column - 1), ' ');
    s.replace(column - 1, text.size(), text);
  }
  return s;
}

std::string entry(std::string_view text) {
  std::string e(text);
  e.resize(reports::kFoundEntryLength, ' ');
  return e;
}

struct Scan {
  Lines report;
  std::vector<int> busted;
};

Scan scan(const Lines& log, const Lines& previous = {}, int universe = 1000, std::set<int> flags = {}) {
  Scan s;
  s.busted.assign(static_cast<std::size_t>(universe) + 1, 0);
  for (int f : flags) s.busted[static_cast<std::size_t>(f)] = 1;
  s.report = reports::scan_log(log, previous, universe, s.busted);
  return s;
}

std::set<int> flags(const std::vector<int>& busted) {
  std::set<int> out;
  for (std::size_t s = 0; s < busted.size(); ++s)
    if (busted[s] != 0) out.insert(static_cast<int>(s));
  return out;
}

// The found list's lines: its entries, or its "None Found" line.
Lines found(const Lines& report) {
  Lines out = section(report, "** You Found These Planets And Ports:");
  const auto none = std::find(out.begin(), out.end(), " ");
  out.erase(none, out.end());
  return out;
}

const std::string kDashes(78, '-');

// What a log without any recognised block gives.
Lines empty_report() {
  return {"        ", " ", kDashes, " ", "     Planets in the game: Not Found",
          "    Fighters in the game: Not Found", "       Mines in the game: Not Found",
          "  Credits on hand to rob: Not Found", " ", kDashes, "** You Found These Planets And Ports:", " ",
          "   None Found", " ", kDashes, "** You Have These Planets:", " ", "   No Personal Planets Found", "",
          "   No Corporate Planets Found", "", kDashes, "** Fleet Location:", "", "   No Ships Found", "", kDashes,
          "** Ship Inventory:", "", "   Ship Inventory Not Found", "", kDashes,
          "** You Have These Deployed Fighters:", "", "   No Fighters Found", "", kDashes,
          "** You Have These Deployed Armid Mines:", "", "   No Mines Found", "",
          "** You Have These Deployed Limpet Mines:", "", "   No Mines Found", "", kDashes, "", ""};
}

TEST(LogScanner, NothingRecognisedGivesTheEmptyReport) {
  EXPECT_EQ(scan({"Command [TL=00:00:00]:[1] (?=Help)? :", "", "garbage"}).report, empty_report());
  EXPECT_EQ(scan({}).report, empty_report());
  // Flags already set (by the recogniser, or from the previous report) add
  // the busted section before the two closing lines.
  Lines with_busted = empty_report();
  with_busted.insert(with_busted.end() - 2, {"** You Have Been Busted At These Ports:", "", "         7        12"});
  EXPECT_EQ(scan({"nothing"}, {"** You Have Been Busted At These Ports:", "", "        12"}, 1000, {7}).report,
            with_busted);
}

// One log with every kind of block, merged with a previous report: the
// report and the asset listing byte for byte, and what the data load then
// reads back from the report.
TEST(LogScanner, CompleteLogMergedWithThePreviousReport) {
  Rig r;
  r.dir.write("GAME.LOG", fixture_bytes("complete.log"));
  r.dir.write("GAME.DAT", fixture_bytes("previous.dat"));
  std::vector<int> busted(1001, 0);
  busted[7] = 1;  // set while playing
  ASSERT_TRUE(reports::scan_log_file(r.plat->dos(), "GAME", "GAME.LOG", 1000, busted));
  EXPECT_EQ(r.dir.read("GAME.DAT"), fixture_bytes("complete.dat"));
  EXPECT_EQ(r.dir.read("GAME.AST"), fixture_bytes("complete.ast"));
  EXPECT_EQ(flags(busted), (std::set<int>{7, 12, 40, 455}));

  State& st = *r.st;
  st.game.busted.assign(1001, 0);
  database::read_scan_report_marks(st.database_parts, "GAME");
  EXPECT_EQ(flags(st.game.busted), (std::set<int>{7, 12, 40, 455}));
  EXPECT_EQ(st.macro_var[16], "  88");
  EXPECT_EQ(st.universe.class0_sectors, (std::array<int, 3>{1, 455, 0}));

  // Scanning the same log again over its own report changes nothing.
  ASSERT_TRUE(reports::scan_log_file(r.plat->dos(), "GAME", "GAME.LOG", 1000, busted));
  EXPECT_EQ(r.dir.read("GAME.DAT"), fixture_bytes("complete.dat"));
}

// However the log's lines end, the scan reads the same lines.
TEST(LogScanner, LineEndsOfAnyKind) {
  const std::string crlf = fixture_bytes("complete.log");
  auto replaced = [&](std::string_view by) {
    std::string out;
    for (std::size_t i = 0; i < crlf.size(); ++i) {
      if (crlf.compare(i, 2, "\r\n") == 0) {
        out += by;
        ++i;
      } else {
        out += crlf[i];
      }
    }
    return out;
  };
  const struct {
    const char* name;
    std::string log;
  } cases[] = {
      {"CR LF", crlf},
      {"LF only", replaced("\n")},
      {"CR only", replaced("\r")},
      {"no line end at the end", crlf.substr(0, crlf.size() - 2)},
      {"end-of-file mark", crlf + "\x1a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.dir.write("GAME.LOG", c.log);
    r.dir.write("GAME.DAT", fixture_bytes("previous.dat"));
    std::vector<int> busted(1001, 0);
    busted[7] = 1;
    ASSERT_TRUE(reports::scan_log_file(r.plat->dos(), "GAME", "game.log", 1000, busted));
    EXPECT_EQ(r.dir.read("GAME.DAT"), fixture_bytes("complete.dat"));
  }
}

// The found list: what replaces what, and what is reported.
TEST(LogScanner, FoundListMergeRules) {
  const Lines terra_with_warps = {"Sector  : 88 in The Federation.", "Planets : (M) Terra",
                                  "Warps to Sector(s) :  12 - 301", ""};
  const Lines terra_without = {"Sector  : 88 in The Federation.", "Planets : (M) Terra", ""};
  const Lines rylos_without = {"Sector  : 455 in space.", "Ports   : Rylos, Class 0 (Special)", ""};
  const Lines rylos_with = {"Sector  : 455 in space.", "Ports   : Rylos, Class 0 (Special)",
                            "Warps to Sector(s) :  301", ""};
  auto log = [](std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  auto previous = [](std::initializer_list<std::string> entries) {
    Lines out = {"** You Found These Planets And Ports:", " "};
    for (const std::string& e : entries) out.push_back(entry(e));
    out.emplace_back("");
    return out;
  };
  const std::string terra = "  88 : (M) Terra                   : 12 - 301";
  const std::string terra_none = "  88 : (M) Terra                   :  No warps found";
  const std::string terra_old = "  88 : (M) Terra                   : 12";
  const std::string rylos = " 455 : Rylos, Class 0 (Special)    : 301";
  const std::string rylos_none = " 455 : Rylos, Class 0 (Special)    : No warps found";
  const std::string rylos_old = " 455 : Rylos, Class 0 (Special)    : 7 - 8";
  const struct {
    const char* name;
    Lines log, previous;
    Lines expected;
  } cases[] = {
      {"a second display without warps keeps the first", log({terra_with_warps, terra_without}), {}, {terra}},
      {"a later display with warps replaces", log({terra_without, terra_with_warps}), {}, {terra}},
      {"a display without warps alone", terra_without, {}, {terra_none}},
      {"the previous warps stay for a planet", terra_without, previous({terra_old}), {terra_old}},
      {"the previous warps stay for a port", rylos_without, previous({rylos_old}), {rylos_old}},
      {"a previous planet without warps never replaces", terra_with_warps, previous({terra_none}), {terra}},
      {"a previous port without warps never replaces", rylos_with, previous({rylos_none}), {rylos}},
      {"previous entries not in the log are kept", terra_with_warps, previous({rylos_none}), {terra, rylos_none}},
      {"previous lines are padded to the entry width", {}, {"** You Found These Planets And Ports:", " ", rylos, ""},
       {rylos}},
      {"the found list ends at its None line", {},
       {"** You Found These Planets And Ports:", " ", "   None Found", entry(rylos)}, {"   None Found"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines expected;
    for (const std::string& e : c.expected) expected.push_back(e == "   None Found" ? e : entry(e));
    EXPECT_EQ(found(scan(c.log, c.previous).report), expected);
  }
}

// Sector displays: planets of every mark, special ports and the StarDock,
// the sector number's place, a display longer than its block.
TEST(LogScanner, SectorDisplays) {
  Lines log = {"Sector  : 7 in uncharted space.",
               "Planets : <<< Shielded One",
               "          (U) Unstable Rock with a name far too long for the column",
               "Ports   : Zeta, Class 0 (Special)",
               "Ports   : Zeta II, Class 5 (SBS)",
               "Ports   : Dock of the Bay, Class 9 (StarDock)",
               "Beacon  :  (M) not a planet line, the mark is in the wrong columns",
               "Warps to Sector(s) :   8 - 9 - (10)",
               "",
               "Sector  :    12 in The Federation.",
               "Planets : (C) Farm"};
  // A display of more lines than the block keeps still finds its warps.
  log.push_back("Sector  : 13 in space.");
  log.push_back("Planets : (L) Early");
  for (int i = 0; i < 40; ++i) log.push_back("Traders : someone " + std::to_string(i));
  log.push_back("Warps to Sector(s) :  14");
  log.push_back("");
  // ... and the second sector's display closed by the end of the log.
  log.insert(log.begin() + 11, "Warps to Sector(s) :  1");
  log.insert(log.begin() + 12, "");
  const Lines report = scan(log).report;
  const Lines expected = {
      entry("   7 : <<< Shielded One            : 8 - 9 - (10)"),
      entry("   7 : (U) Unstable Rock with a na : 8 - 9 - (10)"),
      entry("   7 : Zeta, Class 0 (Special)     : 8 - 9 - (10)"),
      entry("   7 : Stardock, Class 9           : 8 - 9 - (10)"),
      entry("  12 : (C) Farm                    : 1"),
      entry("  13 : (L) Early                   : 14"),
  };
  EXPECT_EQ(found(report), expected);
  // The load reads the StarDock sector from characters 8-24.
  EXPECT_EQ(found(report)[3].substr(7, 17), "Stardock, Class 9");
}

// Ascending by sector text, 99 before 100, one sector's entries in the
// order they were found; planets already in the personal planet list are
// left out, special ports never.
TEST(LogScanner, SortAndChoice) {
  const Lines log = {"Sector  : 100 in x.", "Planets : (H) Second", "          (C) Third", "Ports   : A, Class 0 (Special)",
                     "Warps to Sector(s) : 99", "",
                     "Sector  : 99 in x.", "Planets : (K) First", "Warps to Sector(s) : 100", "",
                     "Sector  : 240 in x.", "Planets : (M) Listed", "Ports   : B, Class 0 (Special)",
                     "Warps to Sector(s) : 1", "",
                     "Sector  : 5 in x.", "Planets : (M) Listed too", "Warps to Sector(s) : 1", "",
                     "Sector  : 6 in x.", "Planets : (M) Not listed", "Warps to Sector(s) : 1", "",
                     at({{28, "Personal "}, {37, "Planet Scan"}}),
                     "   240   #1 Listed",   // the sector at characters 2-5 once the blank is gone
                     "    5    #2 Listed too",  // ... and at characters 1-4
                     at({{52, "Total    2"}})};
  Lines sectors;
  for (const std::string& e : found(scan(log).report)) sectors.push_back(e.substr(0, 20));
  EXPECT_EQ(sectors, (Lines{"   6 : (M) Not liste", "  99 : (K) First    ", " 100 : (H) Second   ",
                            " 100 : (C) Third    ", " 100 : A, Class 0 (S", " 240 : B, Class 0 (S"}));
}

// Busted notices mark the sector last displayed; the previous report's
// busted lines come back; nothing outside the universe is marked.
TEST(LogScanner, BustedSectors) {
  const Lines before_any_display = {"The port Guards caught you!", "Sector  : 300 in x.", ""};
  EXPECT_EQ(flags(scan(before_any_display).busted), std::set<int>{});
  const Lines two = {"Sector  : 300 in x.", "", "The port Guards caught you!", "Sector  : 1500 in x.", "",
                     "The port Guards caught you!", "Sector  : 123456 in x.", "", "The port G...",
                     "Sector  : 8 in x.", "Ports   : Y, Class 0 (Special)", "", "The port Guards caught you!"};
  EXPECT_EQ(flags(scan(two).busted), (std::set<int>{8, 300}));

  // Seven sectors: three lines of 3, 3 and 1, and reading them back sets
  // exactly those seven.
  const std::set<int> seven = {3, 12, 40, 99, 100, 999, 1000};
  const Scan written = scan({}, {}, 1000, seven);
  const Lines lines = section(written.report, "** You Have Been Busted At These Ports:");
  EXPECT_EQ(lines, (Lines{"         3        12        40", "        99       100       999", "      1000"}));
  EXPECT_EQ(flags(scan({}, written.report).busted), seven);
  // Values beyond the universe, of any length, are passed over.
  EXPECT_EQ(flags(scan({}, {"** You Have Been Busted At These Ports:", "", "      1001    999999      5000",
                            "         5", "      -3"},
                       1000)
                      .busted),
            (std::set<int>{5}));
}

TEST(LogScanner, PlanetScans) {
  const std::string personal = at({{28, "Personal "}, {37, "Planet Scan"}});
  const std::string corporate = at({{28, "Corporate "}, {38, "Planet Scan"}});
  const std::string total = at({{52, "Total    1"}});
  const Lines log = {personal, "   1 first", "   2 first", "   3 first", total,
                     corporate, "   9 corp", "No Planets here",
                     personal, "", "   4 second", total};
  const Lines report = scan(log).report;
  // Only the second personal scan; the closing lines are kept unchanged.
  EXPECT_EQ(section(report, "** You Have These Planets:"), (Lines{personal.substr(1), "  4 second", total}));
  EXPECT_EQ(section(report, "** You Have These Planets:", 1), (Lines{corporate.substr(1), "  9 corp", "No Planets here"}));
}

TEST(LogScanner, DeployedFightersAndMines) {
  const std::string fighters = at({{10, "  Fighters  "}, {22, "Scan"}});
  const std::string armid = at({{18, "Mine  Scan"}});
  const std::string limpet = at({{17, "Limpet  Scan"}});
  const std::string mine = at({{3, " 301"}, {16, " 25"}, {26, "Personal"}});
  const std::string corp_mine = at({{3, " 302"}, {16, "  1"}, {25, "Corp"}});
  const std::string fighter = at({{3, " 301"}, {13, "   250"}, {26, "Personal Defensive"}});
  const std::string corp_fighter = at({{3, " 302"}, {13, "    11"}, {28, "Corp"}});
  const std::string total = at({{20, "Total    262 in all of the universe"}});
  const Lines report = scan({fighters, fighter, corp_fighter, total,
                             armid, "header", mine, corp_mine, total,
                             limpet, fighter, "No mines deployed"})
                           .report;
  EXPECT_EQ(section(report, "** You Have These Deployed Fighters:"),
            (Lines{fighter.substr(2), corp_fighter.substr(2), total.substr(2, 22)}));
  EXPECT_EQ(section(report, "** You Have These Deployed Armid Mines:"),
            (Lines{mine.substr(2), corp_mine.substr(2), total.substr(2)}));
  EXPECT_EQ(section(report, "** You Have These Deployed Limpet Mines:"), (Lines{"   No Mines Found"}));
  // A later fighter scan that finds none empties the list.
  const Lines none = scan({fighters, fighter, total, fighters, "No fighters deployed"}).report;
  EXPECT_EQ(section(none, "** You Have These Deployed Fighters:"), (Lines{"   No Fighters Found"}));

  // A list that outgrows its 300 lines keeps the first 298, the latest
  // line in the 299th place, and the closing line.
  Lines big = {fighters};
  for (int i = 1; i <= 400; ++i) big.push_back(at({{3, database::sector_text(i)}, {13, "    10"}, {26, "Personal"}}));
  big.push_back(total);
  const Lines listed = section(scan(big).report, "** You Have These Deployed Fighters:");
  ASSERT_EQ(listed.size(), reports::kDeployedCapacity);
  EXPECT_EQ(listed[297].substr(0, 4), " 298");
  EXPECT_EQ(listed[298].substr(0, 4), " 400");
  EXPECT_EQ(listed[299], total.substr(2, 22));
}

TEST(LogScanner, FleetAndInventory) {
  const std::string long_ship = "   1  301 Rust Bucket               Merchant Cruiser    fighters 2,500  shields 400";
  const Lines log = {"<Transport to Ship>", "header", "----------", long_ship, "   2  812 Swift", "",
                     "<Info>", "skipped", "Sector  : 5 in x.", "Turns : 20", "",
                     "<Active Ship Scan>", "no dashes here", "<Info>"};
  const Lines report = scan(log).report;
  // Fleet lines are cut to 74 characters; a later fleet list that the log
  // cuts off before its dashes leaves the earlier one.
  EXPECT_EQ(section(report, "** Fleet Location:"), (Lines{long_ship.substr(0, 74), "   2  812 Swift"}));
  // Inside a block no line starts another: the sector line is inventory.
  EXPECT_EQ(section(report, "** Ship Inventory:"), (Lines{"Sector  : 5 in x.", "Turns : 20"}));
  EXPECT_EQ(found(report), (Lines{"   None Found"}));
}

// Statistics: each piece replaced by the later block that has it.
TEST(LogScanner, Statistics) {
  const std::string title = at({{10, "Current Stats for today"}});
  const Lines log = {title, "=====", at({{16, "open ports hold a wealth of 10,000."}}),
                     "  123 planets, 5% of them have Citadels.", "1,234 Fighters and 55 Mines are in the Universe.",
                     "", title + " later", "=====", "70000 planets, 50% of them have Citadels.",
                     "No marker here and Citadels.", "last line is not examined Universe."};
  const Lines report = scan(log).report;
  const Lines head(report.begin(), report.begin() + 10);
  EXPECT_EQ(head, (Lines{"        " + title + " later", " ", kDashes, " ", "     Planets in the game: 70000 ",
                         "  How many with Citadels:  35000 ", "    Fighters in the game: 1,234 ",
                         "       Mines in the game:  55 ", "  Credits on hand to rob:  10,000", " "}));
}

TEST(LogScanner, CitadelCount) {
  const struct {
    const char* planets;
    const char* percentage;
    std::int64_t count;
  } cases[] = {
      {"50 ", " 25%", 12},  // 12.5 goes to the even neighbour
      {"14 ", " 25%", 4},   // 3.5 too
      {"30 ", "5%", 2},     // 1.5
      {"10 ", " 24%", 2},   // 2.4
      {"50 ", "  0%", 0},
      {"50 ", " 25", 0},    // no "%": no count
      {"", " 25%", 0},
      {"100", "100%", 100},
      {"70000 ", " 50%", 35000},  // no 16-bit wrap
      {"-50 ", " 25%", -12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.planets) + "|" + c.percentage);
    EXPECT_EQ(reports::citadel_count(c.planets, c.percentage), c.count);
  }
  EXPECT_GT(reports::citadel_count("123456789012345678901234567890", "100%"), 0);
  // A count of 0 leaves its line out.
  const Lines report = scan({at({{10, "Current Stats"}}), "", "50 planets, 0% of them have Citadels."}).report;
  EXPECT_EQ(report[5], "    Fighters in the game: Not Found");
}

// Logs cut off inside each kind of block: the scan ends and reports what
// it has, the way each block treats the log's last line.
TEST(LogScanner, LogsCutOffMidBlock) {
  const std::string fighters = at({{10, "  Fighters  "}});
  const std::string fighter = at({{3, " 301"}, {13, "   250"}, {26, "Personal"}});
  const struct {
    const char* name;
    Lines log;
    const char* heading;
    Lines expected;
  } cases[] = {
      {"planet scan", {at({{37, "Planet Scan"}}), "   1 one", "   2 last"}, "** You Have These Planets:",
       {at({{36, "Planet Scan"}}), "  1 one", "   2 last"}},
      {"sector display", {"Sector  : 5 in x.", "Planets : (M) Cut", "Warps to Sector(s) :  6"},
       "** You Found These Planets And Ports:", {entry("   5 : (M) Cut                     : 6")}},
      {"sector line alone", {"Sector  : 5 in x."}, "** You Found These Planets And Ports:", {"   None Found"}},
      {"fighter scan", {fighters, fighter, "   the last line of all, cut at col 24"},
       "** You Have These Deployed Fighters:", {fighter.substr(2), " the last line of all,"}},
      {"fighter scan heading", {fighters}, "** You Have These Deployed Fighters:", {"   No Fighters Found"}},
      {"mine scan", {at({{18, "Mine  Scan"}}), "  last line from col 3"}, "** You Have These Deployed Armid Mines:",
       {"last line from col 3"}},
      {"inventory", {"<Info>", "skipped", "kept", "not kept"}, "** Ship Inventory:", {"kept"}},
      {"fleet before its dashes", {"<Active Ship Scan>", "header"}, "** Fleet Location:", {"   No Ships Found"}},
      {"fleet", {"<Active Ship Scan>", "header", "----", "   1  301 Ship", "not kept"}, "** Fleet Location:",
       {"   1  301 Ship"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines report = scan(c.log).report;
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report.end()[-1], "");
    EXPECT_EQ(report.end()[-2], "");
    EXPECT_EQ(std::string_view(c.heading).ends_with("d Ports:") ? found(report) : section(report, c.heading),
              c.expected);
  }
}

// Lines shorter than the columns cut from them, sector lines that give no
// sector, numbers of any length, and files of binary noise: the scan ends
// and writes a whole report.
TEST(LogScanner, BadInput) {
  const Lines short_lines = {"Sector  :", "Planets : (M) none", "", "Sector  : in x", "Planets : (M) none", "",
                             "Sector  : 5 in", "Planets : (M) none", "", "Sector  :  5  in ", "Planets : (M)",
                             "Ports   :(Special)", "Warps t", "", "The port G", at({{10, "Current Stats"}}), "", "open",
                             "Citadels.", "%Citadels.", "Universe.", "and Mines Universe.", "",
                             at({{10, "  Fighters  "}}), "Total", "N", "", at({{37, "Planet Scan"}}), "Total", ""};
  const Scan s = scan(short_lines);
  EXPECT_EQ(found(s.report), (Lines{entry("   5 : (M)                         :  No warps found"),
                                    entry("   5 :(Special)                    : No warps found")}));
  EXPECT_EQ(flags(s.busted), std::set<int>{5});
  EXPECT_EQ(s.report[4], "     Planets in the game: Not Found");
  EXPECT_EQ(s.report[6], "       Mines in the game:  ");
  EXPECT_EQ(section(s.report, "** You Have These Deployed Fighters:"), (Lines{"   No Fighters Found"}));

  // Sector numbers beyond four digits give no sector at all.
  const Lines huge = {"Sector  : 123456789012345678901234567890 in x.", "Planets : (M) Far", "",
                      "The port Guards caught you!"};
  const Scan far = scan(huge);
  EXPECT_EQ(found(far.report), (Lines{"   None Found"}));
  EXPECT_EQ(flags(far.busted), std::set<int>{});

  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::string noise(20000, '\0');
    for (char& ch : noise) ch = static_cast<char>(rng());
    // Some of it in the shape of the blocks' openings.
    noise.insert(noise.size() / 3, "\r\nSector  : 12 in x.\r\nPlanets : (M) ");
    noise.insert(noise.size() / 2, "\r\n<Active Ship Scan>\r\n----");
    Rig r;
    r.dir.write("G.LOG", noise);
    r.dir.write("G.DAT", noise.substr(round * 500));
    std::vector<int> busted(1001, 0);
    ASSERT_TRUE(reports::scan_log_file(r.plat->dos(), "G", "G.LOG", 1000, busted));
    const std::string written = r.dir.read("G.DAT");
    EXPECT_EQ(written.substr(written.size() - 4), "\r\n\r\n");
    EXPECT_NE(written.find("** You Have These Deployed Limpet Mines:"), std::string::npos);
    EXPECT_TRUE(r.dir.exists("G.AST"));
  }
}

// The old report stays as it was when the log cannot be read, and the new
// one is complete or absent.
TEST(LogScanner, ReportReplacedOnlyWhole) {
  Rig r;
  r.dir.write("GAME.DAT", "old report\r\n");
  std::vector<int> busted(1001, 0);
  EXPECT_FALSE(reports::scan_log_file(r.plat->dos(), "GAME", "GAME.LOG", 1000, busted));
  EXPECT_EQ(r.dir.read("GAME.DAT"), "old report\r\n");
  EXPECT_FALSE(r.dir.exists("GAME.AST"));

  // Without a previous report the scan writes a fresh one.
  Rig fresh;
  fresh.dir.write("game.log", "nothing to see\r\n");
  EXPECT_TRUE(reports::scan_log_file(fresh.plat->dos(), "GAME", "GAME.LOG", 1000, busted));
  EXPECT_EQ(fresh.dir.read("GAME.DAT"), file_text(empty_report()));
  EXPECT_EQ(reports::log_file_name("GAME"), "GAME.LOG");
}

}  // namespace
}  // namespace orv::test
