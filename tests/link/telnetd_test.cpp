// The telnet link against a real telnet server: inetutils' telnetd,
// started the way inetd starts it (the accepted connection as its standard
// input and output) with a small shell script of ours as the login
// program. telnetd asks for several options and waits for the answers
// before it runs the login program, so the script's greeting arriving at
// all shows that the negotiation was answered.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "link/link_helpers.h"
#include "platform/link.h"

extern char** environ;

namespace orv::test {
namespace {

constexpr const char* kTelnetd = "/usr/sbin/telnetd";

// Sent through the server and echoed back by the login program: IAC
// (255) and lone CRs must cross both telnet layers unchanged.
const std::string kPayload = std::string("A\xff" "B\rC\x01\x7fz\xff\xff\rZ");

class TelnetdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kTelnetd, X_OK) != 0)
      GTEST_SKIP() << kTelnetd << " is not installed (Debian package inetutils-telnetd)";
    char dir[] = "/tmp/orvant-telnetd-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    dir_ = dir;
    login_ = dir_ + "/login.sh";
    FILE* f = std::fopen(login_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f,
                 "#!/bin/sh\n"
                 "stty raw -echo\n"
                 "printf 'ORVANT LOGIN OK\\r\\n'\n"
                 "dd bs=1 count=%zu 2>/dev/null\n"
                 "printf 'ORVANT BYE\\r\\n'\n",
                 kPayload.size());
    std::fclose(f);
    ::chmod(login_.c_str(), 0755);

    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(listen_, reinterpret_cast<sockaddr*>(&a), len), 0);
    ASSERT_EQ(::listen(listen_, 1), 0);
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }

  void TearDown() override {
    link_.reset();
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (listen_ >= 0) ::close(listen_);
    if (!login_.empty()) ::unlink(login_.c_str());
    if (!dir_.empty()) ::rmdir(dir_.c_str());
  }

  // Opens the link, then hands the accepted connection to telnetd.
  platform::Link& connect() {
    platform::LinkSettings s;
    s.telnet_host = "127.0.0.1:" + std::to_string(port_);
    link_ = platform::make_link(s);
    std::string error;
    EXPECT_TRUE(link_->open(s, error)) << error;
    pollfd p{listen_, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 5000), 1);
    const int conn = ::accept4(listen_, nullptr, nullptr, 0);
    EXPECT_GE(conn, 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_adddup2(&fa, conn, fd);
    posix_spawn_file_actions_addclose(&fa, conn);
    std::string exec_login = login_;
    char arg0[] = "telnetd", arg1[] = "-h", arg2[] = "-E";
    char* argv[] = {arg0, arg1, arg2, exec_login.data(), nullptr};
    EXPECT_EQ(::posix_spawn(&pid_, kTelnetd, &fa, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(conn);
    return *link_;
  }

  std::string dir_, login_;
  int listen_ = -1;
  int port_ = 0;
  pid_t pid_ = -1;
  std::unique_ptr<platform::Link> link_;
};

TEST_F(TelnetdTest, NegotiatesCarriesDataBothWaysAndDropsCarrierOnClose) {
  platform::Link& link = connect();
  const std::string greeting = read_link_until(link, "ORVANT LOGIN OK\r\n", 15000);
  ASSERT_NE(greeting.find("ORVANT LOGIN OK\r\n"), std::string::npos) << greeting;
  EXPECT_EQ(greeting.find('\xff'), std::string::npos) << "a telnet command reached the data";

  link.send(kPayload);
  const std::string expected = kPayload + "ORVANT BYE\r\n";
  const std::string echoed = read_link_until(link, "ORVANT BYE\r\n", 15000);
  EXPECT_EQ(echoed, expected);

  // The login program has ended; telnetd closes the connection.
  EXPECT_TRUE(wait_carrier_lost(link, 15000));
  EXPECT_EQ(link.carrier_lost(), 1);
  EXPECT_EQ(link.waiting(), 0);
}

}  // namespace
}  // namespace orv::test
