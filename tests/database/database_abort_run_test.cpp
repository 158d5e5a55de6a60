// The universe-size abort as a player meets it: Reload of the database in
// a running program whose sector file does not fit the configured size.
#include <gtest/gtest.h>

#include "testlib/loopback_peer.h"
#include "testlib/program_run.h"

namespace orv::test {
namespace {

TEST(UniverseSizeAbort, ReloadOfATooBigSectorFileEndsTheProgramWithItsNotice) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");  // 1000 sectors
  dir.write("GAME.SCT", "   1    2    3\r\n1200    1\r\n");
  LoopbackPeer peer("Command [TL=00:00:00]:[1] (?=Help) : ");
  const RunResult r = run_script(dir, "wait-for (?=Help)\nkey Ctrl-Y\nkey D\ntype never sent\n",
                                 {"--telnet", peer.address(), "game"});
  EXPECT_EQ(r.exit_status, 1) << r.err;
  EXPECT_NE(r.out.find("Program aborted! You have specified an incorrect number\n"
                       "of sectors for this universe. Use Configuration Menu to\n"
                       "specify the correct amount.\n"),
            std::string::npos)
      << r.out;
  // The link was given back: the peer sees the close, and nothing after it.
  EXPECT_TRUE(peer.wait_closed(10000));
  EXPECT_EQ(peer.received(), "\r");
}

}  // namespace
}  // namespace orv::test
