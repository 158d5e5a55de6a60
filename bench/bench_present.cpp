// The cost of showing a page in the window (colour lookup, texture upload,
// scaling to 4:3) against a plain memcpy of the page's bytes, in one run.
// Runs on SDL's offscreen-capable dummy video driver unless a display is
// given, so it needs no screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"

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

void BM_PresentPage(benchmark::State& state) {
  std::vector<std::uint8_t> page(kPage, 1);
  std::string error;
  auto plat = orv::platform::make_window_platform(nullptr, orv::platform::Dos(), 1, error);
  if (!plat) {
    state.SkipWithError(error.c_str());
    return;
  }
  orv::platform::Observer o;
  o.visible_frame = [&] { return orv::platform::Frame(page.data(), page.size()); };
  plat->set_observer(o);
  std::size_t i = 0;
  for (auto _ : state) {
    page[(i++ * 977) % kPage] ^= 5;  // a changed page every time
    plat->present_now();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPage));
}
BENCHMARK(BM_PresentPage);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
