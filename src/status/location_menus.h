// The command lists of the game's menus, as the panel shows them: 22
// entries in two columns, and for the main and computer prompts a few more
// in a middle column.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace orv::status {

struct MenuEntry {
  std::string_view name;  // empty: nothing is drawn
  std::string_view key;   // the letter shown between the parentheses
};

inline constexpr int kMenuEntries = 22;

// The 22 entries for a game location 0-8 (others are taken as 0).
const std::array<MenuEntry, kMenuEntries>& location_menu(int location);
// The middle column: 3 entries at the main prompt, 4 at the computer
// prompt, none elsewhere.
std::span<const MenuEntry> middle_menu(int location);

}  // namespace orv::status
