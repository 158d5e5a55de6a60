// The Reload key as the database sees it: the busted ports noted during
// play go into the scan report before the load reads them back, and the
// database answer reloads the sector and port files.
#include <gtest/gtest.h>

#include "app/keyboard.h"
#include "app/state.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

TEST(ReloadKey, KeepsTheBustedPortsAndReloadsTheFiles) {
  struct Case {
    const char* answer;
    bool loads;
  } cases[] = {{"d", true}, {"A", true}, {"c", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Rig r;
    State& st = *r.st;
    st.game_name = "GAME";
    st.settings.universe_size = 1000;
    st.game.busted.assign(1001, 0);
    st.game.busted[77] = 1;  // as the recogniser sets it while playing
    r.dir.write("GAME.SCT", "   1    2\r\n   2    1\r\n   3    4\r\n");
    r.dir.write("GAME.PRT", "   2 -  2020 100%-  1340  92%-  2660 100%\r\n");
    r.plat->push_key(c.answer);
    app::handle_key(st, "\x19");
    EXPECT_EQ(st.game.busted[77], 1);
    EXPECT_NE(r.dir.read("GAME.DAT").find("        77"), std::string::npos);
    EXPECT_EQ(st.universe.database_loaded, c.loads);
    if (c.loads) {
      EXPECT_TRUE(st.universe.explored(3));
      EXPECT_EQ(st.universe.port_code(2), "P8");
    }
  }
}

}  // namespace
}  // namespace orv::test
