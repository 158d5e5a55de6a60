// The text line reader against a plain buffered line read (std::getline on
// an ifstream) of the same file, in the same run. Prints the ratio of the
// per-file costs at the end, also against getline handing out a new string
// per line (what read_text_line's interface does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/dos.h"
#include "screen/files.h"

#include "ratio_reporter.h"

namespace {

// A scratch directory holding one file shaped like a sector file: short
// fixed-column lines ended by carriage return and line feed.
struct TestFile {
  TestFile() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvant-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    std::ofstream out(dir + "/BENCH.SEC", std::ios::binary);
    char line[64];
    for (int i = 1; i <= kLines; ++i) {
      std::snprintf(line, sizeof line, "%4d %4d %4d %4d %4d %4d P%d\r\n", i, i % 5000 + 1, i % 4999 + 1,
                    i % 4998 + 1, i % 17 + 1, i % 1000 + 1, i % 9);
      out << line;
      bytes += static_cast<std::int64_t>(std::char_traits<char>::length(line));
    }
  }
  ~TestFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static constexpr int kLines = 50000;
  std::string dir;
  std::int64_t bytes = 0;
};

TestFile& test_file() {
  static TestFile f;
  return f;
}

void BM_ReadTextLine(benchmark::State& state) {
  TestFile& f = test_file();
  orv::platform::Dos dos(f.dir);
  orv::screen::TextReader reader(dos);
  for (auto _ : state) {
    int end_flag = 0, rs = 0;
    std::size_t total = 0, lines = 0;
    do {
      total += reader.read_text_line("BENCH.SEC", end_flag, rs).size();
      ++lines;
    } while (end_flag != 1);
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_ReadTextLine)->Unit(benchmark::kMillisecond);

void BM_GetlineBaseline(benchmark::State& state) {
  TestFile& f = test_file();
  const std::string path = f.dir + "/BENCH.SEC";
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t total = 0, lines = 0;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      total += line.size();
      ++lines;
    }
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_GetlineBaseline)->Unit(benchmark::kMillisecond);

// The same, handing each line out as a new string as read_text_line does.
void BM_GetlineCopyBaseline(benchmark::State& state) {
  TestFile& f = test_file();
  const std::string path = f.dir + "/BENCH.SEC";
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t total = 0, lines = 0;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string copy(line);
      benchmark::DoNotOptimize(copy.data());
      total += copy.size();
      ++lines;
    }
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_GetlineCopyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  orv::bench::RatioReporter reporter(orv::bench::RatioReporter::Time::kCpu);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ours = reporter.times.find("BM_ReadTextLine");
  const auto base = reporter.times.find("BM_GetlineBaseline");
  const auto copy = reporter.times.find("BM_GetlineCopyBaseline");
  if (ours != reporter.times.end() && base != reporter.times.end() && base->second > 0)
    std::printf("ratio read_text_line / getline: %.2f\n", ours->second / base->second);
  if (ours != reporter.times.end() && copy != reporter.times.end() && copy->second > 0)
    std::printf("ratio read_text_line / getline with a new string per line: %.2f\n",
                ours->second / copy->second);
  benchmark::Shutdown();
  return 0;
}
