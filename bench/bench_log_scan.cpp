// The log scanner over a generated 50 MB Starlog (sector displays after
// moves, port reports, now and then a planet scan, a fighter scan and the
// game's statistics) against GNU grep counting the "Sector  :" lines of the
// same file in the same run. Prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "reports/log_scanner.h"
#include "screen/files.h"

#include "ratio_reporter.h"

namespace {

// The least size of the log, not the exact one: bytes moves only in flush, in steps just over 1
// MiB, so writing ends with the 48th (48 x 1,048,576 = 50,331,648).
constexpr std::int64_t kLogBytes = 50'000'000;
constexpr int kUniverse = 5000;

// A scratch directory holding the log, removed at exit.
struct TestLog {
  TestLog() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvant-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    write();
  }
  // The error_code overload reports a failure without throwing, since an exception leaving a
  // destructor would end the program.
  ~TestLog() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void line(const std::string& text) {
    out += text;
    out += "\r\n";
  }

  void write() {
    // A fixed seed: the standard lays down the sequence of mt19937, so repeated runs of the
    // program scan the same log and their results can be compared.
    std::mt19937 rng(2002);
    auto sector = [&] { return std::to_string(rng() % kUniverse + 1); };
    std::ofstream file(dir + "/BENCH.LOG", std::ios::binary);
    static const char* const kMarks[] = {"(M)", "(K)", "(L)", "(O)", "(H)", "(U)", "(C)"};
    // Step 0 meets every remainder test below, so each kind of line occurs at least once, right at
    // the start.
    for (long step = 0; bytes < kLogBytes; ++step) {
      const std::string here = sector();
      line("Command [TL=00:42:17]:[" + here + "] (?=Help)? : M");
      line("<Move>");
      line("Warping to Sector " + here);
      line("");
      // The one line per step that grep counts. The scan headings further down also say Sector but
      // have no colon after it, so the count equals the number of steps.
      line("Sector  : " + here + " in uncharted space.");
      if (step % 3 == 0) line("Beacon  : Welcome, traveller");
      if (step % 2 == 0) line("Ports   : Trader Post " + here + ", Class " + std::to_string(rng() % 8 + 1) + " (BSB)");
      if (step % 50 == 0) line("Ports   : Rylos, Class 0 (Special)");
      if (step % 7 == 0) line("Planets : " + std::string(kMarks[rng() % 7]) + " Planet " + here);
      if (step % 5 == 0) line("Traders : Captain Someone, w/ 2,000 ftrs,");
      if (step % 11 == 0) line("Fighters: 250 (yours) [Defensive]");
      // The operands of + may be evaluated in any order, so which random number lands in which
      // place can differ between compilers.
      line("Warps to Sector(s) :  " + sector() + " - " + sector() + " - " + sector());
      line("");
      // A multiple of 4 is even, so a Ports line for this same sector has just been written above,
      // and the report names the same port.
      if (step % 4 == 0) {
        line("Command [TL=00:42:17]:[" + here + "] (?=Help)? : P");
        line("<Port>");
        line("");
        line("Docking...");
        line("");
        line("Commerce report for Trader Post " + here + ": 09:15:00 PM Sat Jan 01, 2028");
        line("");
        line("-=-=-        Docking Log        -=-=-");
        line("No current ship docking log on file.");
        line("");
        line(" Items     Status  Trading % of max OnBoard");
        line(" -----     ------  ------- -------- -------");
        line("Fuel Ore   Buying     2140    100%       0");
        line("Organics   Buying     1870     95%       0");
        line("Equipment  Selling    2660     88%      40");
        line("");
        line("You have 12,345 credits and 40 empty cargo holds.");
        line("");
      }
      if (step % 4000 == 0) line("The port Guards caught you stealing!");
      if (step % 200 == 0) {
        line("                           Personal Planet Scan");
        line(" Sector  Planet Name    Ore  Org  Equ   Ore  Org  Equ   Fighters    Citadel");
        // 25 rows of 1,000, 500 and 200 add up to the 25,000, 12,500 and 5,000 of the total line.
        for (int p = 0; p < 25; ++p)
          line("   " + sector() + "   #" + std::to_string(p) + " Colony       1,000  500  200    2,000  800  300     5,000  Level 2");
        line("                                                   Total  25,000 12,500 5,000");
      }
      if (step % 300 == 0) {
        line("Deployed   Fighters  Scan");
        line("         Sector    Fighters    Personal/Corp       Mode");
        // 80 rows of 250 fighters make the 20,000 of the total.
        for (int f = 0; f < 80; ++f) line("   " + sector() + "           250       Personal   Defensive");
        line("                   Total    20,000");
      }
      if (step % 1000 == 0) {
        line("         Current Stats for the game");
        line("=====================================");
        line("               open ports hold a wealth of 10,000,000.");
        line("50 planets exist, 25% of them have Citadels.");
        line("1,234 Fighters and 55 Mines are in the Universe.");
        line("");
      }
      // Text gathers in memory and goes out about a megabyte at a time, which spares a stream
      // write per line.
      if (out.size() > (1 << 20)) flush(file);
    }
    flush(file);
  }

