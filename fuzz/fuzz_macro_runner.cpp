// The macro runner over any macro and any received text: it always ends
// (the far end types Escape once it has printed everything, or after many
// sends of a macro that never waits), turns its haggle mode off, keeps the
// terminal's line within its bound, and never sends a key typed during the
// run.
//
// Input: byte 0 picks the haggle mode the run starts in and the size of the
// pieces the text arrives in (1 to 16, or all at once); then the macro, a
// NUL byte, and the text the game prints.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "app/state.h"
#include "macros/macro_runner.h"
#include "platform/platform.h"

namespace {

// Enough for every haggle and loop a short macro makes.
constexpr std::size_t kMostSends = 2000;
// A key no macro sends: it shows up in what was sent only if typed keys leak.
constexpr char kTypedKey = '\x7f';

struct Far {
  std::string incoming;
  std::string sent;
  std::size_t piece = 0;
  std::size_t sends = 0;
  orv::platform::Platform* keyboard = nullptr;
  void type_escape() const {
    if (keyboard->pushed_keys_left() == 0) {
      keyboard->push_key(std::string(1, kTypedKey));
      keyboard->push_key(std::string(1, '\x1b'));
    }
  }
};

class FuzzLink final : public orv::platform::Link {
 public:
  explicit FuzzLink(Far& f) : f_(f) {}
  bool open(const orv::platform::LinkSettings&, std::string&) override { return true; }
  void close() override {}
  int waiting() override { return f_.incoming.empty() ? 0 : 1; }
  int read() override {
    if (f_.incoming.empty()) return 0;
    const int c = static_cast<unsigned char>(f_.incoming.front());
    f_.incoming.erase(0, 1);
    return c;
  }
  void send(std::string_view text) override {
    f_.sent.append(text);
    if (++f_.sends >= kMostSends) f_.type_escape();
  }
  int carrier_lost() override { return 0; }
  bool has_buffered() const override { return !f_.incoming.empty(); }
  std::size_t read_some(std::uint8_t* into, std::size_t max) override {
    if (f_.incoming.empty()) {
      f_.type_escape();
      return 0;
    }
    const std::size_t n = std::min({max, f_.incoming.size(), f_.piece == 0 ? max : f_.piece});
    std::copy_n(f_.incoming.begin(), n, into);
    f_.incoming.erase(0, n);
    return n;
  }

 private:
  Far& f_;
};

// The player answers every question for a variable with "1".
struct Host final : orv::macros::MacroHost {
  void beep() override {}
  std::string ask_value(int) override { return "1"; }
  bool port_busted(int sector) const override { return sector % 2 == 0; }
};

constexpr std::array<orv::macros::HaggleMode, 6> kModes = {
    orv::macros::HaggleMode::kOff,           orv::macros::HaggleMode::kLineStart,
    orv::macros::HaggleMode::kAnswerStopIn,  orv::macros::HaggleMode::kHaggle,
    orv::macros::HaggleMode::kAnswerMinedSector, orv::macros::HaggleMode::kHaggleUntilQuestion,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = rest.find('\0');
  const std::string_view macro = rest.substr(0, nul);
  const std::string_view printed = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);

  Far far;
  far.incoming = std::string(printed);
  far.piece = data[0] >> 3 & 0x1f;
  if (far.piece > 16) far.piece = 0;
  auto plat = orv::platform::make_headless_platform(std::make_unique<FuzzLink>(far),
                                                    orv::platform::Dos("/nonexistent-orvant-fuzz"));
  far.keyboard = plat.get();
  orv::State st(*plat);
  Host host;
  orv::macros::RunnerParts parts{st.display_parts, st.macro_var, host, {}};
  std::string recorded;
  parts.record = [&](std::string_view bytes) { recorded += bytes; };
  orv::macros::MacroRun run;
  run.mode = kModes[data[0] % kModes.size()];
  run.sign = data[0] & 0x80 ? orv::macros::HaggleSign::sell : orv::macros::HaggleSign::buy;
  orv::macros::run_macro(parts, run, macro);

  REQUIRE(run.mode == orv::macros::HaggleMode::kOff);
  REQUIRE(st.term.line_buffer.size() <= orv::terminal::kLineBufferLimit + 1);
  REQUIRE(far.sent.find(kTypedKey) == std::string::npos || macro.find(kTypedKey) != std::string_view::npos);
  REQUIRE(printed.starts_with(recorded));
  return 0;
}
