// The searches' four-at-a-time field reading gives what `parse_int` gives
// (the table's own reading) for every field over an alphabet of digits,
// blanks, signs, letters and control and high bytes.
#include "navigation/warp_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/ega.h"

namespace orv::test {
namespace {

TEST(WarpFields, FieldValueMatchesParseInt) {
  const std::string alphabet = std::string(" 0123456789-a\t\xff:/") + '\0';
  std::string f(4, ' ');
  int mismatches = 0;
  for (char a : alphabet)
    for (char b : alphabet)
      for (char c : alphabet)
        for (char d : alphabet) {
          f = {a, b, c, d};
          if (navigation::detail::field_value(f.data()) != screen::parse_int(f)) {
            if (++mismatches < 5) ADD_FAILURE() << "field \"" << f << "\"";
          }
        }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace orv::test
