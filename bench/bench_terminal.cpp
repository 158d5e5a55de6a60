// The terminal's received-text path on a long game-like ANSI stream, drawn
// into the pixels of the headless screen, against libvterm taking the same
// bytes into its own screen model, measured in the same run. Also the cost
// of a line that never ends, which must not grow with the line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "terminal/display.h"
#include "app/state.h"

#ifdef ORVANT_HAVE_VTERM
#include <vterm.h>
#endif

namespace {

// Serial reads hand the terminal pieces of about this size.
constexpr std::size_t kPiece = 256;

// What a game session prints: sector displays with a colour change every
// few words, prompts, cursor moves and line clears, now and then a cleared
// screen, and enough line feeds that the window scrolls all the time.
std::string game_stream(std::size_t at_least) {
  std::mt19937 rng(1994);
  auto number = [&](int lo, int hi) { return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng)); };
  const std::string e = "\x1b[";
  std::string s;
  while (s.size() < at_least) {
    const std::string sector = number(1, 5000);
    s += e + "1;33mSector  " + e + "1;37m: " + e + "0;32m" + sector + " " + e + "0;36min " + e +
         "1;34mthe Federation.\r\n";
    if (rng() % 2)
      s += e + "0;35mPorts   " + e + "1;33m: " + e + "36mStation " + number(1, 99) + ", " + e + "0;32mClass " + e +
           "1;33m" + number(1, 8) + " " + e + "0;32m(BBS)\r\n";
    if (rng() % 3 == 0)
      s += e + "0;32mShips   " + e + "1;33m: " + e + "36mMerchant Cruiser " + e + "0;32m[Owned by] " + e +
           "1;36mSomebody" + e + "0;32m, w/ " + number(1, 9999) + " ftrs,\r\n";
    s += e + "1;32mWarps to Sector(s) " + e + "1;33m:  " + e + "0;36m" + number(1, 5000) + " " + e + "1;32m- " +
         e + "0;36m" + number(1, 5000) + " " + e + "1;32m- " + e + "0;36m" + number(1, 5000) + "\r\n\r\n";
    s += e + "0;35mCommand [" + e + "1;33mTL" + e + "0;35m=" + e + "1;33m00:" + number(10, 59) + ":" +
         number(10, 59) + e + "0;35m]" + e + "1;37m:" + e + "1;36m[" + sector + "] " + e +
         "0;35m(?=Help)? : " + e + "0m\r\n";
    switch (rng() % 8) {
      case 0: s += e + "2J" + e + "H"; break;
      case 1: s += e + "s" + e + number(1, 24) + ";" + number(1, 70) + "H" + e + "K" + e + "u"; break;
      case 2: s += e + "3A" + e + "10C" + e + "1;31mWarning!" + e + "0m" + e + "3B\r\n"; break;
      default: break;
    }
  }
  return s;
}

const std::string& stream() {
  static const std::string s = game_stream(1 << 20);
  return s;
}

struct Terminal {
  Terminal()
      : plat(orv::platform::make_headless_platform(
            nullptr, orv::platform::Dos(std::filesystem::temp_directory_path().string()))),
        st(std::make_unique<orv::State>(*plat)) {}
  std::unique_ptr<orv::platform::Platform> plat;
  std::unique_ptr<orv::State> st;
};

// How the bytes are handed over: one call per character (the main loop's
// way), or in pieces. A piece that holds a line feed followed by a
// carriage return is a played-back recording piece and is cut there, so
// pieces for the live stream end at each line feed.
enum Calls { kPerCharacter = 0, kPieces = 1 };

void feed_orvant(orv::State& st, const std::string& bytes, Calls calls) {
  const std::string_view all(bytes);
  if (calls == kPerCharacter) {
    for (std::size_t i = 0; i < all.size(); ++i) orv::terminal::process_received(st.display_parts, all.substr(i, 1));
    return;
  }
  for (std::size_t i = 0; i < all.size();) {
    const std::string_view next = all.substr(i, kPiece);
    const std::size_t line_feed = next.find('\n');
    const std::size_t n = line_feed == std::string_view::npos ? next.size() : line_feed + 1;
    orv::terminal::process_received(st.display_parts, all.substr(i, n));
    i += n;
  }
}

