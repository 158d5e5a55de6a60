// The log scanner and the asset listing: any bytes as the log and, after
// the first byte 0x1E when there is one, as the previous report. The scan
// must end and write a whole report of bounded size whose found entries
// keep their width; flags set before stay set and none lands outside the
// universe; the listing's rows keep their width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/dos.h"
#include "reports/asset_listing.h"
#include "reports/log_scanner.h"
#include "screen/files.h"

namespace {

constexpr int kUniverse = 1000;

const std::string& scratch_dir() { return orv::fuzz::scratch_dir("log"); }

std::vector<std::string> read_lines(const orv::platform::Dos& dos, const std::string& name) {
  orv::screen::TextReader reader(dos);
  std::vector<std::string> lines;
  int end = 0;
  int state = 0;
  do {
    lines.push_back(reader.read_text_line(name, end, state));
  } while (end == 0);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\x1e');
  const std::string& dir = scratch_dir();
  orv::fuzz::write_all(dir + "/F.LOG", bytes.substr(0, split));
  std::filesystem::remove(dir + "/F.DAT");
  if (split != std::string_view::npos) orv::fuzz::write_all(dir + "/F.DAT", bytes.substr(split + 1));
  orv::platform::Dos dos(dir);

  std::vector<int> busted(kUniverse + 1, 0);
  busted[1] = busted[kUniverse] = 1;
  if (!orv::reports::scan_log_file(dos, "F", "F.LOG", kUniverse, busted)) std::abort();
  if (busted[0] != 0 || busted[1] != 1 || busted[kUniverse] != 1) std::abort();

  // The report as written, less the empty text after its last line end.
  std::vector<std::string> report = read_lines(dos, "F.DAT");
  if (report.empty() || !report.back().empty()) std::abort();
  report.pop_back();
  if (report.size() < 50 || report.size() > 2000 + kUniverse / 3) std::abort();
  if (!report.end()[-1].empty() || !report.end()[-2].empty()) std::abort();
  std::size_t i = 0;
  while (i < report.size() && report[i] != "** You Found These Planets And Ports:") ++i;
  if (i + 2 >= report.size()) std::abort();
  std::size_t entries = 0;
  for (i += 2; report[i] != "   None Found" && !report[i].empty(); ++i, ++entries)
    if (report[i].size() != orv::reports::kFoundEntryLength) std::abort();
  if (entries > orv::reports::kFoundCapacity) std::abort();
  for (const std::string& line : report)
    if (line.size() > 300) std::abort();

  const std::vector<std::string> listing = orv::reports::asset_listing(report, kUniverse);
  if (listing.size() < 4 || listing.size() > 4 + kUniverse) std::abort();
  for (const std::string& row : listing)
    if (row.size() != orv::reports::kAssetRowLength) std::abort();
  return 0;
}
