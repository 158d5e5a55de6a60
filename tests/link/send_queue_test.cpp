// The outgoing queue and the stall watch, without a device: a writer that
// takes as much as the test says, and a clock the test moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/link.h"
#include "testlib/fake_link.h"

namespace orv::platform {
namespace {

std::vector<std::uint8_t> pattern(std::size_t n, int salt) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 31 + salt);
  return v;
}

// A device that takes at most `room` bytes before it fills up.
struct Device {
  std::size_t room = 0;
  bool broken = false;
  std::vector<std::uint8_t> got;
  long operator()(const std::uint8_t* bytes, std::size_t n) {
    if (broken) return -1;
    const std::size_t take = std::min(n, room);
    got.insert(got.end(), bytes, bytes + take);
    room -= take;
    return static_cast<long>(take);
  }
};

// Pieces go out in order across many partial writes and refills, and the
// queue never holds more than its capacity: text that would pass it is
// refused whole, not cut.
TEST(SendQueue, KeepsOrderAcrossPartialWritesAndRefusesWhatPassesTheCapacity) {
  SendQueue q;
  Device dev;
  std::vector<std::uint8_t> sent;
  for (int piece = 0; piece < 40; ++piece) {
    const auto bytes = pattern(3000 + static_cast<std::size_t>(piece), piece);
    ASSERT_TRUE(q.push(bytes.data(), bytes.size()));
    sent.insert(sent.end(), bytes.begin(), bytes.end());
    dev.room += 2500;  // the device drains a little slower than we send
    ASSERT_TRUE(q.flush(std::ref(dev)));
    EXPECT_EQ(q.size(), sent.size() - dev.got.size());
  }
  const std::size_t waiting = q.size();
  const auto too_much = pattern(SendQueue::kCapacity - waiting + 1, 7);
  EXPECT_FALSE(q.push(too_much.data(), too_much.size()));
  EXPECT_EQ(q.size(), waiting);
  EXPECT_TRUE(q.push(too_much.data(), too_much.size() - 1));  // exactly full
  EXPECT_EQ(q.size(), SendQueue::kCapacity);
  EXPECT_FALSE(q.push(too_much.data(), 1));
  sent.insert(sent.end(), too_much.begin(), too_much.end() - 1);

  dev.room = SIZE_MAX;
  ASSERT_TRUE(q.flush(std::ref(dev)));
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(dev.got, sent);
}

TEST(SendQueue, ABrokenDeviceIsReportedAndKeepsWhatWasNotTaken) {
  SendQueue q;
  Device dev;
  const auto bytes = pattern(100, 1);
  ASSERT_TRUE(q.push(bytes.data(), bytes.size()));
  dev.room = 30;
  ASSERT_TRUE(q.flush(std::ref(dev)));
  dev.broken = true;
  EXPECT_FALSE(q.flush(std::ref(dev)));
  EXPECT_EQ(q.size(), 70u);
}

// Only time during which bytes wait counts; any byte the peer takes starts
// the count again.
TEST(StallWatch, CountsOnlyTimeWithBytesWaitingAndNoneTaken) {
  constexpr std::int64_t kLimit = 30000;
  struct Step {
    std::int64_t now_ms;
    std::size_t waiting;
    std::uint64_t delivered;
    bool stalled;
    const char* why;
  };
  const Step steps[] = {
      {0, 0, 0, false, "idle"},
      // The link went unused for minutes (a menu was open): the first
      // waiting byte starts a fresh count, it is not 5 minutes old.
      {300000, 5, 0, false, "first byte waits"},
      {329999, 5, 0, false, "just under the limit"},
      {330000, 9, 4, false, "the peer took 4 bytes: count again"},
      {359999, 9, 4, false, "under the limit since then"},
      {360000, 9, 4, true, "limit reached with nothing taken"},
      {360001, 0, 13, false, "everything taken"},
      {500000, 1, 13, false, "waiting again after idling"},
      {530000, 1, 13, true, "limit again"},
  };
  StallWatch watch;
  for (const Step& s : steps) {
    EXPECT_EQ(watch.stalled(s.waiting, s.delivered, s.now_ms, kLimit), s.stalled) << s.why;
  }
}

// Links that do not read several bytes at once themselves get them from
// waiting and read, and none while the carrier is absent.
TEST(LinkReadSome, TheDefaultTakesWhatWaitingAndReadGive) {
  test::FakeLink::Wire wire;
  wire.incoming = "abcdefgh";
  test::FakeLink link(wire);
  std::uint8_t buf[8] = {};
  EXPECT_EQ(link.read_some(buf, 3), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "abc");
  wire.carrier = false;
  EXPECT_EQ(link.read_some(buf, 8), 0u);
  wire.carrier = true;
  EXPECT_EQ(link.read_some(buf, 8), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 5), "defgh");
  NullLink none;
  EXPECT_EQ(none.read_some(buf, 8), 0u);
  EXPECT_EQ(none.lost_reason(), "");
}

}  // namespace
}  // namespace orv::platform
