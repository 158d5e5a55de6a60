// The screen's hot paths against a plain memcpy of the same bytes, measured
// in the same run so that the ratio, not the machine, is what is read.
#include <benchmark/benchmark.h>

#include <cstring>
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
