// The macro variables' number text: how results are written and how text
// is read back as a number.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "macros/number_text.h"

namespace orv::test {
namespace {

TEST(NumberText, WrittenWithoutBlankExponentOrLeadingZero) {
  struct Case {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {15, 16, "15"},
      {-8, 16, "-8"},
      {0, 16, "0"},
      {-0.0, 16, "0"},
      {0.5, 16, ".5"},
      {-0.5, 16, "-.5"},
      {12.100000001490116, 16, "12.10000000149012"},
      {1308.0400390625, 7, "1308.04"},          // 1308.04 in single precision
      {1058.93994140625, 7, "1058.94"},
      {9999999.6, 7, "10000000"},               // rounds up to the next power of ten
      {13086419, 7, "13086419"},                // above 7 digits: in full
      {1e16, 16, "10000000000000000"},
      {-123456789012345678.0, 16, "-123456789012345680"},
      {0.000123, 16, ".000123"},
      {0.001, 7, ".001"},
      {1.0 / 3, 7, ".3333333"},
      {2.0 / 3, 16, ".6666666666666666"},
      {100, 7, "100"},
      {120.5, 16, "120.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(macros::number_text(c.value, c.digits), c.text);
    // What is written reads back as the value it stands for.
    EXPECT_EQ(macros::number_text(macros::read_number(c.text), c.digits), c.text);
  }
  EXPECT_EQ(macros::whole_part("1308.04"), "1308");
  EXPECT_EQ(macros::whole_part("-.5"), "0");
  EXPECT_EQ(macros::whole_part(".53"), "0");
}

TEST(NumberText, ReadFromTheFrontOfTheText) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"123abc", 123},
      {"  -42", -42},
      {"+5", 5},
      {".5", 0.5},
      {"5.", 5},
      {"-.25x", -0.25},
      {"1.2.3", 1.2},
      {"1e5", 1},
      {"1,234", 1},
      {"-", 0},
      {".", 0},
      {"", 0},
      {"abc", 0},
      {"  57", 57},
      {"1308;", 1308},
      {std::string(400, '9'), DBL_MAX},
      {"-" + std::string(400, '9') + ".5", -DBL_MAX},
      {"." + std::string(400, '0') + "1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    EXPECT_EQ(macros::read_number(c.text), c.value);
  }
}

}  // namespace
}  // namespace orv::test
