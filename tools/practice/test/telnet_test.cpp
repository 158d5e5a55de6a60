// The telnet layer: what the game offers, what it answers, and what of
// the player's bytes reaches the game.
#include <gtest/gtest.h>

#include "telnet.h"

namespace orv::practice {
namespace {

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

TEST(Telnet, GreetingOffersEchoAndSuppressGoAheadAndAsksForTheTerminalType) {
  EXPECT_EQ(telnet_greeting(), bytes({255, 251, 1, 255, 251, 3, 255, 253, 24}));
}

TEST(Telnet, CommandsAreTakenOffAndAnswered) {
  const struct {
    std::string in;
    std::string data;
    std::string reply;
  } cases[] = {
      {bytes({255, 253, 1, 255, 253, 3}) + "x", "x", ""},           // agreed to what was offered
      {bytes({255, 253, 31}), "", bytes({255, 252, 31})},            // window size: refused
      {bytes({255, 251, 32}), "", bytes({255, 254, 32})},            // terminal speed: refused
      {bytes({255, 251, 24}), "", bytes({255, 250, 24, 1, 255, 240})},  // terminal type: asked for
      {bytes({255, 252, 24, 255, 254, 1}), "", ""},                  // refusals need no answer
      {"a" + bytes({255, 255}) + "b", "a\xff" "b", ""},             // an escaped 255
      {"a" + bytes({255, 241, 255, 249}) + "b", "ab", ""},          // NOP and GA
      {"1\r\n2\r" + bytes({0}) + "3\r4\n5", "1\r2\r3\r4\r5", ""},   // every Enter one CR
      {bytes({0xb0, 0xb1, 0xb2, 0xb3, 0xb4, 0xb5}), bytes({0xb0, 0xb1, 0xb2, 0xb3, 0xb4, 0xb5}), ""},
  };
  for (const auto& c : cases) {
    TelnetReader reader;
    std::string data, reply;
    reader.feed(c.in, data, reply);
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(reply, c.reply);
  }
}

TEST(Telnet, SequencesSplitAcrossReadsAndTheTerminalType) {
  TelnetReader reader;
  std::string data, reply;
  const std::string all = "ab\r" + bytes({255, 250, 24, 0}) + "ANSI" + bytes({255, 240}) + "\ncd" + bytes({255, 251, 24});
  for (char c : all) reader.feed(std::string(1, c), data, reply);
  EXPECT_EQ(data, "ab\rcd");
  EXPECT_EQ(reader.terminal_type(), "ANSI");
  EXPECT_EQ(reply, bytes({255, 250, 24, 1, 255, 240}));
  // Asked only once.
  reply.clear();
  reader.feed(bytes({255, 251, 24}), data, reply);
  EXPECT_EQ(reply, "");
}

}  // namespace
}  // namespace orv::practice
