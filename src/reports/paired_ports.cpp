/*
 * Finds ports joined by a warp whose classes suit one of four kinds of trade and writes them, two
 * pairs to a line, to the .BST file. The player's digit picks a PairRule, which steers the search,
 * the heading and the stars alike. Pairs come from the sector table in memory, while the
 * percentages behind the stars come from the port file. With no pairs or no port file the run
 * stops before anything is written. Otherwise it ends by saving the busted flags and loading the
 * database again.
 */
#include "reports/paired_ports.h"

#include <array>

#include "reports/report_screen.h"
#include "reports/scan_report.h"
#include "reports/text_columns.h"
#include "screen/files.h"
#include "screen/toolkit.h"

namespace orv::reports {

namespace {

// What each pair type looks for: its four class lists (as port-class
// digits), the heading of the report and which percentages mark a port.
struct PairRule {
  // Lists B and C are each paired with A and D. In the first row B and C are 2 (BSB) and 4 (SSB),
  // A and D are 1 (BBS) and 5 (SBS), so one port sells organics and buys equipment where the other
  // does the reverse.
  std::array<char, 4> classes;  // lists A, B, C, D
  std::string_view heading;
  bool ore, organics, equipment;  // the percentages that must be high
  std::string_view high;          // above this (as text) is high
};

constexpr std::array<PairRule, 4> kRules = {{
    {{'1', '2', '4', '5'}, "    Organics-Equipment", false, true, true, " 92"},
    {{'1', '3', '4', '6'}, "         Ore-Equipment", true, false, true, " 92"},
    {{'3', '2', '6', '5'}, "          Ore-Organics", true, true, false, " 92"},
    {{'8', '2', '3', '4'}, "Both Ports BUY Equipment", false, false, true, " 98"},
}};

// Types count from 1, rows from 0. Nothing is checked here, so a type outside 1 to 4 would read
// outside the table.
const PairRule& rule_of(PairType type) { return kRules[static_cast<std::size_t>(type) - 1]; }

// Capacities scale with the universe: a tenth of its sectors per class
// list, half of that for the pairs (rounded).
std::size_t class_capacity(int sectors) { return static_cast<std::size_t>((sectors + 5) / 10); }
// For 1000 sectors a class list holds up to 1005 / 10 = 100 ports and the result up to 101 / 2 =
// 50 pairs.
std::size_t pair_capacity(int sectors) { return (class_capacity(sectors) + 1) / 2; }

// Percentages of a port are compared as text: for right-aligned
// three-character numbers that is numeric order. A port without a line
// is never high.
bool high(std::string_view text, std::size_t from, std::string_view above) {
  // A text too short to fill the three columns is not high. Against " 92", both " 93" and "100"
  // pass, the latter because '1' sorts after a blank, while " 92" itself does not.
  const std::string_view percent = columns(text, from, from + 2);
  return percent.size() == 3 && percent > above;
}

bool marked(const PairRule& rule, std::string_view text) {
  if (text.empty()) return false;
  return (!rule.ore || high(text, 1, rule.high)) && (!rule.organics || high(text, 13, rule.high)) &&
         (!rule.equipment || high(text, 25, rule.high));
}

}  // namespace

std::vector<std::string> find_port_pairs(const database::Universe& universe, PairType type) {
  const PairRule& rule = rule_of(type);
  const int sectors = universe.size();
  const std::size_t capacity = class_capacity(sectors);
  std::array<std::vector<int>, 4> lists;
  for (int s = 1; s <= sectors; ++s) {
    const char port = universe.record(s).back();
    if (port == ' ' || port == '0') continue;
    // The classes of a rule differ, so a port enters at most one list, and class 7, which no rule
    // names, enters none. A full list turns away the higher sector numbers.
    for (std::size_t k = 0; k < 4; ++k)
      if (rule.classes[k] == port && lists[k].size() < capacity) lists[k].push_back(s);
  }
  const std::vector<int>&a = lists[0], &b = lists[1], &c = lists[2], &d = lists[3];

  std::vector<std::string> pairs;
  const std::size_t most = pair_capacity(sectors);
  // Takes a pair when the warps of y lead to x. Once the limit is reached, further calls add
  // nothing, so the loops below simply run out.
  auto pair_with = [&](int x, const std::vector<int>& others) {
    const std::string x_text = warp_entry_text(x);
    for (const int y : others) {
      if (pairs.size() >= most) return;
      if (universe.warp_text(y).find(x_text) != std::string_view::npos)
        pairs.push_back(x_text + "<> " + warp_entry_text(y));
    }
  };
  for (const int x : b) {
    pair_with(x, a);
    pair_with(x, d);
    // Here B and C, 2 (BSB) and 3 (SBB), both buy equipment and so belong together. Under the
    // other rules B and C buy the same one of the two goods and sell the same other, which leaves
    // nothing to exchange between them.
    if (type == PairType::buy_equipment) pair_with(x, c);
  }
  for (const int x : c) {
    pair_with(x, a);
    pair_with(x, d);
  }
  return pairs;
}

std::vector<std::string> port_percentages(std::span<const std::string> port_lines, int universe_size) {
  // Indexed by sector number, with slot 0 unused; a sector without a line keeps an empty text and
  // so is never marked.
  std::vector<std::string> out(static_cast<std::size_t>(std::max(universe_size, 0)) + 1);
  bool ports_begun = false;
  // The reader's last line (the one returned with the end of the file) is
  // not a port line.
  for (std::size_t i = 0; i + 1 < port_lines.size(); ++i) {
    const std::string_view line = port_lines[i];
    const std::int64_t sector = database::sector_value(columns(line, 1, 4));
    ports_begun = ports_begun || sector >= 1;
    if (!ports_begun || sector < 1 || sector > universe_size) continue;
    // Keeping the last 29 characters makes the columns that `marked` reads count from the line's
    // end. A later line for the same sector replaces the earlier one.
    out[static_cast<std::size_t>(sector)] = line.size() > 29 ? line.substr(line.size() - 29) : line;
  }
  return out;
}

std::vector<std::string> mark_pairs(std::span<const std::string> pairs, PairType type,
                                    const std::vector<std::string>& percentages) {
  const PairRule& rule = rule_of(type);
  auto text_of = [&](std::string_view sector) -> std::string_view {
    const std::int64_t s = database::sector_value(sector);
    if (s < 1 || static_cast<std::size_t>(s) >= percentages.size()) return {};
    return percentages[static_cast<std::size_t>(s)];
  };
  std::vector<std::string> out;
  out.reserve(pairs.size());
  for (const std::string& pair : pairs) {
    std::string entry = pair;
    if (pair.size() == kPairEntryLength) {
      if (marked(rule, text_of(std::string_view(pair).substr(0, 4)))) entry = "* " + entry;
      if (marked(rule, text_of(std::string_view(pair).substr(kPairEntryLength - 4)))) entry += '*';
    }
    out.push_back(std::move(entry));
  }
  return out;
}

std::vector<std::string> paired_ports_lines(std::string_view date, PairType type,
                                            std::span<const std::string> marked_pairs) {
  std::vector<std::string> out;
  out.push_back(padded(date, 14) + std::string(rule_of(type).heading));
  out.emplace_back("Paired-Ports Listing  (* = those at or near max quantity)");
  out.emplace_back(" ");
  // A marked entry takes the blank beside it for its star, so that the
  // sector numbers of unmarked entries stay where they are.
  auto first = [](const std::string& e) {
    std::string s = e.starts_with('*') ? e : ' ' + e;
    if (!e.ends_with('*')) s += ' ';
    return s;
  };
  auto second = [](const std::string& e) { return e.starts_with('*') ? e : ' ' + e; };
  for (std::size_t i = 0; i < marked_pairs.size(); i += 2) {
    std::string line = "    " + first(marked_pairs[i]);
    if (i + 1 < marked_pairs.size()) line += "    " + second(marked_pairs[i + 1]);
    out.push_back(std::move(line));
  }
  return out;
}

std::string best_file_name(std::string_view base_name) { return std::string(base_name) + ".BST"; }

void paired_ports(ReportParts& parts) {
  screen::Ui& ui = parts.ui;
  screen::Ega& ega = ui.ega;
  platform::Platform& plat = ui.plat;
  platform::Dos& dos = plat.dos();

  screen::message_text(ui, "Pair type to examine:", 27, 14);
  screen::message_text(ui, "  > -SB|-BS    > S-B|B-S    > SB-|BS-    > --B|--B", 215, 0);
  constexpr int kDigitX[] = {223, 327, 431, 534};
  for (int k = 0; k < 4; ++k)
    ega.draw_text(screen::kReplace, std::string(1, static_cast<char>('1' + k)), kDigitX[k], screen::kMessageTextY,
                  15, screen::kMessageColour, 8);
  plat.present();
  int chosen = 0;
  // A key text of any length but one counts as 0 and is asked for again. The loop leaves only 1 to
  // 4, which the cast below and rule_of rely on.
  while (chosen < 1 || chosen > 4) {
    const screen::Key key = ui.wait_key();
    chosen = key.size() == 1 ? screen::parse_int(key) : 0;
  }
  const auto type = static_cast<PairType>(chosen);
  screen::clear_message_line(ui);

  if (parts.db.universe_size > 3000)
    screen::message_text(ui, "Due to size of universe, this could take some time. Please be patient!", 40, 15);
  else
    screen::message_text(ui, "Please wait while data is processed!", 176, 15);
  plat.present();

  const std::vector<std::string> pairs = find_port_pairs(parts.db.universe, type);
  screen::clear_message_line(ui);
  screen::message_text(ui, "You have reached 50% completion.", 192, 15);
  plat.present();

  const std::string port_file = database::port_file_name(parts.base_name);
  if (pairs.empty() || !screen::file_exists(dos, port_file)) return;

  screen::clear_message_line(ui);
  screen::message_text(ui, "Now marking best pairs and saving to disk.", 48, 0);
  screen::message_text(ui, "Use F1 to view .BST file.", 400, 15);
  plat.present();
  NoticeTime notice(plat);

  const std::vector<std::string> percentages =
      port_percentages(read_all_lines(dos, port_file), parts.db.universe.size());
  const std::vector<std::string> lines =
      paired_ports_lines(plat.date_text(), type, mark_pairs(pairs, type, percentages));
  const std::string name = best_file_name(parts.base_name);
  const bool written = screen::write_lines(dos, name, lines);
  notice.wait();
  screen::clear_message_line(ui);
  if (!written) screen::show_message(ui, "Unable to write " + name, true);
  // The table is rebuilt from the files as the report leaves it.
  save_busted_ports(ui, parts.base_name, parts.db.busted, parts.db.universe_size);
  // The save has to come first: this load reads the files, so flags held only in memory must be
  // written by then.
  database::load_database(parts.db, parts.base_name, false);
}

}  // namespace orv::reports
