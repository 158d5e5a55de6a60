#include <gtest/gtest.h>

#include <vector>

#include "platform/link.h"

namespace orv::platform {
namespace {

TEST(ReceiveBuffer, MarksAreTheLinksFlowControlPoints) {
  EXPECT_EQ(ReceiveBuffer::kCapacity, 2048u);
  EXPECT_EQ(ReceiveBuffer::kHighMark, 1536u);
  EXPECT_EQ(ReceiveBuffer::kLowMark, 512u);
}

// Fills past capacity, drains part, refills across the end of the ring:
// the bytes come out in order and a full buffer takes nothing more.
TEST(ReceiveBuffer, KeepsOrderAcrossTheRingsEndAndRefusesWhenFull) {
  ReceiveBuffer b;
  std::vector<std::uint8_t> in(3000);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 7);
  EXPECT_EQ(b.push(in.data(), in.size()), 2048u);
  EXPECT_EQ(b.space(), 0u);
  EXPECT_EQ(b.push(in.data(), 1), 0u);
  std::vector<std::uint8_t> out;
  for (int i = 0; i < 1500; ++i) out.push_back(b.pop());
  EXPECT_EQ(b.push(in.data() + 2048, 952), 952u);  // wraps round the ring
  EXPECT_EQ(b.size(), 1500u);
  while (!b.empty()) out.push_back(b.pop());
  EXPECT_EQ(out, in);
  EXPECT_EQ(b.pop(), 0);  // empty: 0, state unharmed
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.push(in.data(), 5), 5u);
  EXPECT_EQ(b.pop(), in[0]);
}

TEST(MakeLink, PortZeroIsNoLinkAndAPortBeyondFourIsRefused) {
  LinkSettings none;
  std::string error;
  auto null_link = make_link(none);
  EXPECT_TRUE(null_link->open(none, error));
  EXPECT_EQ(null_link->carrier_lost(), 0);
  EXPECT_EQ(null_link->waiting(), 0);
  EXPECT_EQ(null_link->read(), 0);
  EXPECT_EQ(null_link->poll_fd(), -1);

  LinkSettings bad_port;
  bad_port.comm_port = 7;
  auto serial = make_link(bad_port);
  EXPECT_FALSE(serial->open(bad_port, error));
  EXPECT_NE(error.find("Comm port 7"), std::string::npos) << error;
  EXPECT_EQ(serial->carrier_lost(), 0);  // not open: no carrier loss to report
  serial->send("x");                       // a no-op, not a crash
}

}  // namespace
}  // namespace orv::platform
