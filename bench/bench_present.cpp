// The cost of showing a page in the window (colour lookup, texture upload,
// scaling to 4:3) against a plain memcpy of the page's bytes, in one run.
// Runs on SDL's offscreen-capable dummy video driver unless a display is
// given, so it needs no screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/ega.h"

namespace {

constexpr std::size_t kPage = 640 * 350;

void BM_MemcpyPage(benchmark::State& state) {
  std::vector<std::uint8_t> src(kPage, 3);
  std::vector<std::uint8_t> dst(kPage);
  for (auto _ : state) {
    src[state.iterations() % kPage] ^= 1;
    std::memcpy(dst.data(), src.data(), kPage);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPage));
}
BENCHMARK(BM_MemcpyPage);

// A window showing `frame`, or null (and the benchmark skipped) when none
// can be opened.
std::unique_ptr<orv::platform::Platform> open_window(benchmark::State& state,
                                                     std::function<orv::platform::Frame()> frame) {
  std::string error;
  auto plat = orv::platform::make_window_platform(nullptr, orv::platform::Dos(), 1, error);
  if (!plat) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  orv::platform::Observer o;
  o.visible_frame = std::move(frame);
  plat->set_observer(o);
  return plat;
}

// Presenting and a memcpy of the page's bytes in one loop: the ratio of
// their costs from the same moments of the same machine.
void BM_PresentAgainstMemcpy(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::uint8_t> page(kPage, 1);
  std::vector<std::uint8_t> copy(kPage);
  auto plat = open_window(state, [&] { return orv::platform::Frame(page.data(), page.size()); });
  if (!plat) return;
  Clock::duration shown{}, copied{};
  std::size_t i = 0;
  for (auto _ : state) {
    page[(i++ * 977) % kPage] ^= 5;
    const auto t0 = Clock::now();
    plat->present_now();
    const auto t1 = Clock::now();
    std::memcpy(copy.data(), page.data(), kPage);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    shown += t1 - t0;
    copied += t2 - t1;
  }
  state.counters["cost_vs_memcpy"] =
      std::chrono::duration<double>(shown).count() / std::chrono::duration<double>(copied).count();
}
BENCHMARK(BM_PresentAgainstMemcpy);

// Presenting with the page taken from the screen the way the program shows
// it: the visible page assembled from its row table on every present, after
// the terminal has scrolled so that the table is turned.
void BM_PresentScreenPage(benchmark::State& state) {
  orv::screen::Ega ega;
  for (int r = 1; r <= 24; ++r) ega.draw_text(orv::screen::kReplace, std::string(80, 'A' + r), 0, 8 * (r - 1), 7, 0, 8);
  for (int i = 0; i < 7; ++i) ega.scroll_text_rows(1, 1, 24, 80, 1, false);
  auto plat = open_window(state, [&] { return ega.visible_frame(); });
  if (!plat) return;
  int i = 0;
  for (auto _ : state) {
    ega.plot_pixel(orv::screen::kXor, 5, (i * 977) % 640, (i / 640 * 7) % 350);  // a changed page every time
    ++i;
    plat->present_now();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPage));
}
BENCHMARK(BM_PresentScreenPage);

// Assembling the visible page alone, against the memcpy above.
void BM_AssembleVisiblePage(benchmark::State& state) {
  orv::screen::Ega ega;
  for (int i = 0; i < 7; ++i) ega.scroll_text_rows(1, 1, 24, 80, 1, false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ega.visible_frame().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPage));
}
BENCHMARK(BM_AssembleVisiblePage);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
