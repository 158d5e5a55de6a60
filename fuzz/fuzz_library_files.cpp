// The files the library, the ship control center and the utility menu read:
// any bytes as the scan report, a viewed file and OVUTIL.FIL. Entries stay
// 76 characters, the viewer's range stays inside what was read, every
// limit holds, and OVUTIL.FIL is written back as nine lines that read
// back to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/library.h"
#include "config/shell.h"
#include "config/ship_control.h"
#include "fuzz_support.h"
#include "platform/dos.h"
#include "screen/ui.h"

namespace {

void check_entries(const orv::screen::NameList& names) {
  for (int i = 0; i <= names.last(); ++i)
    if (names.get(i).size() != orv::screen::kNameWidth) std::abort();
}

void check_range(const orv::config::ViewerRange& r, int filled, int limit) {
  if (filled < 1 || filled > limit) std::abort();
  if (r.top != 1 || r.bottom < 1 || r.bottom > 22 || r.bottom > filled) std::abort();
  if (r.last < 0 || r.last > filled) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = orv::fuzz::scratch_dir("library");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  orv::fuzz::write_all(dir + "/F.DAT", bytes);
  orv::fuzz::write_all(dir + "/OVUTIL.FIL", bytes);
  const orv::platform::Dos dos(dir);
  orv::screen::NameList names;

  for (const orv::config::ReportSection& s : orv::config::kReportSections) {
    orv::config::ViewerRange r;
    const auto result = orv::config::read_report_section(dos, "F.DAT", s, names, r);
    if (result == orv::config::ReadResult::kNoFile) std::abort();
    if (result == orv::config::ReadResult::kRead) {
      check_entries(names);
      check_range(r, names.last(), s.most_lines);
    }
  }
  orv::config::ViewerRange r;
  if (orv::config::read_whole_file(dos, "f.dat", names, r) != orv::config::ReadResult::kRead) std::abort();
  check_entries(names);
  check_range(r, names.last(), orv::config::kMaxViewedLines);
  if (r.last != names.last()) std::abort();

  orv::config::read_fleet(dos, "F.DAT", names);
  check_entries(names);
  if (names.last() != orv::config::kFleetEntries) std::abort();

  const orv::config::UtilityEntries entries = orv::config::read_utility_file(dos);
  for (const std::string& e : entries)
    if (e.size() != orv::config::kUtilityWidth) std::abort();
  if (!orv::config::write_utility_file(dos, entries)) std::abort();
  if (orv::fuzz::read_all(dir + "/OVUTIL.FIL").size() != 9u * 78u) std::abort();
  // Entries holding line breaks or the end-of-file mark cannot come back
  // whole from a text file; all others do.
  const orv::config::UtilityEntries again = orv::config::read_utility_file(dos);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].find_first_of("\r\n\x1a") == std::string::npos && again[i] != entries[i]) std::abort();
  return 0;
}
