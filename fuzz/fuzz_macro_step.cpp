// Any macro text, any variables, any current line: the macro is stepped the
// way a runner steps it. Every step must end the macro or move to another
// position inside the text, an error must end the run with nothing to send,
// and the variables are only ever touched at %0 - %23.
//
// Input: the macro, then NUL-separated the current line, the answers the
// player types when asked, and values for %0, %1, ... in turn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_language.h"

namespace {

using orv::macros::kMacroVariableCount;

class CheckedVariables final : public orv::macros::MacroVariables {
 public:
  std::string get(int n) const override { return inner_.get(checked(n)); }
  void set(int n, std::string value) override { inner_.set(checked(n), std::move(value)); }

 private:
  static int checked(int n) {
    if (n < 0 || n >= kMacroVariableCount) std::abort();
    return n;
  }
  orv::macros::MacroVariableArray inner_;
};

struct Host final : orv::macros::MacroHost {
  void beep() override {}
  std::string ask_value(int n) override {
    if (n < 0 || n >= kMacroVariableCount) std::abort();
    if (answers.empty()) return {};
    std::string a = answers.back();
    answers.pop_back();
    return a;
  }
  bool port_busted(int sector) const override { return sector % 3 == 0; }
  std::vector<std::string> answers;
};

// Label loops run for ever by design (the player ends them with Escape);
// this many steps show every kind of progress.
constexpr int kMaxSteps = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = input.find('\0', from);
    parts.emplace_back(input.substr(from, end == std::string_view::npos ? end : end - from));
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
  const std::string macro = parts[0];
  const std::string line = parts.size() > 1 ? parts[1] : "";
  Host host;
  if (parts.size() > 2) host.answers.assign(8, parts[2]);
  CheckedVariables vars;
  for (std::size_t i = 3; i < parts.size() && i - 3 < kMacroVariableCount; ++i)
    vars.set(static_cast<int>(i - 3), parts[i]);

  std::size_t at = 0;
  for (int step_count = 0; step_count < kMaxSteps; ++step_count) {
    const orv::macros::MacroStep step = orv::macros::macro_step(macro, at, vars, line, host);
    if (step.next > macro.size()) std::abort();
    if (!step.message.empty() &&
        (!step.send.empty() || !step.wait.empty() || step.next != macro.size()))
      std::abort();
    if (orv::macros::macro_finished(macro, step)) break;
    if (step.next == at) std::abort();  // no progress and not ended
    at = step.next;
  }
  return 0;
}
