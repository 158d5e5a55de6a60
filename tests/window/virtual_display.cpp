/*
 * Runs child programs with fork and execve, and builds a virtual X server on top of that. The
 * VirtualDisplay constructor starts the server and blocks until its display number arrives through
 * a pipe or the wait ends without one. The destructor ends that child through stop.
 */
#include "window/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace orv::test {

std::string find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // Without a further colon find gives npos, which min cuts to the length: for "/a:/b" start
    // goes 0, 3, 6, and 6 > 5 ends the loop.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

pid_t spawn(const std::vector<std::string>& argv_s, const std::vector<std::string>& env_s, const std::string& dir,
            int err_fd, int extra_fd) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
  const int out = err_fd >= 0 ? err_fd : ::open("/dev/null", O_WRONLY);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(out, STDERR_FILENO);
  // err_fd can be closed too, as descriptors 1 and 2 are already copies of it.
  for (int fd = 3; fd < 256; ++fd)
    if (fd != extra_fd) ::close(fd);
  std::vector<std::string> argv_copy = argv_s;
  std::vector<std::string> env_copy = env_s;
  std::vector<char*> argv;
  std::vector<char*> envp;
  for (std::string& a : argv_copy) argv.push_back(a.data());
  for (std::string& e : env_copy) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  ::execve(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

void stop(pid_t pid) {
  // kill would take 0 or a negative pid as a group of processes; -1 stands for a failed start.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

VirtualDisplay::VirtualDisplay(const std::string& xvfb, const std::string& fb_dir, int depth) : fb_dir_(fb_dir) {
  int ready[2];
  if (::pipe(ready) != 0) return;
  // -displayfd: the server picks a free display and writes its number
  // when it accepts connections.
  pid_ = spawn({xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x" + std::to_string(depth), "-fbdir", fb_dir,
                "-nolisten", "tcp", "-wr"},
               {}, {}, -1, ready[1]);
  ::close(ready[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    // Recomputed for each byte, so the 20 seconds bound the whole number.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{ready[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char c = 0;
    // End of file shows here only because the parent closed its own write end.
    if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  ::close(ready[0]);
  if (!number.empty()) display_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() { stop(pid_); }

}  // namespace orv::test
