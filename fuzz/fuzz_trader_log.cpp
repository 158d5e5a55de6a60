// The trader log: any bytes as the game's log, read through the text
// reader. The scan must end, keep within its capacities, and write lines
// of their fixed widths: trader lines of 33 characters, day lines cut,
// one heading with a bounded stardate. The docking time of any line is a
// whole hh:mm:ss AM/PM.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/dos.h"
#include "reports/log_scanner.h"
#include "reports/trader_log.h"
#include "screen/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string& dir = orv::fuzz::scratch_dir("trader");
  orv::fuzz::write_all(dir + "/F.LOG", bytes);
  orv::platform::Dos dos(dir);

  orv::reports::TraderScan scan;
  orv::screen::TextReader reader(dos, 64);
  int end = 0;
  int state = 0;
  std::string line;
  std::size_t lines = 0;
  do {
    reader.read_text_line("F.LOG", line, end, state);
    scan.read_line(line, end != 0);
    // The time of every line as a docking line, against a report time made
    // of the line's own bytes too.
    const std::string time = orv::reports::docking_time(line.substr(0, 11), line);
    if (time.size() != 11 || time[2] != ':' || time[5] != ':' || (!time.ends_with(" AM") && !time.ends_with(" PM")))
      std::abort();
    if (++lines > size + 1) std::abort();  // the reader ends
  } while (end == 0 && !scan.ended());

  const std::vector<std::string> block = scan.block_lines();
  if (block.empty()) {
    if (!scan.stardate().empty()) std::abort();
    return 0;
  }
  if (block.size() > 1 + orv::reports::kDayLineCapacity + orv::reports::kTraderLineCapacity) std::abort();
  if (!block[0].starts_with(orv::reports::kTraderHeading) || block[0].size() > 46 + 9 + 2 + 11) std::abort();
  for (std::size_t i = 1; i < block.size(); ++i) {
    const std::string& l = block[i];
    // A fighter report's time is what the game printed there.
    const bool trader = l.size() == 33 && l[4] == ' ' && l.compare(20, 2, "  ") == 0;
    const bool day = l.size() <= 4 + 1 + orv::reports::kMaxKeptLine && l.find("day(s)") != std::string::npos;
    if (!trader && !day) std::abort();
  }
  return 0;
}
