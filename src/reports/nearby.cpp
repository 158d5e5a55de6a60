#include "reports/nearby.h"

#include <array>

#include "database/database.h"
#include "reports/report_screen.h"
#include "screen/toolkit.h"

namespace orv::reports {

namespace {

constexpr std::array<std::string_view, 9> kPatterns = {"0", "BBS", "BSB", "SBB", "SSB", "SBS", "BSS", "SSS", "BBB"};
constexpr int kUnexploredPasses = 6;

// The sectors the warps of `sector` lead to, in order, up to the first
// blank or zero field. Warps outside the table lead nowhere we know.
template <typename Visit>
void for_each_warp(const database::Universe& universe, int sector, Visit visit) {
  for (int k = 1; k <= database::kMaxWarps; ++k) {
    const int to = universe.warp(sector, k);
    if (to == 0) return;
    if (universe.has(to)) visit(to);
  }
}

std::string distance_text(int d) { return " (" + std::to_string(d) + ")"; }

// Asks on the message line for a number until it lies in [low, high].
int ask_number(screen::Ui& ui, std::string_view question, int x, int length, int low, int high) {
  for (;;) {
    screen::message_text(ui, question, x, 14);
    const int value = screen::parse_int(screen::input_field(ui, length, 43, 48, 137, 370));
    screen::clear_message_line(ui);
    if (value >= low && value <= high) return value;
  }
}

}  // namespace

std::string_view trade_pattern(char port_class) {
  if (port_class >= '0' && port_class <= '8') return kPatterns[static_cast<std::size_t>(port_class - '0')];
  return " ";
}

std::vector<std::string> nearby_ports(const database::Universe& universe, int start, int distance) {
  std::vector<std::string> out;
  if (!universe.has(start)) return out;
  std::vector<char> visited(static_cast<std::size_t>(universe.size()) + 1, 0);
  visited[static_cast<std::size_t>(start)] = 1;
  std::vector<int> reached{start};  // every sector listed, the start first
  std::size_t expanded = 0;
  for (int d = 1; d <= distance; ++d) {
    const std::size_t pass_end = reached.size();
    for (; expanded < pass_end; ++expanded) {
      for_each_warp(universe, reached[expanded], [&](int to) {
        if (visited[static_cast<std::size_t>(to)] != 0 || reached.size() >= kNearbyCapacity) return;
        visited[static_cast<std::size_t>(to)] = 1;
        reached.push_back(to);
        const std::string_view pattern = trade_pattern(universe.port_code(to)[1]);
        if (pattern != " ") out.push_back(database::sector_text(to) + " : " + std::string(pattern) + distance_text(d));
      });
    }
  }
  return out;
}

std::vector<std::string> nearest_unexplored(const database::Universe& universe, int start) {
  std::vector<std::string> found;
  if (!universe.has(start)) return found;
  struct Entry {
    std::vector<int> path;  // from the start; empty once it has become a result
    std::string result;     // "*  42 (2)", written in the pass after it was found
  };
  std::vector<char> visited(static_cast<std::size_t>(universe.size()) + 1, 0);
  visited[static_cast<std::size_t>(start)] = 1;
  std::vector<Entry> list{{{start}, {}}};
  for (int r = 1; r <= kUnexploredPasses; ++r) {
    std::vector<Entry> next;
    bool full = false;
    for (Entry& e : list) {
      if (!e.result.empty()) {
        found.push_back(std::move(e.result));
        if (found.size() >= kUnexploredResults) return found;
      } else if (const int last = e.path.back(); universe.unexplored(last)) {
        next.push_back({{}, "*" + database::sector_text(last) + distance_text(r - 1)});
      } else {
        for_each_warp(universe, last, [&](int to) {
          if (visited[static_cast<std::size_t>(to)] != 0) return;
          // A list past its capacity ends the search after this pass.
          if (next.size() >= kPathCapacity) {
            full = true;
            return;
          }
          visited[static_cast<std::size_t>(to)] = 1;
          std::vector<int> path = e.path;
          path.push_back(to);
          next.push_back({std::move(path), {}});
        });
      }
    }
    list = std::move(next);
    if (full) break;
  }
  return found;
}

void show_nearby_ports(ReportParts& parts) {
  screen::Ui& ui = parts.ui;
  const int sectors = parts.db.universe.size();
  if (sectors < 1) return;  // no table: no sector could be asked for
  const int start = ask_number(ui, "Enter a starting sector:", 157, 4, 1, sectors);
  const int distance = ask_number(ui, "Enter distance (max 5) :", 157, 1, 1, kMaxPortDistance);
  auto page = [&] {
    draw_report_inside(ui);
    draw_report_title(ui, "Sector : Class  (How far away)", 200);
  };
  draw_report_window(ui);
  draw_report_title(ui, "Sector : Class  (How far away)", 200);
  const std::vector<std::string> ports = nearby_ports(parts.db.universe, start, distance);
  screen::clear_message_line(ui);
  show_entries(ui, ports, 20, 19, page);
  screen::show_message(ui, "All Done!");
}

void show_nearest_unexplored(ReportParts& parts) {
  screen::Ui& ui = parts.ui;
  const database::Universe& universe = parts.db.universe;
  if (universe.size() < 1) return;
  const int start = ask_number(ui, "Enter a sector:", 229, 4, 1, universe.size());
  if (universe.unexplored(start)) {
    screen::show_message(ui, "Unexplored Sector!");
    return;
  }
  draw_report_window(ui);
  draw_report_title(ui, "Sector (How far away)", 220);
  // The results are few; they are kept here rather than in a scratch file
  // of the game directory, where a file of the player's could stand.
  const std::vector<std::string> found = nearest_unexplored(universe, start);
  if (found.empty()) {
    ui.ega.draw_text(screen::kReplace, "Scanners report no unexplored sectors found within range.", 76, 162, 15, 9, 8);
    ui.plat.present();
  } else {
    screen::clear_message_line(ui);
    show_entries(ui, found, 20, 19, nullptr);
  }
  screen::show_message(ui, "All Done!");
}

}  // namespace orv::reports
