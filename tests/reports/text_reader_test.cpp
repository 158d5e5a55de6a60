// The text reader's form that fills a caller's line gives the same lines
// and end flags as the form that returns them, whatever the line ends,
// block sizes and line lengths.
#include <gtest/gtest.h>

#include <random>

#include "platform/dos.h"
#include "screen/files.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

TEST(TextReader, FillingFormMatchesTheReturningForm) {
  ScratchDir dir;
  const platform::Dos dos(dir.path());
  std::mt19937 rng(7);
  const std::string pieces[] = {"\r\n", "\r", "\n", "\n\r", "a", "Sector  : 12", std::string(40, 'x'), "\x1a", " "};
  for (int round = 0; round < 60; ++round) {
    std::string bytes;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) bytes += pieces[rng() % std::size(pieces)];
    if (round % 10 == 0) bytes += std::string(screen::TextReader::kMaxLineLength + 100, 'y') + "\r\nz";
    dir.write("f.txt", bytes);
    for (std::size_t block : {1u, 3u, 8u, 4096u}) {
      screen::TextReader a(dos, block), b(dos, block);
      int end_a = 0, state_a = 0, end_b = 0, state_b = 0;
      std::string line = "old text that must go";
      int lines = 0;
      do {
        const std::string expected = a.read_text_line("f.txt", end_a, state_a);
        b.read_text_line("f.txt", line, end_b, state_b);
        ASSERT_EQ(line, expected) << "round " << round << " block " << block << " line " << lines;
        ASSERT_EQ(end_b, end_a);
        ASSERT_EQ(state_b, state_a);
        ++lines;
      } while (end_a == 0);
    }
  }
}

}  // namespace
}  // namespace orv::test
