// The 24 shared text variables %0 - %23 of the macro language. Several have
// fixed meanings owned by other subsystems (%15 last move, %16 StarDock,
// %18 current sector, %19 port class, %20 - %22 ship data), so the language
// reaches them only through this interface; the owner maps each number to
// its field.
#pragma once

#include <array>
#include <string>

namespace orv::macros {

inline constexpr int kMacroVariableCount = 24;

// What %0 and %9 hold at start-up and after a reset: the ends of the game's
// main command prompt and of its Computer, planet and citadel prompts.
inline constexpr const char* kMainPromptEnd = "p) :";
inline constexpr const char* kComputerPromptEnd = "p)?";

class MacroVariables {
 public:
  virtual ~MacroVariables() = default;
  // n is always 0 - 23; callers check.
  virtual std::string get(int n) const = 0;
  virtual void set(int n, std::string value) = 0;
};

// A bare {SET}: %0 - %13 made empty, then %0 and %9 given their start
// values. The fixed-meaning variables above %13 are left alone.
void reset_macro_variables(MacroVariables& vars);

// The variables as a plain array, with the start values: %0 and %9 set,
// every other variable empty.
class MacroVariableArray final : public MacroVariables {
 public:
  MacroVariableArray() {
    values_[0] = kMainPromptEnd;
    values_[9] = kComputerPromptEnd;
  }
  std::string get(int n) const override { return values_.at(static_cast<std::size_t>(n)); }
  void set(int n, std::string value) override {
    values_.at(static_cast<std::size_t>(n)) = std::move(value);
  }
  std::array<std::string, kMacroVariableCount>& values() { return values_; }
  const std::array<std::string, kMacroVariableCount>& values() const { return values_; }

 private:
  std::array<std::string, kMacroVariableCount> values_{};
};

}  // namespace orv::macros
