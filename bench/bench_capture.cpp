// The level scanner's analysis and the capture dialogue, each measured
// side by side with its floor in the same iterations:
// - analyze_paths over a path-scan file of 20,000 plotted courses against
//   only reading that file with read_text_line ("ratio": how many times the
//   read the analysis costs);
// - a 5000-sector listing captured through the dialogue from a loopback
//   peer against the same bytes handed straight to the terminal in the
//   listing mode ("ratio": the dialogue's cost over the terminal's).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/state.h"
#include "database/capture.h"
#include "database/level_scanner.h"
#include "platform/link.h"
#include "platform/platform.h"
#include "screen/files.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// mkdtemp writes over the six X's in place, so t already holds the finished name when it returns.
// Without a directory no benchmark can run, hence the abort. The directory stays until the caller
// removes it.
std::string scratch() {
  std::string t = (std::filesystem::temp_directory_path() / "orvant-bench-XXXXXX").string();
  if (!::mkdtemp(t.data())) std::abort();
  return t;
}

// 20,000 courses of 2 to 9 hops over 5000 sectors, some wrapped.
std::string path_scan_file() {
  std::string f = "Level 1\r\n";
  std::uint32_t x = 12345;
  // A linear congruential step: x wraps at 32 bits, and the shift drops the low byte, whose bits
  // repeat with short periods. The result lies in 1 to 5000, and the fixed seed gives the same
  // file in every run.
  auto next = [&x] { return x = x * 1664525u + 1013904223u, static_cast<int>((x >> 8) % 5000) + 1; };
  for (int c = 0; c < 20000; ++c) {
    f += "]\r\n1";
    const int hops = 2 + c % 8;
    for (int h = 0; h < hops; ++h) {
      const int s = next();
      // The sixth hop goes to a new line, so only courses of six hops or more wrap, each once: c =
      // 3 gives 5 hops on one line, c = 4 gives 6 and wraps before the last.
      f += h == 5 ? " >\r\n" : " > ";
      f += s % 3 == 0 ? "(" + std::to_string(s) + ")" : std::to_string(s);
    }
    f += "\r\n";
  }
  return f;
}

void BM_AnalyzePathsAgainstReading(benchmark::State& state) {
  const std::string dir = scratch();
  // The temporary stream closes at the end of this statement, so the whole file is written out
  // before the first read.
  std::ofstream(dir + "/B.LD", std::ios::binary) << path_scan_file();
  auto plat = orv::platform::make_headless_platform(nullptr, orv::platform::Dos(dir));
  orv::State st(*plat);
  st.settings.universe_size = 5000;
  double read_s = 0, analyze_s = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    orv::screen::TextReader reader(plat->dos());
    int end = 0, rs = 0;
    std::size_t chars = 0;
    while (end == 0) chars += reader.read_text_line("B.LD", end, rs).size();
    benchmark::DoNotOptimize(chars);
    const auto t1 = Clock::now();
    orv::database::analyze_paths(st.database_parts, "B.LD", "B", 1);
    const auto t2 = Clock::now();
    read_s += seconds(t0, t1);
    analyze_s += seconds(t1, t2);
  }
  state.counters["read_ms"] = 1000 * read_s / static_cast<double>(state.iterations());
  state.counters["analyze_ms"] = 1000 * analyze_s / static_cast<double>(state.iterations());
  // Both totals cover the same iterations, so their number cancels out.
  state.counters["ratio"] = analyze_s / read_s;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyzePathsAgainstReading)->Unit(benchmark::kMillisecond);

// A game on loopback that answers each "I" with the listing.
struct ListingPeer {
  explicit ListingPeer(std::string answer) : bytes(std::move(answer)) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(listener, 1) != 0) std::abort();
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    // Started last, when the listener and the port are set. The thread takes a single connection
    // and serves it until recv returns 0 or an error.
    thread = std::thread([this] {
      peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      char buf[256];
      for (ssize_t n; (n = ::recv(peer, buf, sizeof buf, 0)) > 0;)
        for (ssize_t i = 0; i < n; ++i)
          if (buf[i] == 'I') ::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    });
  }
  // The order matters: shutdown makes the thread's blocked recv return, join waits for its loop to
  // end, and only then are the descriptors closed, so that the thread does not read from a closed
  // or reused number.
  ~ListingPeer() {
    ::shutdown(peer, SHUT_RDWR);
    thread.join();
    ::close(peer);
    ::close(listener);
  }
  std::string bytes;
  int listener = -1;
  // Atomic because the peer's own thread stores it while the destructor reads it from another.
  std::atomic<int> peer{-1};
  int port = 0;
  std::thread thread;
};

void BM_DownloadThroughTheDialogueAgainstTheTerminal(benchmark::State& state) {
  std::string listing = "\r\n";
  for (int s = 1; s <= 5000; ++s) {
    std::string line = orv::database::sector_text(s);
    // One to six warps per line, all within 1 to 5000. Sector 1 gets two: (7 + 131) % 5000 + 1 =
    // 139 and (7 + 262) % 5000 + 1 = 270.
    for (int k = 1; k <= 1 + s % 6; ++k) line += " " + orv::database::sector_text((s * 7 + k * 131) % 5000 + 1);
    listing += line + "\r\n";
  }
  listing += ": ";
  ListingPeer peer(listing);
  const std::string dir = scratch();
  orv::platform::LinkSettings ls;
  ls.telnet_host = "127.0.0.1:" + std::to_string(peer.port);
  std::unique_ptr<orv::platform::Link> link = orv::platform::make_link(ls);
  std::string error;
  if (!link->open(ls, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The link is already open here and now belongs to the platform, which is declared after the
  // peer and so is gone before the peer's destructor runs.
  auto plat = orv::platform::make_headless_platform(std::move(link), orv::platform::Dos(dir));
  orv::State st(*plat);
  st.settings.universe_size = 5000;
  double dialogue_s = 0, terminal_s = 0;
  for (auto _ : state) {
    st.capture.mode = orv::terminal::CaptureMode::kListing;
    st.capture.file = plat->dos().replace("B.SCT");
    orv::database::CaptureRun run;
    run.lines_per_column = orv::database::lines_per_column(5000);
    const auto t0 = Clock::now();
    orv::database::run_capture_dialogue(st.capture_parts, run, "{send I}{:}");
    const auto t1 = Clock::now();
    st.capture.file->commit();
    // t1 comes before the commit and t2 after this replace, so finishing one file and starting the
    // other fall in neither total.
    st.capture.file = plat->dos().replace("C.SCT");
    const auto t2 = Clock::now();
    orv::terminal::process_received_bytes(st.display_parts, listing);
    const auto t3 = Clock::now();
    st.capture.file->commit();
    st.capture.file.reset();
    dialogue_s += seconds(t0, t1);
    terminal_s += seconds(t2, t3);
  }
  st.capture.mode = orv::terminal::CaptureMode::kNormal;
  state.counters["dialogue_ms"] = 1000 * dialogue_s / static_cast<double>(state.iterations());
  state.counters["terminal_ms"] = 1000 * terminal_s / static_cast<double>(state.iterations());
  state.counters["ratio"] = dialogue_s / terminal_s;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DownloadThroughTheDialogueAgainstTheTerminal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
