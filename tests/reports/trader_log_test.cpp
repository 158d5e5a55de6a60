// The trader log: the docking-time arithmetic, the reports a log holds and
// the order they are written in, the .TRD block against its hand-checked
// copy, reminders, and Trim with the game's stardates.
#include "reports/trader_log.h"

#include <gtest/gtest.h>

#include "report_rig.h"
#include "screen/files.h"

namespace orv::test {
namespace {

using Lines = std::vector<std::string>;

// A trader line: sector text, the name in 15, the time.
std::string trader(std::string_view sector, std::string_view name, std::string_view time) {
  std::string n(name);
  n.resize(15, ' ');
  return std::string(sector) + " " + n + "  " + std::string(time);
}

TEST(TraderLog, DockingTimes) {
  struct Case {
    std::string_view report, line, docked;
  } cases[] = {
      {"01:10:00 AM", "Bob docked 2 hours and 15 minutes ago.", "10:55:00 PM"},  // the day before
      {"12:30:00 PM", "Bob docked 5 minutes ago.", "12:25:00 PM"},
      {"12:30:00 AM", "Bob docked 5 minutes ago.", "00:25:00 AM"},
      {"12:30:15 AM", "Bob docked 7 minutes ago.", "00:23:15 AM"},
      {"03:00:00 PM", "Bob docked 12 hours and 1 minutes ago.", "02:59:00 AM"},
      {"01:00:00 PM", "Bob docked 1 hours ago.", "12:00:00 PM"},
      {"09:00:00 AM", "Bob docked just now.", "09:00:00 AM"},
      // More than a day back still lands on the clock.
      {"01:00:00 AM", "Bob docked 99 hours and 59 minutes ago.", "09:01:00 PM"},
      // A report time cut short (a commerce line of a few characters).
      {"", "Bob docked 3 minutes ago.", "11:57:   PM"},
  };
  for (const Case& c : cases) EXPECT_EQ(reports::docking_time(c.report, c.line), c.docked) << c.report << " " << c.line;
}

// A commerce report as the game prints it, with `docking` as its docking line.
Lines commerce(std::string_view time, std::string_view docking) {
  return {"Commerce report for Trader Post: 03/14/38  " + std::string(time), "", "-=-=-  Docking Log  -=-=-",
          std::string(docking), ""};
}

Lines log_of(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  out.emplace_back("Command? ");  // what follows the last line end
  return out;
}

TEST(TraderLog, WhatEachDockingLineGives) {
  struct Case {
    std::string_view docking;
    Lines body;  // the block less its heading
  } cases[] = {
      {"Ann docked 3 minutes ago.", {trader("  12", "Ann", "09:57:00 AM")}},
      {"Ann docked 1 day(s) ago.", {"  12 Ann docked 1 day(s) ago."}},
      {"Ann docked 3 day(s) ago.", {}},
      {"No current ship docking log on file.", {}},
      {"C  Shield Points", {}},
      {"You have 20 turns left.", {}},
      {" -----     ------", {}},
      {"Somebody Long Named docked 3 minutes ago.", {trader("  12", "Somebody Long N", "09:57:00 AM")}},
      {"nobody here", {trader("  12", "", "10:00:00 AM")}},
  };
  for (const Case& c : cases) {
    const Lines block = reports::trader_block(log_of({{"Sector  : 12 in uncharted space."}, commerce("10:00:00 AM", c.docking)}));
    ASSERT_FALSE(block.empty()) << c.docking;
    EXPECT_EQ(block[0], "Trader Log for past 24 hours. Ending Stardate: 03/14/38  10:00:00 AM");
    EXPECT_EQ(Lines(block.begin() + 1, block.end()), c.body) << c.docking;
  }
}

TEST(TraderLog, MorningFirstEachHalfFromTheLatestBack) {
  const Lines block = reports::trader_block(log_of({commerce("09:03:00 AM", "A docked 3 minutes ago."),
                                                    commerce("11:33:00 PM", "B docked 3 minutes ago."),
                                                    commerce("02:03:00 AM", "C docked 3 minutes ago.")}));
  EXPECT_EQ(block, (Lines{"Trader Log for past 24 hours. Ending Stardate: 03/14/38  02:03:00 AM",
                          trader("    ", "A", "09:00:00 AM"), trader("    ", "C", "02:00:00 AM"),
                          trader("    ", "B", "11:30:00 PM")}));
}

TEST(TraderLog, FighterReports) {
  const std::string report = "Received from Deployed Fighters at 10:20:30 PM  on 03/14/38";
  // The name line gives the sector and the name; the date becomes the
  // block's stardate.
  EXPECT_EQ(reports::trader_block(log_of({{report, "Fighters report 250: Mara Voss's Scout entered the sector."}})),
            (Lines{"Trader Log for past 24 hours. Ending Stardate:03/14/38  10:20:30 PM",
                   " 250 Mara Voss        10:20:30 PM"}));
  // A name line without "'s" adds nobody; a sector text of five
  // characters is passed over.
  EXPECT_EQ(reports::trader_block(log_of({{report, "Fighters report 250: nobody"}})).size(), 1u);
  EXPECT_EQ(reports::trader_block(log_of({{report, "Fighters report 12345: Ann's ship"}})).size(), 1u);
  // The line after the report goes on to the commerce check.
  const Lines block = reports::trader_block(
      log_of({{report}, commerce("10:00:00 AM", "Ann docked 1 minutes ago.")}));
  EXPECT_EQ(block, (Lines{"Trader Log for past 24 hours. Ending Stardate: 03/14/38  10:00:00 AM",
                          trader("    ", "Ann", "09:59:00 AM")}));
}

TEST(TraderLog, NothingFoundAndLogsCutShort) {
  EXPECT_TRUE(reports::trader_block(Lines{"Sector  : 1 in space.", "nothing else", ""}).empty());
  // The reader's last line is not examined ...
  EXPECT_TRUE(reports::trader_block(Lines{"Commerce report: 03/14/38  10:00:00 AM"}).empty());
  // ... but a report being read takes it.
  const Lines cut = {"Commerce report: 03/14/38  10:00:00 AM", "", "", "Ann docked 1 minutes ago."};
  EXPECT_EQ(reports::trader_block(cut).size(), 2u);
  const Lines shorter = {"Commerce report: 03/14/38  10:00:00 AM", "", ""};
  EXPECT_EQ(reports::trader_block(shorter), (Lines{"Trader Log for past 24 hours. Ending Stardate: 03/14/38  10:00:00 AM"}));
}

TEST(TraderLog, SurplusLinesAreDropped) {
  Lines log;
  for (int i = 0; i < 150; ++i) {
    for (const std::string& l : commerce("10:00:00 AM", "Ann docked 1 minutes ago.")) log.push_back(l);
    for (const std::string& l : commerce("10:00:00 AM", "Ann docked 1 day(s) ago.")) log.push_back(l);
  }
  log.emplace_back();
  const Lines block = reports::trader_block(log);
  EXPECT_EQ(block.size(), 1 + reports::kDayLineCapacity + reports::kTraderLineCapacity);
}

TEST(TraderLog, BlockAppendedAsTheHandCheckedCopy) {
  ReportRig r;
  r.copy("traders.log", "GAME.LOG");
  r.copy("old.trd", "GAME.TRD");
  const std::int64_t before_ms = r.rig.plat->now_ms();
  reports::trader_log(r.parts());
  EXPECT_EQ(r.rig.dir.read("GAME.TRD"), fixture_bytes("traders.trd"));
  EXPECT_GE(r.rig.plat->now_ms() - before_ms, 4000);
}

TEST(TraderLog, NoDataLeavesTheFileAlone) {
  ReportRig r;
  std::string error;
  ASSERT_TRUE(r.rig.plat->open_trace(r.rig.dir.path() + "/trace", error));
  r.rig.dir.write("GAME.LOG", "Sector  : 1 in space.\r\n");
  reports::trader_log(r.parts());
  EXPECT_FALSE(r.rig.dir.exists("GAME.TRD"));
  std::filesystem::remove(r.rig.dir.path() + "/GAME.LOG");
  reports::trader_log(r.parts());
  const std::string trace = r.rig.dir.read("trace");
  EXPECT_NE(trace.find("message: No Data Found"), std::string::npos);
  EXPECT_NE(trace.find("message: GAME.LOG - cannot be found to scan."), std::string::npos);
}

TEST(TraderLog, Reminders) {
  ReportRig r;
  r.rig.plat->push_text("\r");
  reports::add_trader_reminder(r.parts());
  EXPECT_FALSE(r.rig.dir.exists("GAME.TRD")) << "an empty reminder is not written";
  r.rig.plat->push_text("Watch 55\r");
  reports::add_trader_reminder(r.parts());
  r.rig.plat->push_text(std::string(70, 'x') + "\r");
  reports::add_trader_reminder(r.parts());
  EXPECT_EQ(r.rig.dir.read("GAME.TRD"), "Watch 55\r\n" + std::string(60, 'x') + "\r\n");
}

TEST(TraderLog, StardateForm) {
  EXPECT_EQ(reports::stardate_form("03-14-1994", "03-14-1994"), "03/14/06");
  EXPECT_EQ(reports::stardate_form("12-31-2025", "01-02-2026"), "12/31/38") << "the year is always this year's";
  EXPECT_EQ(reports::stardate_form("05-06-2095", "05-06-2095"), "05/06/07");
}

// Trim finds a heading's stardate where the block writes it: after the
// heading's colon, with the blank of a commerce report's date or without
// one (a fighter report's).
TEST(TraderLog, TrimPointByTheHeadingsStardate) {
  const Lines file = {"reminder",
                      "Trader Log for past 24 hours. Ending Stardate: 03/09/38  10:00:00 AM",
                      "  12 Ann              09:57:00 AM",
                      "Trader Log for past 24 hours. Ending Stardate:03/11/38  10:00:00 PM",
                      "Trader Log for past 24 hours. Ending Stardate: 03/12/38  10:00:00 AM",
                      ""};
  struct Case {
    std::string_view cutoff;
    std::optional<std::size_t> keep_from;
  } cases[] = {{"03/08/38", 1}, {"03/09/38", 3}, {"03/10/38", 3}, {"03/11/38", 4}, {"03/12/38", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(reports::trim_point(file, c.cutoff), c.keep_from) << c.cutoff;
}

TEST(TraderLog, TrimKeepsTheNewerBlocksOrDeletes) {
  ReportRig r;
  const std::string today = r.rig.plat->date_text();
  auto heading = [&](long days_ago, bool commerce_form) {
    return std::string(reports::kTraderHeading) + (commerce_form ? " " : "") +
           reports::stardate_form(screen::date_minus_days(today, days_ago), today) + "  10:00:00 AM";
  };
  // Blocks of 5, 3 and 2 days ago and today: trimming to 3 days keeps the
  // one of 2 days ago and all after it.
  const Lines file = {heading(5, true), "  12 Ann              09:57:00 AM", "a reminder", heading(3, false),
                      heading(2, false), "  13 Bob              09:57:00 AM", heading(0, true)};
  r.rig.dir.write("GAME.TRD", file_text(file));
  r.rig.plat->push_text("3\r");
  reports::trim_trader_file(r.parts());
  // Near the turn of the year the stardates of the last days of December
  // carry the new year, so this case is only sound inside one year.
  if (today.substr(0, 5) >= "01-06") {
    EXPECT_EQ(r.rig.dir.read("GAME.TRD"), file_text(Lines(file.begin() + 4, file.end())));
  }

  r.rig.plat->push_text("\r");
  const std::string before = r.rig.dir.read("GAME.TRD");
  reports::trim_trader_file(r.parts());
  EXPECT_EQ(r.rig.dir.read("GAME.TRD"), before) << "an empty answer changes nothing";

  r.rig.plat->push_text("0\r");
  reports::trim_trader_file(r.parts());
  EXPECT_FALSE(r.rig.dir.exists("GAME.TRD"));
}

}  // namespace
}  // namespace orv::test
