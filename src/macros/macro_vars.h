// The macro language's 24 shared text variables, %0 to %23. Several have a
// fixed meaning given by another part of the program, which owns the value
// as a named field (the game tracker's current sector, the ship data of the
// settings, ...); the macro language reaches those through one table from
// number to field, and keeps the free ones itself.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "macros/macro_variables.h"

namespace orv::macros {

inline constexpr int kMacroVars = kMacroVariableCount;

// The fields that fixed-meaning variables stand for; bound by the program.
struct FixedVariables {
  std::string* last_move = nullptr;       // %15 (the game tracker)
  std::string* stardock = nullptr;        // %16 (the universe)
  std::string* current_sector = nullptr;  // %18 (the game tracker)
  std::string* port_class = nullptr;      // %19 (the game tracker)
  std::string* ship_password = nullptr;   // %20 (the ship data)
  std::string* transwarp = nullptr;       // %21 (the ship data)
  std::string* planet_scanner = nullptr;  // %22 (the ship data)
};

// Which variable stands for which field.
struct FixedVariable {
  int number;
  std::string* FixedVariables::*field;
};
inline constexpr std::array<FixedVariable, 7> kFixedVariables = {{
    {15, &FixedVariables::last_move},
    {16, &FixedVariables::stardock},
    {18, &FixedVariables::current_sector},
    {19, &FixedVariables::port_class},
    {20, &FixedVariables::ship_password},
    {21, &FixedVariables::transwarp},
    {22, &FixedVariables::planet_scanner},
}};

// The variables as the program holds them: the fixed ones in their owners'
// fields, the free ones here. %0 and %9 start with the texts that end the
// game's prompts.
class ProgramVariables final : public MacroVariables {
 public:
  // A fixed variable whose field is not bound is kept here like a free one.
  explicit ProgramVariables(const FixedVariables& fixed = {}) {
    for (int n = 0; n < kMacroVars; ++n) slots_[static_cast<std::size_t>(n)] = &own_[static_cast<std::size_t>(n)];
    for (const FixedVariable& f : kFixedVariables)
      if (std::string* field = fixed.*(f.field)) slots_[static_cast<std::size_t>(f.number)] = field;
    own_[0] = kMainPromptEnd;
    own_[9] = kComputerPromptEnd;
  }
  ProgramVariables(const ProgramVariables&) = delete;
  ProgramVariables& operator=(const ProgramVariables&) = delete;

  std::string get(int n) const override { return valid(n) ? (*this)[n] : std::string(); }
  void set(int n, std::string value) override {
    if (valid(n)) (*this)[n] = std::move(value);
  }

  static bool valid(int n) { return n >= 0 && n < kMacroVars; }
  // Variable n (0-23); the caller checks the number first.
  std::string& operator[](int n) { return *slots_[static_cast<std::size_t>(n)]; }
  const std::string& operator[](int n) const { return *slots_[static_cast<std::size_t>(n)]; }

 private:
  std::array<std::string, kMacroVars> own_{};
  std::array<std::string*, kMacroVars> slots_{};
};

}  // namespace orv::macros
