// The serial link over a pseudo-terminal pair: the link opens the slave
// side as its device, the test plays the modem on the master side.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "link/link_helpers.h"
#include "platform/link.h"
#include "platform/link_serial.h"

namespace orv::test {
namespace {

using platform::LinkSettings;
constexpr std::size_t kLowMark = platform::ReceiveBuffer::kLowMark;

class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256];
    ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    path_ = name;
    // A cooked, slow setting for the link to replace and give back.
    termios t{};
    ASSERT_EQ(::tcgetattr(slave_, &t), 0);
    t.c_lflag |= ICANON | ECHO;
    ::cfsetispeed(&t, B1200);
    ::cfsetospeed(&t, B1200);
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &t), 0);
    ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
  }
  void TearDown() override {
    link_.reset();
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }

  platform::Link& open(std::int32_t bps, int handshake) {
    LinkSettings s;
    s.comm_port = 1;
    s.device_path = path_;
    s.baud_bps = bps;
    s.handshake = handshake;
    s.clock_ms = [this] { return now_ms_; };
    link_ = platform::make_link(s);
    std::string error;
    EXPECT_TRUE(link_->open(s, error)) << error;
    return *link_;
  }

  void master_write(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Holds the line with XOFF and makes sure the link has seen it: the
  // byte before it arrives only once the kernel has read both.
  void hold_with_xoff(platform::Link& link) {
    master_write("a\x13");
    ASSERT_EQ(read_link(link, 1), "a");
  }

  std::int64_t now_ms_ = 0;  // the link's clock
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  termios before_{};
  std::unique_ptr<platform::Link> link_;
};

struct LineSetting {
  std::int32_t bps;
  speed_t code;
  int handshake;
  bool ixon;
  bool crtscts;
};

TEST_F(SerialLinkTest, SetsSpeedFramingAndHandshakeAndGivesTheOldSettingsBack) {
  const LineSetting cases[] = {
      {2400, B2400, 0, false, false},
      {9600, B9600, 1, true, false},
      {19200, B19200, 2, false, true},
      {57600, B57600, 3, true, true},
      {115200, B115200, 0, false, false},
  };
  for (const LineSetting& c : cases) {
    SCOPED_TRACE(c.bps);
    platform::Link& link = open(c.bps, c.handshake);
    termios t{};
    ASSERT_EQ(::tcgetattr(slave_, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), c.code);
    EXPECT_EQ(::cfgetispeed(&t), c.code);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);  // raw
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.ixon);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.crtscts);
    // A pseudo-terminal has no modem lines: it counts as a carrier.
    EXPECT_EQ(link.carrier_lost(), 0);
    link.close();
    ASSERT_EQ(::tcgetattr(slave_, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B1200);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), before_.c_lflag & (ICANON | ECHO));
    EXPECT_EQ(t.c_iflag, before_.c_iflag);
    EXPECT_EQ(t.c_cflag, before_.c_cflag);
  }
}

