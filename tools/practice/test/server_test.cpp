// The built program on a loopback port, started and stopped by the test
// helper: the telnet greeting, players one after another and at once, the
// idle time-out, the end on SIGTERM, the transcript and the fault switches.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "practice_game.h"
#include "server.h"
#include "telnet.h"
#include "texts.h"
#include "universe.h"

namespace orv::practice {
namespace {

// A bare client. Reads give up after 10 s without data so that a broken
// game fails the test instead of hanging it.
class Client {
 public:
  explicit Client(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Client() { ::close(fd_); }
  bool connected() const { return connected_; }
  void send(const std::string& s) { ::send(fd_, s.data(), s.size(), MSG_NOSIGNAL); }
  // Reads until the text arrives; false when the connection ends first.
  bool read_until(const std::string& text) {
    while (strip_ansi(got).find(text) == std::string::npos) {
      if (!read_some()) return false;
    }
    return true;
  }
  // Reads until the game closes the connection.
  bool read_to_end() {
    while (read_some()) {
    }
    return closed_;
  }
  int reads() const { return reads_; }
  std::string got;

 private:
  bool read_some() {
    char buf[4096];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n == 0) closed_ = true;
    if (n <= 0) return false;
    ++reads_;
    got.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  int reads_ = 0;
};

const char kPrompt[] = "Command [TL=00:00:00]:[1] (?=Help) : ";

std::string prompt_in(int sector) { return "Command [TL=00:00:00]:[" + std::to_string(sector) + "] (?=Help) : "; }

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::filesystem::path scratch_file(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("orvant-practice-" + std::to_string(::getpid()) + "-" + name);
}

TEST(PracticeProgram, GreetsWithTelnetServesPlayersInTurnAndKeepsATranscript) {
  const auto transcript = std::filesystem::temp_directory_path() /
                          ("orvant-practice-" + std::to_string(::getpid()) + ".log");
  {
    PracticeGame game({"--seed", "3", "--sectors", "2000", "--transcript", transcript.string()});
    ASSERT_GT(game.port(), 0);
    for (int player = 0; player < 2; ++player) {
      Client c(game.port());
      ASSERT_TRUE(c.connected());
      ASSERT_TRUE(c.read_until(kPrompt));
      EXPECT_EQ(c.got.substr(0, 9), telnet_greeting());
      EXPECT_NE(strip_ansi(c.got).find("2000 sectors"), std::string::npos);
      // A telnet client's answers and CR NUL line ends.
      c.send("\xff\xfc\x18" "D");
      ASSERT_TRUE(c.read_until("<Re-Display>"));
      c.send("q");
      ASSERT_TRUE(c.read_until("(Y/N)"));
      c.send("y");
      EXPECT_TRUE(c.read_to_end());
      EXPECT_NE(strip_ansi(c.got).find("Goodbye"), std::string::npos);
    }
  }
  EXPECT_EQ(read_file(transcript), "\xff\xfc\x18" "Dqy" "\xff\xfc\x18" "Dqy");
  std::filesystem::remove(transcript);
}

TEST(PracticeProgram, ServesTwoPlayersAtOnceEachWithHisOwnShipInOneUniverse) {
  const Universe u = generate_universe(1, 1000);
  const int next = u.at(1).warps.front();
  PracticeGame game({"--seed", "1"});
  Client a(game.port()), b(game.port());
  // The second player is served while the first sits at his prompt.
  ASSERT_TRUE(a.read_until(kPrompt));
  ASSERT_TRUE(b.read_until(kPrompt));

  // The first player leaves fighters in sector 1 and moves on.
  a.got.clear();
  a.send("f");
  ASSERT_TRUE(a.read_until("leave here"));
  a.send("100\r");
  ASSERT_TRUE(a.read_until("(T)oll ? "));
  a.send("d");
  ASSERT_TRUE(a.read_until("fighters deployed in sector 1."));
  a.got.clear();
  a.send(std::to_string(next) + "\r");
  ASSERT_TRUE(a.read_until(prompt_in(next)));

  // The second is still in sector 1, and sees the first one's fighters.
  b.got.clear();
  b.send("d");
  ASSERT_TRUE(b.read_until(kPrompt));
  EXPECT_NE(strip_ansi(b.got).find("Fighters: 100 (yours) [Defensive]"), std::string::npos);

  for (Client* c : {&a, &b}) {
    c->send("qy");
    EXPECT_TRUE(c->read_to_end());
    EXPECT_NE(strip_ansi(c->got).find("Goodbye, Captain"), std::string::npos);
  }
}

TEST(PracticeProgram, DropsAPlayerWhoSendsNothingForTheIdleTimeOut) {
  PracticeGame game({"--idle-timeout", "1"});
  Client idle(game.port());
  ASSERT_TRUE(idle.read_until(kPrompt));
  // The read waits on the socket until the game gives up on the player.
  EXPECT_TRUE(idle.read_to_end());
  EXPECT_NE(idle.got.find(kIdleNotice), std::string::npos);

  // The game itself goes on.
  Client next(game.port());
  ASSERT_TRUE(next.read_until(kPrompt));
}

TEST(PracticeProgram, SigtermEndsEverySessionAndExitsCleanlyWithTheTranscriptComplete) {
  const auto transcript = scratch_file("sigterm.log");
  PracticeGame game({"--transcript", transcript.string()});
  Client a(game.port()), b(game.port());
  ASSERT_TRUE(a.read_until(kPrompt));
  ASSERT_TRUE(b.read_until(kPrompt));
  a.send("D");
  ASSERT_TRUE(a.read_until("<Re-Display>"));
  b.send("I");
  ASSERT_TRUE(b.read_until("<Info>"));

  const int status = game.stop();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (Client* c : {&a, &b}) {
    EXPECT_TRUE(c->read_to_end());
    EXPECT_NE(c->got.find(kClosingNotice), std::string::npos);
  }
  const std::string sent = read_file(transcript);
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_NE(sent.find('D'), std::string::npos);
  EXPECT_NE(sent.find('I'), std::string::npos);
  std::filesystem::remove(transcript);
}

TEST(PracticeProgram, DropsTheConnectionAfterTheGivenNumberOfBytes) {
  PracticeGame game({"--drop-after", "300"});
  for (int player = 0; player < 2; ++player) {
    Client c(game.port());
    ASSERT_TRUE(c.connected());
    EXPECT_TRUE(c.read_to_end());
    EXPECT_EQ(c.got.size(), 300u);
  }
}

TEST(PracticeProgram, MalformedTelnetBurstsAndBrokenEscapesStillReachThePrompt) {
  PracticeGame game({"--bad-telnet", "--bad-escapes", "--burst", "100000"});
  Client c(game.port());
  ASSERT_TRUE(c.read_until(kPrompt));
  EXPECT_NE(c.got.find(telnet_garbage()), std::string::npos);
  EXPECT_NE(c.got.find("\x1b[Z"), std::string::npos);
  EXPECT_GT(c.got.size(), 100000u);
}

TEST(PracticeProgram, SendsSlowlyWhenAsked) {
  // A byte at a time, a millisecond apart: it all arrives, in many pieces.
  PracticeGame game({"--slow-send", "1"});
  Client c(game.port());
  ASSERT_TRUE(c.read_until(kPrompt));
  EXPECT_GT(c.reads(), 100);
}

TEST(PracticeProgram, EndsWithTheProcessThatStartedIt) {
  // A helper process starts a game, names its port and is killed before it
  // can stop the game, as a test killed by a time-out would be.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t helper = ::fork();
  ASSERT_GE(helper, 0);
  if (helper == 0) {
    ::close(fds[0]);
    PracticeGame game;
    const int port = game.port();
    if (::write(fds[1], &port, sizeof port) != sizeof port) ::_exit(1);
    ::raise(SIGKILL);
  }
  ::close(fds[1]);
  int port = 0;
  ASSERT_EQ(::read(fds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(helper, &status, 0), helper);
  ASSERT_TRUE(WIFSIGNALED(status));

  // The game is gone: a connection, if the port still takes one, ends
  // without the game ever reaching its prompt.
  Client c(port);
  if (c.connected()) {
    EXPECT_FALSE(c.read_until(kPrompt));
  }
}

TEST(PracticeProgram, RefusesBadArguments) {
  // A transcript that cannot be written is refused before a port is named.
  for (const auto& args : {std::vector<std::string>{"--sectors", "999"}, {"--sectors", "5001"}, {"--bogus"},
                           {"--transcript", "/nonexistent-directory/sent.log"}}) {
    EXPECT_THROW(PracticeGame game(args), std::runtime_error);
  }
}

}  // namespace
}  // namespace orv::practice
