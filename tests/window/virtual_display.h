// A virtual X server (Xvfb) for the window tests, and starting programs
// with a chosen environment.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orv::test {

// The full path of `program` on PATH, or empty.
std::string find_on_path(const std::string& program);

// Starts `argv` with `env`, in `dir`, its standard output and error going
// to `err_fd` (or nowhere when -1) and `extra_fd` kept open in the child.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& dir,
            int err_fd, int extra_fd = -1);

// Ends a child started by `spawn` and reaps it.
void stop(pid_t pid);

// A virtual X server of 1280 x 1024 at `depth` bits whose screen is kept
// in a file (XWD format) in `fb_dir` that a test can read as a screenshot.
class VirtualDisplay {
 public:
  VirtualDisplay(const std::string& xvfb, const std::string& fb_dir, int depth = 24);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return display_; }  // empty when it did not start
  std::string screen_file() const { return fb_dir_ + "/Xvfb_screen0"; }

 private:
  std::string fb_dir_;
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace orv::test
