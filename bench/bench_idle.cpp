// What the program costs while it waits: the built program runs connected
// to a loopback telnet peer that sends nothing, first headless, then in a
// window when a display is there (DISPLAY set, e.g. under xvfb-run). For
// each run it prints the processor time per second of wall time while idle
// (summed over its threads from /proc between the end of start-up and the end of the run), the
// same over the whole run, and the peak resident memory (getrusage of the
// child).
//
//   bench_idle [SECONDS]     idle time measured per run, 10 unless given
//
// A report, not a test: it always ends with status 0 unless it could not
// run the program at all.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Start-up (the title roll, the settings, the connection) is over well
// within this; the idle measurement starts after it.
constexpr std::chrono::milliseconds kSettle{2000};

// The far end of the line: takes one connection and reads whatever the
// program sends (its telnet negotiation, its first carriage return),
// answering nothing, as a game would while the player thinks.
class IdlePeer {
 public:
  IdlePeer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_fd_, 1) != 0)
      return;
    socklen_t len = sizeof a;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~IdlePeer() {
    if (conn_fd_ >= 0) ::close(conn_fd_);
    if (listen_fd_ >= 0) ::close(listen_fd_);
  }
  IdlePeer(const IdlePeer&) = delete;
  IdlePeer& operator=(const IdlePeer&) = delete;

  int port() const { return port_; }  // 0 when no socket could be made
  bool connected() const { return connected_; }

  // Serves the line until `until`.
  void serve(Clock::time_point until) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return;
      pollfd p{conn_fd_ >= 0 ? conn_fd_ : listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      if (conn_fd_ < 0) {
        conn_fd_ = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        connected_ = conn_fd_ >= 0;
        continue;
      }
      char buf[4096];
      if (::recv(conn_fd_, buf, sizeof buf, 0) <= 0) {
        // The program hung up; keep the time, stop reading.
        ::close(conn_fd_);
        conn_fd_ = -2;
        ::poll(nullptr, 0, static_cast<int>(left));
        return;
      }
    }
  }

 private:
  int listen_fd_ = -1;
  int conn_fd_ = -1;
  int port_ = 0;
  bool connected_ = false;
};

// Processor seconds the process's threads have run so far, summed from
// /proc/PID/task/*/schedstat (nanoseconds, where /proc/PID/stat counts whole
// clock ticks); nothing once the process has gone.
std::optional<double> cpu_seconds(pid_t pid) {
  std::error_code ec;
  std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", ec);
  if (ec) return std::nullopt;
  unsigned long long ns = 0;
  for (const auto& task : tasks) {
    std::ifstream in(task.path() / "schedstat");
    unsigned long long run_ns = 0;
    if (in >> run_ns) ns += run_ns;
  }
  return static_cast<double>(ns) / 1e9;
}

struct Measurement {
  bool ran = false;
  std::string why;           // when it did not run
  double idle_cpu_per_s = 0;  // processor seconds per wall second, idle part
  double run_cpu_per_s = 0;  // the same over the whole run
  double peak_rss_mb = 0;
};

// Runs the program in `dir` with `args` (after the program's name), idle for
// `idle` after start-up, then ends it.
Measurement measure(const std::string& dir, const std::vector<std::string>& args, std::chrono::seconds idle) {
  Measurement m;
  IdlePeer peer;
  if (peer.port() == 0) {
    m.why = "no loopback socket";
    return m;
  }
  std::vector<std::string> argv_s = {ORVANT_BIN, "--telnet", "127.0.0.1:" + std::to_string(peer.port())};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) {
    m.why = "cannot start the program";
    return m;
  }
  peer.serve(start + kSettle);
  const auto idle_start = Clock::now();
  const std::optional<double> cpu_at_start = cpu_seconds(pid);
  peer.serve(idle_start + idle);
  const std::optional<double> cpu_at_end = cpu_seconds(pid);
  const auto end = Clock::now();
  int status = 0;
  const bool still_running = ::waitpid(pid, &status, WNOHANG) == 0;
  if (still_running) ::kill(pid, SIGTERM);
  rusage ru{};
  if (still_running) ::wait4(pid, &status, 0, &ru);
  if (!still_running || !cpu_at_start || !cpu_at_end || !peer.connected()) {
    m.why = still_running ? "the program never connected" : "the program ended early (status " +
                                                                 std::to_string(WEXITSTATUS(status)) + ")";
    return m;
  }
  const double idle_wall = std::chrono::duration<double>(end - idle_start).count();
  const double run_wall = std::chrono::duration<double>(end - start).count();
  const double run_cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  m.ran = true;
  m.idle_cpu_per_s = (*cpu_at_end - *cpu_at_start) / idle_wall;
  m.run_cpu_per_s = run_cpu / run_wall;
  m.peak_rss_mb = static_cast<double>(ru.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  return m;
}

void print(const char* mode, const Measurement& m) {
  if (m.ran)
    std::printf("%-9s %17.4f %16.4f %12.1f\n", mode, m.idle_cpu_per_s, m.run_cpu_per_s, m.peak_rss_mb);
  else
    std::printf("%-9s not measured: %s\n", mode, m.why.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10;
  if (seconds <= 0 || seconds > 600) {
    std::fprintf(stderr, "usage: bench_idle [SECONDS]   (1 to 600, default 10)\n");
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  // A scratch game directory: the settings of a game with no comm port (the
  // telnet line replaces it), so that start-up goes straight to the main
  // loop instead of the configuration menu. ORVANT.GFX is found beside the
  // program.
  std::string dir = (std::filesystem::temp_directory_path() / "orvant-idle-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    std::perror("bench_idle: scratch directory");
    return 1;
  }
  {
    std::ofstream cfg(dir + "/IDLE.cfg", std::ios::binary);
    cfg << " 1 1 LPT1\r\n 0 0 Class 0 Class 9\r\n 3 2400 1000\r\n\r\n";
  }
  const std::chrono::seconds idle{seconds};
  std::printf("idle on a silent loopback telnet peer for %ld s after %lld ms of start-up\n", seconds,
              static_cast<long long>(kSettle.count()));
  std::printf("%-9s %17s %16s %12s\n", "run", "idle cpu_s/wall_s", "run cpu_s/wall_s", "peak_rss_mb");
  const Measurement headless = measure(dir, {"--headless", "IDLE"}, idle);
  print("headless", headless);
  const char* display = std::getenv("DISPLAY");
  if (display && *display)
    print("window", measure(dir, {"IDLE"}, idle));
  else
    std::printf("%-9s not measured: no DISPLAY\n", "window");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return headless.ran ? 0 : 1;
}
