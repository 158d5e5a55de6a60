// The macro list file OVMACROS.FIL and a macro file, as any bytes: read
// into the macro table without a crash, every list text within its 72
// characters, at most ten lines of a macro file joined, and the table
// written back and read again unchanged.
//
// Input: the file's bytes (used as both the list file and a macro file).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "macros/macro_files.h"
#include "platform/dos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = orv::fuzz::scratch_dir("macro_list");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  orv::fuzz::write_all(dir + "/OVMACROS.FIL", bytes);
  orv::fuzz::write_all(dir + "/FUZZ.MAC", bytes);
  orv::platform::Dos dos(dir);
  orv::macros::MacroTable table;
  orv::macros::load_macro_table(dos, table);
  REQUIRE(table.slot(1) == "FUZZ.MAC");
  for (int n = 2; n <= orv::macros::kFileSlots; ++n) REQUIRE(table.slot(n).empty());
  for (int n = orv::macros::kFirstListSlot; n <= orv::macros::kMacroSlots; ++n) {
    REQUIRE(table.slot(n).size() <= orv::macros::kListTextLimit);
    REQUIRE(table.description(n).size() <= orv::macros::kListTextLimit);
  }
  const auto macro = orv::macros::read_macro_file(dos, "FUZZ.MAC");
  REQUIRE(macro && macro->size() <= size);
  // What the menu writes reads back the same, as long as no text holds a
  // line end of its own (a lone carriage return inside a line does).
  bool plain = true;
  for (const std::string& s : table.slots) plain = plain && s.find_first_of("\r\n") == std::string::npos;
  for (const std::string& s : table.descriptions) plain = plain && s.find_first_of("\r\n") == std::string::npos;
  REQUIRE(orv::macros::write_macro_list(dos, table));
  orv::macros::MacroTable again;
  orv::macros::load_macro_table(dos, again);
  if (plain) {
    for (int n = orv::macros::kFirstListSlot; n <= orv::macros::kMacroSlots; ++n) {
      REQUIRE(again.slot(n) == table.slot(n));
      // A description written before an empty macro line comes back; an
      // empty description is not written and keeps the earlier one.
      if (!table.description(n).empty()) REQUIRE(again.description(n) == table.description(n));
    }
  }
  return 0;
}
