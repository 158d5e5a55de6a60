// F1 and F2 in the built program: the catalogues installed beside it are
// found, and the ship control center's settings reach the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/feature_checks.h"
#include "testlib/program_run.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

TEST(ProgramKeys, TheLibraryFindsItsCataloguesAndTheShipDataIsSaved) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");
  const RunResult r = run_script(dir,
                                 "key F1\ntype w\ntype q\ntype v\ntype q\ntype x\nkey Esc\n"
                                 "wait-main\nkey F2\ntype t\nkey Esc\nwait-main\n",
                                 {"--headless", "--trace", dir.path() + "/trace.txt", "GAME"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  const std::vector<std::string> messages = traced_messages(dir.path() + "/trace.txt");
  const auto count = [&](std::string_view m) { return std::count(messages.begin(), messages.end(), m); };
  EXPECT_EQ(count("You are missing ORVANT's OVPLANET.LIB file."), 0);
  EXPECT_EQ(count("You are missing ORVANT's OVSHIP.LIB file."), 0);
  EXPECT_EQ(count("[ \\x18  \\x19  PageUp  PageDown ]      Any Other Key To Return"), 2) << "both viewed";
  EXPECT_EQ(count("DATA NOT FOUND!  Use F4 and run SCAN A LOG FILE first."), 1);
  const std::vector<std::string> cfg = file_lines(dir.path() + "/GAME.cfg");
  ASSERT_EQ(cfg.size(), 4u);
  EXPECT_EQ(cfg[3].substr(14, 3), "YES");
}

}  // namespace
}  // namespace orv::test
