/*
 * Runs the program as a child process and gathers its output, and prepares the files for such a
 * run. run_script() writes the script, forks, reads both output streams until they close or time
 * runs out, then reaps the child. The install functions put files into the scratch directory the
 * child starts in; without_telnet() works on bytes alone.
 */
#include "testlib/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace orv::test {

RunResult run_script(const ScratchDir& dir, const std::string& script,
                     const std::vector<std::string>& args, int timeout_s,
                     const std::string& program) {
  return run_script(dir, script, args, RunHooks{}, timeout_s, program);
}

RunResult run_script(const ScratchDir& dir, const std::string& script,
                     const std::vector<std::string>& args, const RunHooks& hooks,
                     int timeout_s, const std::string& program) {
  dir.write("script.txt", script);
  std::vector<std::string> argv_s = {program, "--headless", "--script", dir.path() + "/script.txt"};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) std::abort();
  // A terminal for standard output in place of the pipe: the program gets
  // its far side, the test reads the near one until the program is gone.
  if (hooks.stdout_terminal) {
    const int near = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (near < 0 || ::grantpt(near) != 0 || ::unlockpt(near) != 0) std::abort();
    const int far = ::open(::ptsname(near), O_RDWR | O_NOCTTY);
    if (far < 0) std::abort();
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    // The near side takes the place of the read end and the far side that of the write end, so the
    // code below serves both cases.
    out_pipe[0] = near;
    out_pipe[1] = far;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::dup2(err_pipe[1], STDERR_FILENO);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    // _exit() skips the exit handlers and buffered output the child inherited from the test; the
    // caller sees status 127.
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  // The deadline is set after this returns, so time spent in the hook does not count against
  // timeout_s.
  if (hooks.started) hooks.started(static_cast<int>(pid));
  RunResult r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  bool out_open = true;
  bool err_open = true;
  // Both streams are read before waiting for the child, which could otherwise block on a full pipe
  // and never end.
  while (out_open || err_open) {
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    ::poll(fds, 2, static_cast<int>(left));
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
      // A closed pipe may report POLLHUP alone, and read() has to run to find its end.
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      // A pipe ends with 0, a terminal's near side on Linux with an error once the far side is
      // closed; both end the stream.
      if (n <= 0) {
        (i == 0 ? out_open : err_open) = false;
        fds[i].fd = -1;
      } else {
        (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

void install_icon_file(const ScratchDir& dir) {
  const std::string built = std::string(ORVANT_BINARY_DIR) + "/ORVANT.GFX";
  std::error_code ec;
  // A failed copy returns false through the ec overload and falls through to the blank picture.
  if (std::filesystem::exists(built) &&
      std::filesystem::copy_file(built, dir.path() + "/ORVANT.GFX",
                                 std::filesystem::copy_options::overwrite_existing, ec))
    return;
  // A 320 x 64 picture of nothing: enough for the program to start.
  const int w = 320;
  const int h = 64;
  // A row of 320 bits takes (320 + 7) / 8 = 40 bytes, so data is 4 + 64 * 4 * 40 = 10244, written
  // below low byte first as 04 28 (hex).
  const std::size_t data = 4 + static_cast<std::size_t>(h) * 4 * ((w + 7) / 8);
  std::string bytes;
  bytes.push_back(static_cast<char>(253));
  for (int word : {0, 0, static_cast<int>(data)}) {
    bytes.push_back(static_cast<char>(word & 0xFF));
    bytes.push_back(static_cast<char>(word >> 8));
  }
  for (int word : {w, h}) {
    bytes.push_back(static_cast<char>(word & 0xFF));
    bytes.push_back(static_cast<char>(word >> 8));
  }
  // The two size words above are the 4 bytes already counted in data.
  bytes.append(data - 4, '\0');
  dir.write("ORVANT.GFX", bytes);
}

void install_offline_settings(const ScratchDir& dir, const std::string& game) {
  dir.write(game + ".cfg", " 1 1 LPT1\r\n 0 0 Class 0 Class 9\r\n 3 2400 1000\r\n\r\n");
}

std::string without_telnet(const std::string& raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    // A 255 at the very end has no verb after it and is kept as data.
    if (c == 255 && i + 1 < raw.size()) {
      const auto verb = static_cast<unsigned char>(raw[i + 1]);
      if (verb == 255) {
        out += raw[++i];
      } else if (verb == 250) {
        // Without an end mark the rest is dropped; otherwise i stops on the 240 and the loop's ++i
        // steps past it.
        const std::size_t end = raw.find("\xff\xf0", i);
        i = end == std::string::npos ? raw.size() : end + 1;
      } else if (verb >= 251) {
        i += 2;
      } else {
        ++i;
      }
    } else if (c == '\r' && i + 1 < raw.size() && (raw[i + 1] == '\n' || raw[i + 1] == '\0')) {
      out += '\r';
      ++i;
    } else {
      out += raw[i];
    }
  }
  return out;
}

}  // namespace orv::test