TEST_F(SerialLinkTest, RefusesWhatCannotBeOpenedInOneLine) {
  struct Case {
    std::string path;
    std::int32_t bps;
    std::string says;
  };
  const Case cases[] = {
      {"/nonexistent/ttyS9", 9600, "/nonexistent/ttyS9"},
      {"/dev/null", 9600, "not a serial device"},
      {path_, 12345, "12345 bps"},
  };
  for (const Case& c : cases) {
    LinkSettings s;
    s.comm_port = 2;
    s.device_path = c.path;
    s.baud_bps = c.bps;
    auto link = platform::make_link(s);
    std::string error;
    EXPECT_FALSE(link->open(s, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(link->carrier_lost(), 0);
    EXPECT_EQ(link->waiting(), 0);
  }
}

// Without handshaking every byte value passes both ways unchanged.
TEST_F(SerialLinkTest, CarriesEveryByteBothWays) {
  platform::Link& link = open(38400, 0);
  const std::string bytes = all_bytes();
  master_write(bytes);
  EXPECT_EQ(read_link(link, bytes.size()), bytes);
  link.send(bytes);
  EXPECT_EQ(read_fd(master_, bytes.size()), bytes);
  master_write(bytes);
  EXPECT_EQ(read_link_some(link, bytes.size(), 100), bytes);
}

// A received XOFF holds our sending until XON, without making `send`
// wait; neither reaches the buffer, and the held text leaves as soon as
// the link is used after the XON.
TEST_F(SerialLinkTest, ReceivedXoffHoldsSendingUntilXonAndBothAreConsumed) {
  platform::Link& link = open(9600, 1);
  master_write("a\x13");
  EXPECT_EQ(read_link(link, 1), "a");
  link.send("held");
  EXPECT_EQ(link.send_pending(), 4u) << "sent despite XOFF";
  master_write("\x11" "b");
  EXPECT_EQ(pump_and_read_fd(link, master_, 4), "held");
  EXPECT_EQ(link.send_pending(), 0u);
  EXPECT_EQ(read_link(link, 1), "b");
  EXPECT_EQ(link.waiting(), 0);
  EXPECT_EQ(link.carrier_lost(), 0);
}

// A peer that never sends XON does not freeze the program: sending returns
// at once, and once the text has waited the stall limit the link is lost
// with the reason, after the bytes already received have been read.
TEST_F(SerialLinkTest, XoffWithoutXonIsAStallReportedAfterTheLimit) {
  platform::Link& link = open(9600, 1);
  hold_with_xoff(link);
  for (int key = 0; key < 500; ++key) link.send("k");
  EXPECT_EQ(link.send_pending(), 500u);
  master_write("late");
  now_ms_ = platform::kSendStallLimitMs - 1;
  EXPECT_EQ(link.carrier_lost(), 0);
  EXPECT_EQ(link.lost_reason(), "");
  EXPECT_EQ(read_link(link, 4), "late");  // receiving goes on meanwhile
  now_ms_ = platform::kSendStallLimitMs;
  EXPECT_EQ(link.carrier_lost(), 1);
  EXPECT_EQ(link.lost_reason(), "Link stalled: the peer sent XOFF and no XON");
  EXPECT_EQ(link.send_pending(), 0u);
  link.send("more");  // dropped, at once
  EXPECT_EQ(link.send_pending(), 0u);
  EXPECT_EQ(link.carrier_lost(), 1);
  EXPECT_EQ(link.waiting(), 0);
}

// More text than the queue holds while the line is held is a lost link
// too, at once, rather than text silently cut.
TEST_F(SerialLinkTest, TextPastTheQueueUnderXoffLosesTheLink) {
  platform::Link& link = open(9600, 1);
  hold_with_xoff(link);
  const std::string line(1000, 'x');
  int sent = 0;
  while (link.carrier_lost() == 0 && sent < 100) {
    link.send(line);
    ++sent;
  }
  EXPECT_EQ(sent, static_cast<int>(platform::SendQueue::kCapacity / line.size()) + 1);
  EXPECT_EQ(link.lost_reason(), "Link lost: more than 64 KiB waited to be sent");
}

TEST(SerialStallReason, NamesTheLineThatHolds) {
  using platform::Cts;
  struct Case {
    int handshake;
    Cts cts;
    const char* says;
  };
  const Case cases[] = {
      {0, Cts::kUnknown, "Link stalled: the serial device takes nothing"},
      {0, Cts::kLow, "Link stalled: the serial device takes nothing"},  // CTS not watched
      {1, Cts::kHigh, "Link stalled: the peer sent XOFF and no XON"},
      {1, Cts::kUnknown, "Link stalled: the peer sent XOFF and no XON"},
      {2, Cts::kLow, "Link stalled: the modem holds CTS low"},
      {2, Cts::kHigh, "Link stalled: the serial device takes nothing"},
      {3, Cts::kLow, "Link stalled: the modem holds CTS low"},
      {3, Cts::kHigh, "Link stalled: the peer sent XOFF and no XON"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::serial_stall_reason(c.handshake, c.cts), c.says)
        << "handshake " << c.handshake << " cts " << static_cast<int>(c.cts);
  }
}

// Above the high mark one XOFF goes out; reading below the low mark sends
// one XON; every byte received arrives.
TEST_F(SerialLinkTest, SendsXoffAboveTheHighMarkAndXonBelowTheLowMark) {
  platform::Link& link = open(57600, 1);
  std::string data;
  for (int i = 0; i < 1700; ++i) data += static_cast<char>('A' + i % 26);
  master_write(data);
  // Let the link take in what has arrived until it holds the sender.
  std::string from_link;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  pollfd p{master_, POLLIN, 0};
  while (::poll(&p, 1, 0) == 0 && ms_left(deadline) > 0) {
    EXPECT_EQ(link.waiting(), 1);
    pollfd q{link.poll_fd(), POLLIN, 0};
    ::poll(&q, 1, 20);
  }
  EXPECT_EQ(read_fd(master_, 1, 0), "\x13");
  // Down to 512 buffered: no XON yet; one byte fewer: XON, once.
  std::string got;
  while (got.size() < data.size() - kLowMark) got += static_cast<char>(link.read());
  EXPECT_EQ(::poll(&p, 1, 100), 0) << "XON too early";
  got += static_cast<char>(link.read());
  EXPECT_EQ(read_fd(master_, 2, 100), "\x11");  // one XON, nothing after it
  got += read_link(link, data.size() - got.size());
  EXPECT_EQ(got, data);
}

// The far side going away drops the carrier once what it sent is read.
TEST_F(SerialLinkTest, DeviceHangUpIsCarrierLossAfterTheLastByte) {
  platform::Link& link = open(2400, 0);
  master_write("bye");
  EXPECT_EQ(read_link(link, 3), "bye");
  ::close(master_);
  master_ = -1;
  EXPECT_TRUE(wait_carrier_lost(link));
  EXPECT_EQ(link.carrier_lost(), 1);
  EXPECT_EQ(link.lost_reason(), "Link lost: the serial device hung up");
  EXPECT_EQ(link.waiting(), 0);
  link.send("nobody");  // dropped, no crash
  EXPECT_EQ(link.carrier_lost(), 1);
}

}  // namespace
}  // namespace orv::test
