// F1, F2 and F10 in the built program: the catalogues installed beside it
// are found, the ship control center's settings reach the file, and what
// the game sends while a utility runs is all there afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include <string>
#include <vector>

#include "config/feature_checks.h"
#include "config/shell.h"
#include "testlib/loopback_peer.h"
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
                                 {"--trace", dir.path() + "/trace.txt", "GAME"});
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

// The utility waits on a pipe that the test writes to only after the game
// has sent its lines: they arrive while the utility runs. The program then
// shows every one (the first and the last are waited for, the last in a
// later pass than the first), and sends the game a carriage return.
TEST(ProgramKeys, LinesSentWhileAUtilityRunsAreAllShownAfterwards) {
  ScratchDir dir;
  install_icon_file(dir);
  install_offline_settings(dir, "GAME");
  const std::string fifo = dir.path() + "/ready.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  dir.write("OVUTIL.FIL", "read answer < ready.fifo\r\n");
  LoopbackPeer peer("Welcome\r\nCommand [TL=00:00:00]:[1] (?=Help) : ");
  std::string lines = "first line while away\r\n";
  for (int i = 2; i < 600; ++i) lines += "line " + std::to_string(i) + " while away\r\n";
  lines += "last line while away\r\n";
  std::thread feeder([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);  // once the utility reads the pipe
    if (fd < 0) return;
    peer.send(lines);
    (void)!::write(fd, "go\n", 3);
    ::close(fd);
  });
  const RunResult r = run_script(dir,
                                 "wait-for (?=Help)\nkey F10\ntype r1\n"
                                 "wait-for first line while away\nwait-for last line while away\n",
                                 {"--telnet", peer.address(), "GAME"});
  // Should the utility never have run, the feeder is let go.
  const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  feeder.join();
  if (unblock >= 0) ::close(unblock);
  peer.wait_closed(10000);
  EXPECT_EQ(r.exit_status, 0) << "a line was missing (3: a wait-for timed out)\n" << r.err;
  EXPECT_EQ(peer.received(), "\r\r") << r.out << "start-up's carriage return, then the utility's";
  EXPECT_EQ(dir.read("OVUTIL.FIL").size(), 9u * 78u);
}

}  // namespace
}  // namespace orv::test