  void flush(std::ofstream& file) {
    file << out;
    bytes += static_cast<std::int64_t>(out.size());
    out.clear();
  }

  std::string dir;
  std::string out;
  std::int64_t bytes = 0;
};

// Built on first use, so a benchmark filter that leaves out all three never writes the log. Each
// benchmark calls this before its loop, which keeps the writing out of the timings.
TestLog& test_log() {
  static TestLog log;
  return log;
}

void BM_ScanLog(benchmark::State& state) {
  TestLog& log = test_log();
  orv::platform::Dos dos(log.dir);
  // Room for indices 0 to 5000, so that a sector number can serve directly as an index.
  std::vector<int> busted(kUniverse + 1, 0);
  for (auto _ : state) {
    // Each scan starts without a BENCH.DAT left by the pass before. When there is none to remove,
    // the call just returns false.
    std::filesystem::remove(log.dir + "/BENCH.DAT");
    if (!orv::reports::scan_log_file(dos, "BENCH", "BENCH.LOG", kUniverse, busted)) state.SkipWithError("scan failed");
  }
  state.SetBytesProcessed(state.iterations() * log.bytes);
}
BENCHMARK(BM_ScanLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text reader alone over the same log: the floor under the scan.
void BM_ReadLinesOnly(benchmark::State& state) {
  TestLog& log = test_log();
  orv::platform::Dos dos(log.dir);
  orv::screen::TextReader reader(dos);
  for (auto _ : state) {
    int end = 0;
    int rs = 0;
    std::size_t total = 0;
    std::string line;  // filled in place, as the scanner reads
    do {
      reader.read_text_line("BENCH.LOG", line, end, rs);
      total += line.size();
    } while (end == 0);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * log.bytes);
}
BENCHMARK(BM_ReadLinesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// GNU grep counting the sector lines: a fast plain search over the file.
void BM_GrepCount(benchmark::State& state) {
  TestLog& log = test_log();
  const std::string command = "grep -c 'Sector  :' '" + log.dir + "/BENCH.LOG'";
  for (auto _ : state) {
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
      state.SkipWithError("popen failed");
      break;
    }
    char count[64] = {};
    benchmark::DoNotOptimize(std::fgets(count, sizeof count, p));
    // grep also exits with a nonzero status when nothing matches, so a log without sector lines
    // would show up here as a failure.
    if (::pclose(p) != 0) state.SkipWithError("grep failed");
  }
  state.SetBytesProcessed(state.iterations() * log.bytes);
}
// The wall clock is needed here because grep works in a child process, whose processor time is not
// this one's. UseRealTime also appends /real_time to the name, which main has to include in its
// lookups.
BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  orv::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A benchmark left out by a filter has no entry, and a ratio that needs it is then not printed.
  const auto ours = reporter.times.find("BM_ScanLog/real_time");
  const auto grep = reporter.times.find("BM_GrepCount/real_time");
  const auto reader = reporter.times.find("BM_ReadLinesOnly/real_time");
  if (ours != reporter.times.end() && grep != reporter.times.end() && grep->second > 0)
    std::printf("ratio log scan / grep -c: %.2f\n", ours->second / grep->second);
  if (reader != reporter.times.end() && grep != reporter.times.end() && grep->second > 0)
    std::printf("ratio text reader alone / grep -c: %.2f\n", reader->second / grep->second);
  benchmark::Shutdown();
  return 0;
}
