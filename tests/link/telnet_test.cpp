// The telnet link against a peer played by the test: a listening socket on
// the loopback interface whose accepted connection the test writes raw
// telnet bytes to and reads the link's answers from.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "link/link_helpers.h"
#include "platform/link.h"
#include "platform/link_telnet.h"

namespace orv::test {
namespace {

using platform::LinkSettings;

constexpr char IAC = '\xff', DONT = '\xfe', DO = '\xfd', WONT = '\xfc', WILL = '\xfb';
constexpr char SB = '\xfa', SE = '\xf0', NOP = '\xf1', GA = '\xf9';
constexpr char BINARY = 0, ECHO_ = 1, SGA = 3, TTYPE = 24, NAWS = 31, COMPRESS2 = 86;

std::string cmd(char verb, char option) { return std::string{IAC, verb, option}; }

class RawPeer {
 public:
  // `receive_buffer_bytes` above 0 shrinks the connection's receive
  // buffer, so that a peer that does not read fills up after a few KiB.
  explicit RawPeer(int family = AF_INET, int receive_buffer_bytes = 0) : family_(family) {
    listen_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before listening: the accepted connection inherits it, and the
    // window it offers is fixed when the connection is made.
    if (receive_buffer_bytes > 0)
      ::setsockopt(listen_, SOL_SOCKET, SO_RCVBUF, &receive_buffer_bytes,
                   sizeof receive_buffer_bytes);
    sockaddr_storage ss{};
    socklen_t len = 0;
    if (family == AF_INET) {
      auto* a = reinterpret_cast<sockaddr_in*>(&ss);
      a->sin_family = AF_INET;
      a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      len = sizeof *a;
    } else {
      auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
      a->sin6_family = AF_INET6;
      a->sin6_addr = in6addr_loopback;
      len = sizeof *a;
    }
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&ss), len) != 0 ||
        ::listen(listen_, 1) != 0)
      return;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&ss), &len);
    port_ = family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port)
                              : ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port);
  }
  ~RawPeer() {
    hang_up();
    if (listen_ >= 0) ::close(listen_);
  }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool ok() const { return port_ != 0; }
  int port() const { return port_; }
  std::string address() const {
    return (family_ == AF_INET ? "127.0.0.1:" : "[::1]:") + std::to_string(port_);
  }
  // The link's connection (the kernel completed it when the link opened).
  bool accept() {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1) return false;
    conn_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    return conn_ >= 0;
  }
  int conn() const { return conn_; }
  void send(std::string_view bytes) {
    ASSERT_EQ(::send(conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  std::string receive(std::size_t n, int timeout_ms = 5000) { return read_fd(conn_, n, timeout_ms); }
  // What the link answers to what it has been sent: the link reads (and
  // so answers) only when called, as the program's loop calls it.
  std::string answers(platform::Link& link, std::size_t n) {
    std::string got;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (got.size() < n && ms_left(deadline) > 0) {
      link.waiting();
      got += read_fd(conn_, n - got.size(), 20);
    }
    return got;
  }
  // True when nothing more arrives within `ms`.
  bool quiet(int ms) {
    pollfd p{conn_, POLLIN, 0};
    return ::poll(&p, 1, ms) == 0;
  }
  void hang_up() {
    if (conn_ >= 0) ::close(conn_);
    conn_ = -1;
  }

 private:
  int family_;
  int listen_ = -1;
  int conn_ = -1;
  int port_ = 0;
};

class TelnetLinkTest : public ::testing::Test {
 protected:
  // Opens a telnet link to `peer` and takes the connection on its side.
  platform::Link& connect(RawPeer& peer, std::string address = {}) {
    LinkSettings s;
    s.telnet_host = address.empty() ? peer.address() : address;
    s.clock_ms = [this] { return now_ms_; };
    link_ = platform::make_link(s);
    std::string error;
    EXPECT_TRUE(link_->open(s, error)) << error;
    EXPECT_TRUE(peer.accept());
    return *link_;
  }

  // Sends pieces of a numbered text to a peer that reads nothing until
  // some of it waits in the link's own queue (the socket is full); returns
  // everything sent. Every send returns at once.
  std::string fill_until_queued(platform::Link& link) {
    // A small send buffer on the link's side too (which also ends the
    // kernel's growing of it), so that a few KiB fill the socket.
    const int small = 4096;
    ::setsockopt(link.poll_fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    std::string all;
    for (int i = 0; i < 4096 && link.send_pending() == 0; ++i) {
      std::string piece = "line " + std::to_string(i) + " ";
      piece.resize(256, '.');
      link.send(piece);
      all += piece;
    }
    EXPECT_GT(link.send_pending(), 0u) << "the socket never filled";
    EXPECT_EQ(link.carrier_lost(), 0);
    return all;
  }

  std::int64_t now_ms_ = 0;  // the link's clock
  std::unique_ptr<platform::Link> link_;
};

TEST_F(TelnetLinkTest, AnswersNegotiationAndKeepsCommandsOutOfTheData) {
  RawPeer peer;
  platform::Link& link = connect(peer);
  peer.send("Hi" + cmd(WILL, ECHO_) + cmd(WILL, SGA) + cmd(DO, SGA) + cmd(WILL, BINARY) +
            cmd(DO, BINARY) + cmd(DO, ECHO_) + cmd(DO, TTYPE) + cmd(WILL, '\xc8') +
            cmd(DO, NAWS) + cmd(WONT, '\xc9') + cmd(WILL, ECHO_) + "there");
  EXPECT_EQ(read_link(link, 7), "Hithere");
  // Echo, go-ahead suppression and binary accepted; everything else refused;
  // an option already in force, or already off, is not answered again.
  const std::string answers = cmd(DO, ECHO_) + cmd(DO, SGA) + cmd(WILL, SGA) + cmd(DO, BINARY) +
                              cmd(WILL, BINARY) + cmd(WONT, ECHO_) + cmd(WONT, TTYPE) +
                              cmd(DONT, '\xc8') + cmd(WONT, NAWS);
  EXPECT_EQ(peer.receive(answers.size()), answers);
  EXPECT_TRUE(peer.quiet(50));
  EXPECT_EQ(link.waiting(), 0);
  EXPECT_EQ(link.carrier_lost(), 0);
}

// Odd or broken command sequences never leak into the data and leave the
// parser able to answer the next negotiation.
TEST_F(TelnetLinkTest, SurvivesMalformedAndUnknownSequences) {
  struct Case {
    const char* name;
    std::string peer_sends;
    std::string data;
  };
  const std::string sb_ttype = std::string{IAC, SB, TTYPE, 1, IAC, SE};
  const Case cases[] = {
      {"nop and go-ahead", std::string("A") + IAC + NOP + "B" + IAC + GA + "C", "ABC"},
      {"escaped 255", std::string("A") + IAC + IAC + "B", "A\xff" "B"},
      {"unknown command", std::string("A") + IAC + '\x10' + "B", "AB"},
      {"subnegotiation", "A" + sb_ttype + "B", "AB"},
      {"unknown subnegotiation with 255 inside",
       std::string("A") + IAC + SB + '\xc8' + "x" + IAC + IAC + "y" + IAC + SE + "B", "AB"},
      {"long subnegotiation", std::string("A") + IAC + SB + '\xc8' + std::string(5000, 'z') + IAC +
                                  SE + "B", "AB"},
      {"stray SE", std::string("A") + IAC + SE + "B", "AB"},
      // A server that starts compression we never agreed to: the text
      // after the marker is plain text and must arrive as it is.
      {"unasked compression start", std::string("A") + IAC + SB + COMPRESS2 + IAC + SE + "B", "AB"},
      // Longer than libtelnet's own subnegotiation buffer: its tail must
      // not leak into the data.
      {"subnegotiation past the parser's buffer",
       std::string("A") + IAC + SB + '\xc8' + std::string(20000, 'z') + IAC + SE + "B", "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawPeer peer;
    platform::Link& link = connect(peer);
    peer.send(c.peer_sends + "|");
    const std::string got = read_link_until(link, "|");
    EXPECT_EQ(got, c.data + "|");
    peer.send(cmd(DO, TTYPE));
    EXPECT_EQ(peer.answers(link, 3), cmd(WONT, TTYPE));
    EXPECT_EQ(link.carrier_lost(), 0);
  }
  // Broken subnegotiation endings: whatever the parser makes of them, no
  // command byte reaches the data and it goes on answering.
  const std::string broken[] = {
      std::string{IAC, SB, TTYPE, 'x', IAC, 'q'},
      std::string{IAC, SB, IAC, SE},
      std::string{IAC, SB, NAWS, 0, 80, 0, 24, SE},
  };
  for (const std::string& b : broken) {
    RawPeer peer;
    platform::Link& link = connect(peer);
    peer.send("<" + b + IAC + SE + ">");
    peer.send(cmd(DO, TTYPE));
    EXPECT_EQ(peer.answers(link, 3), cmd(WONT, TTYPE));
    std::string got;
    while (link.waiting()) got += static_cast<char>(link.read());
    EXPECT_EQ(got.find('\xff'), std::string::npos);
    EXPECT_NE(got.find('>'), std::string::npos) << got;
    EXPECT_EQ(link.carrier_lost(), 0);
  }
}

TEST_F(TelnetLinkTest, PeerClosingMidSequenceDropsTheCarrierAfterTheLastData) {
  const std::string endings[] = {
      std::string{IAC},
      std::string{IAC, WILL},
      std::string{IAC, SB, TTYPE, 1},
      std::string{IAC, SB, TTYPE, IAC},
      std::string{},
  };
  for (const std::string& e : endings) {
    RawPeer peer;
    platform::Link& link = connect(peer);
    peer.send("last words" + e);
    peer.hang_up();
    EXPECT_EQ(read_link(link, 10), "last words");
    EXPECT_TRUE(wait_carrier_lost(link));
    EXPECT_EQ(link.waiting(), 0);
    EXPECT_EQ(link.read(), 0);
    link.send("anyone?\r");  // dropped, no signal, no crash
    EXPECT_EQ(link.carrier_lost(), 1);  // and stays lost
    EXPECT_EQ(link.poll_fd(), -1);
  }
}

TEST_F(TelnetLinkTest, CarriesEveryByteBothWaysOutsideBinaryMode) {
  RawPeer peer;
  platform::Link& link = connect(peer);
  // On the wire outside binary mode 255 is doubled and CR is CR NUL.
  std::string wire;
  for (const char ch : all_bytes()) {
    wire += ch;
    if (ch == IAC) wire += IAC;
    if (ch == '\r') wire += '\0';
  }
  peer.send(wire);
  EXPECT_EQ(read_link(link, 256), all_bytes());

  link.send(all_bytes() + "\r\n" + "\r");
  // CR LF stays as it is; a lone CR, here and at the end, gets its NUL.
  const std::string expected = wire + "\r\n" + std::string("\r\0", 2);
  EXPECT_EQ(peer.receive(expected.size()), expected);
  EXPECT_TRUE(peer.quiet(20));
}

TEST_F(TelnetLinkTest, BinaryModeSendsCrAloneAndKeepsNulAfterCr) {
  RawPeer peer;
  platform::Link& link = connect(peer);
  peer.send(cmd(WILL, BINARY) + cmd(DO, BINARY));
  EXPECT_EQ(peer.answers(link, 6), cmd(DO, BINARY) + cmd(WILL, BINARY));
  peer.send(std::string("\r\0x", 3) + IAC + IAC);
  EXPECT_EQ(read_link(link, 4), std::string("\r\0x\xff", 4));
  link.send("\ra\xff");
  EXPECT_EQ(peer.receive(4), "\ra\xff\xff");
}

// Above the high mark the link leaves the socket alone (TCP holds the
// sender back) and still loses nothing.
TEST_F(TelnetLinkTest, StopsReadingTheSocketAboveTheHighMarkAndLosesNothing) {
  RawPeer peer;
  platform::Link& link = connect(peer);
  std::string data;
  for (int i = 0; i < 10000; ++i) data += static_cast<char>('a' + i % 23);
  peer.send(data);
  // Wait until all of it lies in the link's socket.
  int unread = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (unread < 10000 && ms_left(deadline) > 0) {
    pollfd p{link.poll_fd(), POLLIN, 0};
    ::poll(&p, 1, 20);
    ::ioctl(link.poll_fd(), FIONREAD, &unread);
  }
  ASSERT_EQ(unread, 10000);
  EXPECT_EQ(link.waiting(), 1);
  ::ioctl(link.poll_fd(), FIONREAD, &unread);
  const int after_first = unread;
  EXPECT_GE(after_first, 10000 - static_cast<int>(platform::ReceiveBuffer::kCapacity));
  EXPECT_LT(after_first, 10000);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(link.waiting(), 1);
  ::ioctl(link.poll_fd(), FIONREAD, &unread);
  EXPECT_EQ(unread, after_first);

  // A large stream under back-pressure arrives whole.
  std::string more;
  for (int i = 0; i < 300000; ++i) more += static_cast<char>('A' + (i * 7) % 26);
  std::thread writer([&] {
    const char* p = more.data();
    std::size_t left = more.size();
    while (left > 0) {
      const ssize_t n = ::send(peer.conn(), p, left, MSG_NOSIGNAL);
      if (n <= 0) return;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  });
  const std::string got = read_link(link, data.size() + more.size(), 20000);
  writer.join();
  EXPECT_TRUE(got == data + more) << "received " << got.size() << " bytes";
}

TEST_F(TelnetLinkTest, ReachesNamesAndIpv6Addresses) {
  {
    RawPeer peer;
    platform::Link& link = connect(peer, "localhost:" + std::to_string(peer.port()));
    peer.send("v4");
    EXPECT_EQ(read_link(link, 2), "v4");
  }
  RawPeer peer6(AF_INET6);
  if (!peer6.ok()) GTEST_SKIP() << "no IPv6 loopback here";
  platform::Link& link = connect(peer6);
  peer6.send("v6");
  EXPECT_EQ(read_link(link, 2), "v6");
  link.send("ok");
  EXPECT_EQ(peer6.receive(2), "ok");
}

TEST_F(TelnetLinkTest, RefusesUnreachableAndBadAddressesInOneLine) {
  int closed_port = 0;
  {
    RawPeer gone;  // a port nobody listens on once this closes
    closed_port = gone.port();
  }
  struct Case {
    std::string address;
    std::string says;
  };
  const Case cases[] = {
      {"127.0.0.1:" + std::to_string(closed_port), "Connection refused"},
      {"nonexistent.invalid", "Cannot find host nonexistent.invalid"},
      {"127.0.0.1:0", "Bad telnet address"},
      {"127.0.0.1:65536", "Bad telnet address"},
      {"127.0.0.1:telnet", "Bad telnet address"},
      {"[::1", "Bad telnet address"},
      {":23", "Bad telnet address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    LinkSettings s;
    s.telnet_host = c.address;
    auto link = platform::make_link(s);
    std::string error;
    EXPECT_FALSE(link->open(s, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(link->carrier_lost(), 0);
    EXPECT_EQ(link->waiting(), 0);
    link->send("x");
  }
}

// A peer that stopped reading: sending never waits, receiving goes on, and
// once the queued text has waited the stall limit the link is lost with
// its reason.
TEST_F(TelnetLinkTest, APeerThatReadsNothingIsAStallNotAFreeze) {
  RawPeer peer(AF_INET, 4096);
  platform::Link& link = connect(peer);
  fill_until_queued(link);
  for (int key = 0; key < 1000; ++key) link.send("k");
  peer.send("still talking");
  EXPECT_EQ(read_link(link, 13), "still talking");
  now_ms_ += platform::kSendStallLimitMs - 1;
  EXPECT_EQ(link.carrier_lost(), 0);
  EXPECT_EQ(link.lost_reason(), "");
  now_ms_ += 1;
  EXPECT_EQ(link.carrier_lost(), 1);
  EXPECT_EQ(link.lost_reason(), "Link stalled: the game host took nothing for 30 s");
  EXPECT_EQ(link.poll_fd(), -1);
  EXPECT_EQ(link.send_pending(), 0u);
  link.send("x");
  EXPECT_EQ(link.carrier_lost(), 1);
}

// A peer that is slow but takes its text within the limit loses nothing:
// the queue goes out in order as the link is used.
TEST_F(TelnetLinkTest, APeerThatCatchesUpGetsEveryByteInOrder) {
  RawPeer peer(AF_INET, 4096);
  platform::Link& link = connect(peer);
  const std::string sent = fill_until_queued(link);
  now_ms_ += platform::kSendStallLimitMs - 1;
  link.pump();
  EXPECT_EQ(pump_and_read_fd(link, peer.conn(), sent.size(), 20000), sent);
  EXPECT_EQ(link.send_pending(), 0u);
  now_ms_ += 10 * platform::kSendStallLimitMs;  // nothing waits: no stall
  EXPECT_EQ(link.carrier_lost(), 0);
}

TEST_F(TelnetLinkTest, TextPastTheQueueLosesTheLinkAtOnce) {
  RawPeer peer(AF_INET, 4096);
  platform::Link& link = connect(peer);
  fill_until_queued(link);
  const std::string line(1024, 'y');
  int sends = 0;
  while (link.carrier_lost() == 0 && sends < 1000) {
    link.send(line);
    ++sends;
  }
  // The queue holds 64 sends of this line; the kernel may still take some
  // more meanwhile (its buffers grow while a slow machine runs the test),
  // but the link is lost well before the loop's end, and says why.
  EXPECT_LE(sends, 2 * static_cast<int>(platform::SendQueue::kCapacity / line.size()) + 1);
  EXPECT_EQ(link.carrier_lost(), 1);
  EXPECT_EQ(link.lost_reason(), "Link stalled: the game host is not reading (64 KiB waiting)");
}

// A burst of negotiation from a peer that reads none of the answers: the
// answers queue up, and the text after the burst still arrives.
TEST_F(TelnetLinkTest, AnswersToAFloodOfRequestsNeverHoldUpTheText) {
  RawPeer peer(AF_INET, 4096);
  platform::Link& link = connect(peer);
  fill_until_queued(link);
  std::string flood;
  for (int i = 0; i < 8000; ++i) flood += cmd(DO, TTYPE);
  std::thread writer([&] { peer.send(flood + "after the flood"); });
  const std::string got = read_link_until(link, "after the flood", 20000);
  writer.join();
  EXPECT_EQ(got, "after the flood");
  EXPECT_GT(link.send_pending(), 0u);
  EXPECT_EQ(link.carrier_lost(), 0);
}

// The peer closing is told apart from a stall.
TEST_F(TelnetLinkTest, SaysWhyTheLinkWasLost) {
  RawPeer peer;
  platform::Link& link = connect(peer);
  EXPECT_EQ(link.lost_reason(), "");
  peer.hang_up();
  EXPECT_TRUE(wait_carrier_lost(link));
  EXPECT_EQ(link.lost_reason(), "The game host closed the connection");
  link.close();
  EXPECT_EQ(link.lost_reason(), "");
}

TEST_F(TelnetLinkTest, RefusesCompressionAndReadsInBoundedPieces) {
  RawPeer peer;
  platform::Link& link = connect(peer);
  peer.send(cmd(WILL, COMPRESS2) + cmd(DO, COMPRESS2));
  EXPECT_EQ(peer.answers(link, 6), cmd(DONT, COMPRESS2) + cmd(WONT, COMPRESS2));
  std::string data;
  for (int i = 0; i < 5000; ++i) data += static_cast<char>('a' + i % 26);
  peer.send(data);
  EXPECT_EQ(read_link_some(link, data.size(), 700), data);
}

// The filter that keeps subnegotiations from libtelnet sees the stream in
// whatever pieces it comes: here one byte at a time, with a compression
// marker, a subnegotiation broken off by a command (which still counts,
// as the parser reads it) and an escaped 255 inside one.
TEST(TelnetStream, DropsSubnegotiationsSplitAnywhere) {
  platform::ReceiveBuffer buffer;
  std::string answers;
  platform::TelnetStream stream(buffer, [&](const std::uint8_t* b, std::size_t n) {
    answers.append(reinterpret_cast<const char*>(b), n);
  });
  const std::string wire = std::string("one ") + IAC + SB + COMPRESS2 + IAC + SE + "two " + IAC +
                           SB + COMPRESS2 + "x" + IAC + WILL + ECHO_ + "three " + IAC + SB +
                           TTYPE + IAC + IAC + IAC + SE + IAC + IAC + "four";
  for (const char c : wire) {
    const auto b = static_cast<std::uint8_t>(c);
    stream.receive(&b, 1);
  }
  std::string got;
  while (!buffer.empty()) got += static_cast<char>(buffer.pop());
  EXPECT_EQ(got, "one two three \xff" "four");
  EXPECT_EQ(answers, cmd(DO, ECHO_));
  EXPECT_TRUE(stream.remote_echo());
}

// More data than the buffer holds at once waits in front of it, in order.
TEST(TelnetStream, QueuesWhatTheBufferCannotTakeAndAnswersThroughTheSender) {
  platform::ReceiveBuffer buffer;
  std::string answers;
  platform::TelnetStream stream(buffer, [&](const std::uint8_t* b, std::size_t n) {
    answers.append(reinterpret_cast<const char*>(b), n);
  });
  std::string wire = cmd(DO, TTYPE);
  std::string data;
  for (int i = 0; i < 5000; ++i) data += static_cast<char>('0' + i % 10);
  wire += data;
  stream.receive(reinterpret_cast<const std::uint8_t*>(wire.data()), wire.size());
  EXPECT_EQ(answers, cmd(WONT, TTYPE));
  EXPECT_EQ(buffer.size(), platform::ReceiveBuffer::kCapacity);
  EXPECT_EQ(stream.overflow(), 5000 - platform::ReceiveBuffer::kCapacity);
  std::string got;
  while (!buffer.empty()) {
    got += static_cast<char>(buffer.pop());
    stream.refill();
  }
  EXPECT_EQ(got, data);
  EXPECT_EQ(stream.overflow(), 0u);
}

}  // namespace
}  // namespace orv::test
