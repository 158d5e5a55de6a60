/*
 * Converts between doubles and plain decimal text without exponents, so what number_text writes
 * read_number can read back. Reading scans the characters first and hands std::from_chars only the
 * span it has checked. Writing takes rounded digits from std::to_chars and then places the point
 * and the zeros itself.
 */
#include "macros/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace orv::macros {

double read_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The sign is taken here because std::from_chars accepts no leading plus.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  bool point = false;
  bool digits = false;
  bool whole_digits = false;  // a non-zero digit before the point: at least 1
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (!point && c != '0') whole_digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value,
                                            std::chars_format::fixed);
  (void)end;
  // A range error leaves value at 0 and does not tell which way it went: a non-zero digit before
  // the point means too large, otherwise too small.
  if (error == std::errc::result_out_of_range)
    value = whole_digits ? std::numeric_limits<double>::max() : 0.0;
  return negative ? -value : value;
}

std::string number_text(double value, int digits) {
  if (value == 0.0 || !std::isfinite(value)) return "0";
  std::array<char, 400> buf{};
  const double magnitude = std::fabs(value);
  std::string out = value < 0 ? "-" : "";
  if (magnitude >= std::pow(10.0, digits)) {
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                 std::chars_format::fixed, 0);
    return out.append(buf.data(), r.ptr);
  }
  // d.ddddde±x: the rounded digits and the decimal exponent of the first.
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                               std::chars_format::scientific, digits - 1);
  const std::string_view sci(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
  const std::size_t e = sci.find('e');
  std::string mantissa;
  // For 1234.5 at 7 digits the text is 1.234500e+03: mantissa 12345, exponent 3, so four digits go
  // before the point.
  for (const char c : sci.substr(0, e))
    if (c != '.') mantissa += c;
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  int exponent = 0;
  std::string_view ex = sci.substr(e + 1);
  if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
  std::from_chars(ex.data(), ex.data() + ex.size(), exponent);

  if (exponent < 0) {
    out += '.';
    // 0.000123 has exponent -4, so three zeros stand before 123.
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    return out += mantissa;
  }
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (mantissa.size() <= whole) {
    out += mantissa;
    // Whole zeros trimmed above come back: 1200 has mantissa 12 and four whole digits, so two
    // zeros are added.
    return out.append(whole - mantissa.size(), '0');
  }
  out.append(mantissa, 0, whole);
  out += '.';
  return out.append(mantissa, whole);
}

std::string whole_part(std::string_view text) {
  std::string whole(text.substr(0, text.find('.')));
  // ".5" leaves nothing before the point and "-.5" only the sign.
  if (whole.empty() || whole == "-") return "0";
  return whole;
}

}  // namespace orv::macros
