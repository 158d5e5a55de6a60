#include "reports/scan_report.h"

#include <algorithm>

#include "database/database.h"
#include "screen/files.h"
#include "screen/toolkit.h"

namespace orv::reports {

namespace {

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::vector<std::string> busted_lines(const std::vector<int>& busted, int universe_size,
                                      const std::vector<int>& carried) {
  std::vector<std::string> lines;
  std::string line;
  int items = 0;
  auto add = [&](int s) {
    line += "      ";
    line += database::sector_text(s);
    if (++items == 3) {
      lines.push_back(std::move(line));
      line.clear();
      items = 0;
    }
  };
  const int last = std::min(universe_size, static_cast<int>(busted.size()) - 1);
  for (int s = 1; s <= last; ++s)
    if (busted[static_cast<std::size_t>(s)] != 0) add(s);
  for (int s : carried)
    if (s > universe_size) add(s);
  if (items > 0) lines.push_back(std::move(line));
  return lines;
}

void save_busted_ports(screen::Ui& ui, std::string_view base_name, const std::vector<int>& busted,
                       int universe_size) {
  // With no flag set there is nothing to add: the report stays as it is.
  const int last = std::min(universe_size, static_cast<int>(busted.size()) - 1);
  bool any = false;
  for (int s = 1; s <= last && !any; ++s) any = busted[static_cast<std::size_t>(s)] != 0;
  if (!any) return;
  platform::Dos& dos = ui.plat.dos();
  const std::string name = database::report_file_name(base_name);
  const bool existed = screen::file_exists(dos, name);
  // A report that is there but cannot be read is left alone rather than
  // replaced by its busted section only.
  if (existed && !dos.open_read(name)) {
    screen::show_message(ui, "Unable to read " + name, true);
    return;
  }
  // What the report says first, so that the section can be written whole:
  // the lines up to its busted heading, and the busted sectors above the
  // universe size as it is now set (a smaller size for the moment must not
  // lose them; they come back when the size is set right again).
  std::vector<std::string> kept;
  std::vector<int> carried;
  bool heading_found = false;
  bool in_found_list = false;
  if (existed) {
    screen::TextReader reader(dos);
    int end = 0;
    int state = 0;
    // The heading is looked for as the load looks for it: not inside the
    // found list (from its heading to the next line ending with "---"),
    // so that what is written here is what the next load reads.
    while (end == 0) {
      const std::string line = reader.read_text_line(name, end, state);
      // The text after the last line end is a line only when there is some.
      if (end != 0 && line.empty()) break;
      if (heading_found) {
        database::busted_line_sectors(line, kLargestUniverse, carried);
        continue;
      }
      kept.push_back(line);
      if (in_found_list) {
        in_found_list = !ends_with(line, "---");
      } else if (line.size() >= 22 && line.compare(17, 5, "e Pla") == 0) {
        in_found_list = true;
      } else if (ends_with(line, "e Ports:")) {
        heading_found = true;
      }
    }
  }
  std::sort(carried.begin(), carried.end());
  carried.erase(std::unique(carried.begin(), carried.end()), carried.end());
  const std::vector<std::string> lines = busted_lines(busted, universe_size, carried);
  if (lines.empty()) return;
  std::unique_ptr<platform::OutFile> out = dos.replace(name);
  if (!out) {
    screen::show_message(ui, "Unable to write " + name, true);
    return;
  }
  for (const std::string& line : kept) out->write_line(line);
  if (!heading_found) {
    // A found list left open would run on over the new section at the next
    // load and hide it; close it first.
    if (in_found_list) out->write_line(std::string(78, '-'));
    out->write_line(kBustedHeading);
  }
  out->write_line("");
  for (const std::string& line : lines) out->write_line(line);
  if (!out->commit()) screen::show_message(ui, "Unable to write " + name, true);
}

}  // namespace orv::reports
