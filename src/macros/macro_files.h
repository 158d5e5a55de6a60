// Where the player's macros come from: the ".MAC" files of the game's
// directory (Alt-1 to Alt-8, the first eight the directory search finds)
// and the eight one-line macros of the list file OVMACROS.FIL (Alt-B,
// Alt-H, Alt-I, Alt-J, Alt-N, Alt-R, Alt-V, Alt-W), each with a
// description shown in the macro menu.
//
// The list file is plain text, lines ended by CR LF:
//   'description of the next macro
//   {send ;}{p) :}
// A line starting with an apostrophe describes the next macro line (of
// several in a row the last counts); every other line, an empty one too,
// is the next macro. Eight macro lines at most; both kinds are cut to 72
// characters when read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace orv::macros {

inline constexpr int kMacroSlots = 16;
inline constexpr int kFileSlots = 8;   // slots 1-8: macro file names
inline constexpr int kListSlots = 8;   // slots 9-16: one-line macros
inline constexpr int kFirstListSlot = kFileSlots + 1;
// The list file's texts are kept to this many characters when read (the
// menu's editor lets one more be typed; the next load cuts it).
inline constexpr std::size_t kListTextLimit = 72;
// Lines of a macro file that make its macro; the rest is ignored.
inline constexpr int kMacroFileLines = 10;
inline constexpr std::string_view kMacroListFile = "OVMACROS.FIL";
inline constexpr std::string_view kMacroFilePattern = "*.mac";
// The Alt-key letters of slots 9-16, in slot order.
inline constexpr std::string_view kListLetters = "BHIJNRVW";

// The 16 slots and the list macros' descriptions. Descriptions outlive a
// reload of the table: only a description line of the file replaces one.
struct MacroTable {
  std::array<std::string, kMacroSlots> slots{};         // slot n is slots[n - 1]
  std::array<std::string, kListSlots> descriptions{};   // of slots 9-16

  std::string& slot(int n) { return slots[static_cast<std::size_t>(n - 1)]; }
  const std::string& slot(int n) const { return slots[static_cast<std::size_t>(n - 1)]; }
  // The description of list slot n (9-16).
  std::string& description(int n) { return descriptions[static_cast<std::size_t>(n - kFirstListSlot)]; }
  const std::string& description(int n) const {
    return descriptions[static_cast<std::size_t>(n - kFirstListSlot)];
  }
};

// The slot (1-16) an Alt key's scan code starts, or nullopt.
std::optional<int> alt_key_slot(int scan_code);

// Takes the list file's lines one by one into slots 9-16 and the
// descriptions.
class MacroListReader {
 public:
  explicit MacroListReader(MacroTable& table) : table_(table) {}
  // False once the eighth macro line has been taken: the rest of the file
  // is not read.
  bool take(std::string_view line);

 private:
  MacroTable& table_;
  int next_slot_ = kFirstListSlot;
};

// The list file's bytes for the table: for each of slots 9-16 its
// description line when it has one, then its macro line, each ended by
// CR LF. Always eight macro lines.
std::string macro_list_text(const MacroTable& table);

// Empties the 16 slots, puts the first eight "*.mac" names of the
// directory (in the directory's order, trailing blanks removed) into
// slots 1-8, and reads OVMACROS.FIL, when it exists and is not empty, into
// slots 9-16 and the descriptions.
void load_macro_table(platform::Dos& dos, MacroTable& table);

// Writes OVMACROS.FIL anew through the safe replacement. False (the old
// file kept whole) when it could not be written.
bool write_macro_list(const platform::Dos& dos, const MacroTable& table);

// The macro of a macro file: its first ten lines joined without
// separators (fewer when the file ends before). nullopt when the file
// cannot be opened.
std::optional<std::string> read_macro_file(const platform::Dos& dos, std::string_view name);

}  // namespace orv::macros
