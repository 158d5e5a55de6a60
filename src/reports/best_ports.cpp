/*
 * Picks the ports worth robbing out of the port file and saves them as a short text list.
 * best_ports runs the job: it puts up a notice, passes the port file's lines to robbing_ports,
 * lays the result out with best_ports_lines and writes the .BST file. The two helpers work on
 * lines alone, without screen or disk.
 */
#include "reports/best_ports.h"

#include "reports/paired_ports.h"
#include "reports/report_screen.h"
#include "reports/text_columns.h"
#include "screen/files.h"
#include "screen/toolkit.h"

namespace orv::reports {

std::vector<std::string> robbing_ports(std::span<const std::string> port_lines) {
  std::vector<std::string> out;
  bool ports_begun = false;
  // Written as i + 1 < size() because size() - 1 would wrap round on an empty list.
  for (std::size_t i = 0; i + 1 < port_lines.size(); ++i) {
    const std::string_view line = port_lines[i];
    ports_begun = ports_begun || database::sector_value(columns(line, 1, 4)) >= 1;
    if (!ports_begun) continue;
    // A line cut short of its Equipment percentage tells nothing.
    const std::string_view percent = columns(line, 37, 39);
    // The length test must come first: three characters there mean the line reaches column 39, so
    // line[29] exists. As text " 85" passes, while " 86" and "100" do not, a blank sorting before
    // "1".
    if (percent.size() < 3 || line[29] != ' ' || percent >= " 86") continue;
    if (out.size() >= kBestPortsCapacity) break;
    std::string entry(columns(line, 1, 4));
    if (percent < " 50") entry += '*';
    out.push_back(std::move(entry));
  }
  return out;
}

std::vector<std::string> best_ports_lines(std::string_view date, std::span<const std::string> ports) {
  std::vector<std::string> out;
  out.emplace_back(date);
  out.emplace_back("Best Ports For Robbing Credits    (* denotes a first choice)");
  out.emplace_back(" ");
  if (ports.empty()) out.emplace_back("   No ports qualified.");
  for (std::size_t i = 0; i < ports.size(); i += 3) {
    std::string line(7, ' ');
    for (std::size_t k = i; k < i + 3 && k < ports.size(); ++k) line += padded(ports[k], 9);
    out.push_back(std::move(line));
  }
  return out;
}

void best_ports(ReportParts& parts) {
  screen::Ui& ui = parts.ui;
  platform::Platform& plat = ui.plat;
  platform::Dos& dos = plat.dos();
  screen::message_text(ui, "Now finding best ports for robbing credits.", 44, 0);
  screen::message_text(ui, "Use F1 to view .BST file.", 404, 15);
  plat.present();
  NoticeTime notice(plat);

  const std::string port_file = database::port_file_name(parts.base_name);
  std::vector<std::string> ports;
  // Without a port file the list stays empty, and the .BST file is still written, saying that no
  // ports qualified.
  if (screen::file_exists(dos, port_file)) ports = robbing_ports(read_all_lines(dos, port_file));
  const std::vector<std::string> lines = best_ports_lines(plat.date_text(), ports);
  const std::string name = best_file_name(parts.base_name);
  const bool written = screen::write_lines(dos, name, lines);
  notice.wait();
  if (!written) screen::show_message(ui, "Unable to write " + name, true);
}

}  // namespace orv::reports
