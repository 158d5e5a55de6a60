/*
 * Fills the macro table from the directory and the list file, writes the list back, and finds the
 * slot behind a key or the text behind a file name. Loading passes each list line to
 * MacroListReader, which remembers the next free slot between calls. macro_list_text produces the
 * same format that the reader takes, so a saved list loads into the same slots.
 */
#include "macros/macro_files.h"

#include <algorithm>

#include "screen/files.h"

namespace orv::macros {

namespace {

struct AltKey {
  int scan_code;
  int slot;
};
// Alt-1 to Alt-8 start the macro files, the eight letters the list macros.
constexpr std::array<AltKey, kMacroSlots> kAltKeys = {{
    {120, 1}, {121, 2}, {122, 3}, {123, 4}, {124, 5}, {125, 6}, {126, 7}, {127, 8},
    {48, 9},   // Alt-B
    {35, 10},  // Alt-H
    {23, 11},  // Alt-I
    {36, 12},  // Alt-J
    {49, 13},  // Alt-N
    {19, 14},  // Alt-R
    {47, 15},  // Alt-V
    {17, 16},  // Alt-W
}};

std::string cut(std::string_view text) { return std::string(text.substr(0, kListTextLimit)); }

std::string without_trailing_blanks(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

std::optional<int> alt_key_slot(int scan_code) {
  for (const AltKey& k : kAltKeys)
    if (k.scan_code == scan_code) return k.slot;
  return std::nullopt;
}

bool MacroListReader::take(std::string_view line) {
  // Without this test a description line after the eighth macro would index one past the end of
  // the descriptions.
  if (next_slot_ > kMacroSlots) return false;
  if (!line.empty() && line.front() == '\'') {
    // The slot number does not advance here, so the description belongs to the macro line that
    // follows.
    table_.description(next_slot_) = cut(line.substr(1));
    return true;
  }
  table_.slot(next_slot_++) = cut(line);
  return next_slot_ <= kMacroSlots;
}

std::string macro_list_text(const MacroTable& table) {
  std::string text;
  for (int n = kFirstListSlot; n <= kMacroSlots; ++n) {
    if (!table.description(n).empty()) text += "'" + table.description(n) + "\r\n";
    // An empty macro still gets its line; leaving it out would move every later macro up one slot
    // on the next load.
    text += table.slot(n) + "\r\n";
  }
  return text;
}

void load_macro_table(platform::Dos& dos, MacroTable& table) {
  for (std::string& s : table.slots) s.clear();
  std::string name = screen::find_file(dos, kMacroFilePattern);
  for (int n = 1; n <= kFileSlots && !name.empty(); ++n) {
    table.slot(n) = without_trailing_blanks(std::move(name));
    // After the eighth name the search stops. The name has been moved from by then, but the loop
    // ends on n before testing it.
    if (n < kFileSlots) name = screen::find_file(dos, {});
  }
  if (!screen::file_exists(dos, kMacroListFile) || dos.file_size(kMacroListFile) <= 0) return;
  screen::TextReader reader(dos);
  MacroListReader list(table);
  int end = 0, state = 0;
  do {
    const std::string line = reader.read_text_line(kMacroListFile, end, state);
    // The line is taken before the end is tested, so text returned together with the end mark
    // still counts.
    if (!list.take(line)) break;
  } while (end == 0);
}

bool write_macro_list(const platform::Dos& dos, const MacroTable& table) {
  std::unique_ptr<platform::OutFile> out = dos.replace(kMacroListFile);
  if (!out) return false;
  out->write(macro_list_text(table));
  return out->commit();
}

std::optional<std::string> read_macro_file(const platform::Dos& dos, std::string_view name) {
  if (name.empty() || !screen::file_exists(dos, name)) return std::nullopt;
  screen::TextReader reader(dos);
  std::string macro;
  int end = 0, state = 0;
  for (int n = 0; n < kMacroFileLines && end == 0; ++n) macro += reader.read_text_line(name, end, state);
  return macro;
}

}  // namespace orv::macros