void BM_Orvant(benchmark::State& state) {
  Terminal t;
  const std::string& s = stream();
  const auto calls = static_cast<Calls>(state.range(0));
  for (auto _ : state) {
    feed_orvant(*t.st, s, calls);
    benchmark::DoNotOptimize(t.st->ega.pixel(0, 0));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
  state.SetLabel(calls == kPerCharacter ? "one call per character" : "pieces up to each line feed");
}
BENCHMARK(BM_Orvant)->Arg(kPerCharacter)->Arg(kPieces)->Unit(benchmark::kMillisecond);

#ifdef ORVANT_HAVE_VTERM
struct Vterm {
  Vterm() : vt(vterm_new(25, 80)) {
    vterm_set_utf8(vt, 0);
    screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
  }
  ~Vterm() { vterm_free(vt); }
  Vterm(const Vterm&) = delete;
  Vterm& operator=(const Vterm&) = delete;
  void feed(const std::string& bytes, Calls calls) {
    const std::size_t piece = calls == kPerCharacter ? 1 : kPiece;
    for (std::size_t i = 0; i < bytes.size(); i += piece)
      vterm_input_write(vt, bytes.data() + i, std::min(piece, bytes.size() - i));
    vterm_screen_flush_damage(screen);
  }
  VTerm* vt;
  VTermScreen* screen;
};

void BM_Libvterm(benchmark::State& state) {
  Vterm v;
  const std::string& s = stream();
  const auto calls = static_cast<Calls>(state.range(0));
  for (auto _ : state) {
    v.feed(s, calls);
    VTermScreenCell cell;
    vterm_screen_get_cell(v.screen, VTermPos{0, 0}, &cell);
    benchmark::DoNotOptimize(cell);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
  state.SetLabel(calls == kPerCharacter ? "one call per character" : "256-byte pieces");
}
BENCHMARK(BM_Libvterm)->Arg(kPerCharacter)->Arg(kPieces)->Unit(benchmark::kMillisecond);

// Both on the same bytes in every iteration, handed over the same way:
// one call per character, or in pieces (each in its own way: ours end at
// line feeds, libvterm's are 256 bytes). "ratio" is our characters per
// second over libvterm's; above 1 is faster than libvterm.
void BM_SideBySide(benchmark::State& state) {
  Terminal t;
  Vterm v;
  const std::string& s = stream();
  const auto calls = static_cast<Calls>(state.range(0));
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, theirs{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    feed_orvant(*t.st, s, calls);
    benchmark::DoNotOptimize(t.st->ega.pixel(0, 0));
    const auto t1 = Clock::now();
    v.feed(s, calls);
    const auto t2 = Clock::now();
    ours += t1 - t0;
    theirs += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations() * s.size());
  const double our_seconds = std::chrono::duration<double>(ours).count();
  const double their_seconds = std::chrono::duration<double>(theirs).count();
  state.counters["orvant_cps"] = n / our_seconds;
  state.counters["libvterm_cps"] = n / their_seconds;
  state.counters["ratio"] = their_seconds / our_seconds;
  state.SetLabel(calls == kPerCharacter ? "one call per character" : "pieces");
}
BENCHMARK(BM_SideBySide)->Arg(kPerCharacter)->Arg(kPieces)->Unit(benchmark::kMillisecond);
#endif

// A line of N characters without a line feed, away from the computer
// prompt (0) and at it (2, where the window scrolls every 80 characters).
// Characters per second must stay flat as N grows.
void BM_EndlessLine(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::string line(n, 'x');
  for (auto _ : state) {
    state.PauseTiming();
    auto t = std::make_unique<Terminal>();
    t->st->game.location = static_cast<orv::status::GameLocation>(static_cast<int>(state.range(1)));
    state.ResumeTiming();
    feed_orvant(*t->st, line, kPieces);
    benchmark::DoNotOptimize(t->st->term.line_buffer.size());
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_EndlessLine)
    ->ArgsProduct({{1 << 14, 1 << 17, 1 << 20}, {0, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
