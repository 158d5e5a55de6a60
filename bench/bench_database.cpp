// Loading a 5000-sector universe (sector file, port file and a scan report
// with a large busted list) against simply counting the lines of the same
// files: with the program's line reader, and with `wc -l` as an outside
// anchor. All three run in the same program run; the ratios are printed at
// the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "database/database.h"
#include "platform/platform.h"
#include "screen/files.h"
#include "app/state.h"

#include "ratio_reporter.h"

namespace {

constexpr int kSectors = 5000;
const char* const kFiles[] = {"BENCH.SCT", "BENCH.PRT", "BENCH.DAT"};

std::string g_dir;

std::string sector_text(int s) { return orv::database::sector_text(s); }

// A universe with one to six warps per sector, a port at two sectors in
// five, and a report with a found list and every third sector busted.
void make_universe(const std::string& dir) {
  std::mt19937 rng(7);
  std::ofstream sct(dir + "/BENCH.SCT", std::ios::binary);
  std::ofstream prt(dir + "/BENCH.PRT", std::ios::binary);
  std::ofstream dat(dir + "/BENCH.DAT", std::ios::binary);
  sct << "Computer command [TL=00:00:00]:[1] (?=Help)? I\r\n\r\n";
  for (int s = 1; s <= kSectors; ++s) {
    std::string line = sector_text(s) + " ";
    const int warps = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < warps; ++k) {
      if (k) line += ' ';
      line += sector_text(1 + static_cast<int>(rng() % kSectors));
    }
    sct << line << "\r\n";
  }
  prt << "Commerce report for: 09:15:22 PM Sat Jan 01, 2028\r\n\r\n";
  for (int s = 1; s <= kSectors; ++s) {
    if (rng() % 5 >= 2) continue;
    std::string line = sector_text(s) + " ";
    for (int c = 0; c < 3; ++c) line += (rng() & 1 ? "-  2020 100%" : "   1340  92%");
    prt << line << "\r\n";
  }
  const std::string dashes(78, '-');
  dat << "        Current Stats\r\n \r\n" << dashes << "\r\n";
  dat << "** You Found These Planets And Ports:\r\n \r\n";
  for (int s = 50; s <= kSectors; s += 50) {
    std::string entry = sector_text(s) + " : (M) Planet                  : 1 - 2 - 3";
    entry.resize(71, ' ');
    dat << entry << "\r\n";
  }
  dat << "\r\n" << dashes << "\r\n** You Have Been Busted At These Ports:\r\n\r\n";
  int items = 0;
  for (int s = 3; s <= kSectors; s += 3) {
    dat << "      " << sector_text(s);
    if (++items % 3 == 0) dat << "\r\n";
  }
  dat << "\r\n";
}

orv::platform::Platform& platform() {
  static auto plat = orv::platform::make_headless_platform(nullptr, orv::platform::Dos(g_dir));
  return *plat;
}

std::int64_t total_bytes() {
  std::int64_t n = 0;
  for (const char* f : kFiles) n += static_cast<std::int64_t>(std::filesystem::file_size(g_dir + "/" + f));
  return n;
}

void BM_LoadDatabase(benchmark::State& state) {
  orv::State st(platform());
  st.game_name = "BENCH";
  st.settings.universe_size = kSectors;
  for (auto _ : state) {
    benchmark::DoNotOptimize(orv::database::load_database(st.database_parts, st.game_name, st.panel.split()));
  }
  if (!st.universe.database_loaded) state.SkipWithError("nothing loaded");
  state.SetBytesProcessed(state.iterations() * total_bytes());
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMicrosecond);

void BM_ReadTextLineCount(benchmark::State& state) {
  const orv::platform::Dos& dos = platform().dos();
  for (auto _ : state) {
    std::int64_t lines = 0;
    for (const char* f : kFiles) {
      orv::screen::TextReader reader(dos);
      int end = 0;
      int st = 0;
      while (end == 0) {
        benchmark::DoNotOptimize(reader.read_text_line(f, end, st));
        ++lines;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * total_bytes());
}
BENCHMARK(BM_ReadTextLineCount)->Unit(benchmark::kMicrosecond);

// The outside anchor; includes starting the shell and `wc`.
void BM_WcLines(benchmark::State& state) {
  const std::string cmd = "cd '" + g_dir + "' && wc -l BENCH.SCT BENCH.PRT BENCH.DAT > /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("wc failed");
  }
  state.SetBytesProcessed(state.iterations() * total_bytes());
}
BENCHMARK(BM_WcLines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "orvant-bench-db-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return 1;
  g_dir = tmpl;
  make_universe(g_dir);
  benchmark::Initialize(&argc, argv);
  orv::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  auto ratio = [&](const char* a, const char* b) {
    if (t.count(a) && t.count(b) && t.at(b) > 0)
      std::printf("%-22s / %-22s = %6.2f\n", a, b, t.at(a) / t.at(b));
  };
  std::printf("\n%lld bytes in the three files\n", static_cast<long long>(total_bytes()));
  ratio("BM_LoadDatabase", "BM_ReadTextLineCount");
  ratio("BM_LoadDatabase", "BM_WcLines");
  ratio("BM_ReadTextLineCount", "BM_WcLines");
  benchmark::Shutdown();
  std::filesystem::remove_all(g_dir);
  return 0;
}
