/*
 * Goes through the explored sectors in number order and lists their warps to explored sectors that
 * have no warp back. The list is gathered in full first, shown in the report window, and then
 * written as one text to the .one file, where the commit decides whether the write succeeded.
 */
#include "reports/one_way_warps.h"

#include "database/database.h"
#include "reports/report_screen.h"
#include "screen/toolkit.h"

namespace orv::reports {

std::vector<std::string> one_way_warps(const database::Universe& universe) {
  std::vector<std::string> out;
  // A fifth of the sectors, rounded to the nearest: 1000 gives 1002 / 5 = 200, and 1003 gives 1005
  // / 5 = 201.
  const std::size_t capacity = static_cast<std::size_t>((universe.size() + 2) / 5);
  for (int s = 1; s <= universe.size(); ++s) {
    if (!universe.explored(s)) continue;
    const std::string origin = warp_entry_text(s);
    for (int k = 1; k <= database::kMaxWarps; ++k) {
      const std::string_view field = universe.warp_field(s, k);
      if (field == "    ") break;
      const int d = universe.warp(s, k);
      // A warp into a sector whose warps are unknown tells nothing.
      if (!universe.explored(d)) continue;
      // The way back is looked for as text: for sector 12 the destination's record is searched for
      // "  12 ", whose blanks keep it from matching inside 112 or 1200.
      if (universe.record(d).find(origin) != std::string_view::npos) continue;
      if (out.size() >= capacity) return out;
      out.push_back(origin + " -> " + std::string(field));
    }
  }
  return out;
}

std::string one_way_file_text(std::span<const std::string> entries) {
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += entries[i];
    out += "     ";
    if (i % 4 == 3) out += "\r\n";
  }
  return out;
}

std::string one_way_file_name(std::string_view base_name) { return std::string(base_name) + ".one"; }

void show_one_way_warps(ReportParts& parts) {
  screen::Ui& ui = parts.ui;
  screen::message_text(ui, "Please wait while the warps are gathered...", 152, 14);
  ui.plat.present();
  const std::vector<std::string> entries = one_way_warps(parts.db.universe);
  draw_report_window(ui);
  show_entries(ui, entries, 19, 23, [&] { draw_report_inside(ui); });
  const std::string name = one_way_file_name(parts.base_name);
  std::unique_ptr<platform::OutFile> out = ui.plat.dos().replace(name);
  // Stays false when no file could be opened, so both kinds of failure end in the same message.
  bool written = out != nullptr;
  if (out) {
    out->write(one_way_file_text(entries));
    written = out->commit();
  }
  if (!written) screen::show_message(ui, "Unable to write " + name, true);
  screen::show_message(ui, "All Done!");
}

}  // namespace orv::reports
