// Column tests and cuts on report and log lines. Columns count from 1; a
// cut past the end of a line gives what the line has (possibly nothing).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::reports {

inline bool begins_with(std::string_view line, std::string_view head) { return line.starts_with(head); }

inline bool ends_with(std::string_view line, std::string_view tail) { return line.ends_with(tail); }

// Columns a onwards of the line equal `text` exactly (the line is long
// enough to hold it).
inline bool columns_are(std::string_view line, std::size_t a, std::string_view text) {
  return line.size() >= a - 1 + text.size() && line.substr(a - 1, text.size()) == text;
}

// Columns a to b of the line, as far as the line reaches.
inline std::string_view columns(std::string_view line, std::size_t a, std::size_t b) {
  if (a - 1 >= line.size()) return {};
  return line.substr(a - 1, b - a + 1);
}

// Column a to the end of the line.
inline std::string_view from_column(std::string_view line, std::size_t a) {
  return a - 1 >= line.size() ? std::string_view() : line.substr(a - 1);
}

inline std::string_view trim_leading(std::string_view text) {
  const std::size_t i = text.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string_view() : text.substr(i);
}

// The text cut or padded with blanks to exactly `width` characters.
inline std::string padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace orv::reports
