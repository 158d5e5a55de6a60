// The screen's hot paths against a plain memcpy of the same bytes, measured
// in the same run so that the ratio, not the machine, is what is read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "screen/ega.h"

namespace {

using orv::screen::Ega;

// One full 80-character row of text per iteration.
void BM_DrawTextRow(benchmark::State& state) {
  Ega e;
  const std::string row(80, 'W');
  int y = 0;
  for (auto _ : state) {
    e.draw_text(orv::screen::kReplace, row, 0, y, 14, 1, 8);
    y = (y + 8) % 336;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 80);
  state.SetLabel("glyphs");
}
BENCHMARK(BM_DrawTextRow);

// The same pixel bytes (80 cells of 8 x 8) written by memcpy.
void BM_MemcpyRow(benchmark::State& state) {
  std::vector<std::uint8_t> page(640 * 350);
  std::vector<std::uint8_t> src(640 * 8, 7);
  int y = 0;
  for (auto _ : state) {
    std::memcpy(page.data() + y * 640, src.data(), src.size());
    y = (y + 8) % 336;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 80);
  state.SetLabel("glyph-sized copies");
}
BENCHMARK(BM_MemcpyRow);

// Both of the above in one loop, so that the ratio comes from the same
// moments of the same machine: how many times a memcpy of the same pixel
// bytes draw_text costs.
void BM_DrawTextAgainstMemcpy(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Ega e;
  std::vector<std::uint8_t> page(640 * 350);
  std::vector<std::uint8_t> src(640 * 8, 7);
  const std::string row(80, 'W');
  Clock::duration text{}, copy{};
  int y = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 16; ++i) e.draw_text(orv::screen::kReplace, row, 0, (y + 8 * i) % 336, 14, 1, 8);
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    for (int i = 0; i < 16; ++i) std::memcpy(page.data() + ((y + 8 * i) % 336) * 640, src.data(), src.size());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    text += t1 - t0;
    copy += t2 - t1;
    y = (y + 8) % 336;
  }
  const double glyphs = static_cast<double>(state.iterations()) * 16 * 80;
  state.counters["glyphs_per_s"] = glyphs / std::chrono::duration<double>(text).count();
  state.counters["cost_vs_memcpy"] =
      std::chrono::duration<double>(text).count() / std::chrono::duration<double>(copy).count();
}
BENCHMARK(BM_DrawTextAgainstMemcpy);

// Scrolling the 24-row terminal window by one row.
void BM_ScrollTerminal(benchmark::State& state) {
  Ega e;
  for (auto _ : state) {
    e.scroll_text_rows(1, 1, 24, 80, 1, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScrollTerminal);

}  // namespace

BENCHMARK_MAIN();
