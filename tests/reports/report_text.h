// Helpers of the report tests: texts cut into lines and the sections of a
// scan report picked out by their headings.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "testlib/test_platform.h"

namespace orv::test {

// "a\nb" -> {"a", "b"}.
inline std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', from);
    out.emplace_back(text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
    if (nl == std::string_view::npos) return out;
    from = nl + 1;
  }
}

// Lines joined as a file holds them, each ended by CR LF.
inline std::string file_text(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The lines of a section: after `heading` and the line below it, up to the
// first empty line. `nth` picks a later list under the same heading (the
// corporate planets follow the personal ones).
inline std::vector<std::string> section(const std::vector<std::string>& report, std::string_view heading,
                                        int nth = 0) {
  auto it = std::find(report.begin(), report.end(), heading);
  if (it == report.end() || report.end() - it < 2) return {"<no heading>"};
  it += 2;
  for (;;) {
    auto end = std::find(it, report.end(), std::string());
    if (nth-- == 0) return {it, end};
    if (end == report.end()) return {"<no list>"};
    it = end + 1;
  }
}

inline std::string fixture_bytes(const std::string& name) {
  ScratchDir d;
  std::filesystem::copy_file(fixture_path("reports/" + name), d.path() + "/f");
  return d.read("f");
}

}  // namespace orv::test
