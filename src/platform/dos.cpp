/*
 * Lets code that names files without regard to case work in one directory of a case-sensitive file
 * system, and runs the user's shell there. Names are cut to their last part by plain_name and
 * matched to an existing spelling by resolve before a file is touched. Writers get an OutFile:
 * with a scratch path its bytes reach the target only through the rename in commit, without one
 * they go straight into the file. find_file keeps its list and position between calls, so one Dos
 * carries one search at a time.
 */
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orv::platform {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts keep bytes above 127 from reaching tolower as negative numbers, for which its
  // behaviour is undefined.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool is_normal_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// File names are plain names in the game directory: a name with a path
// separator or one that walks up is taken literally only as its last part,
// so that text from a file or the game can never reach outside it.
std::string plain_name(std::string_view name) {
  // Both separators count: "SAVES\X.ONE" and "../X.ONE" give "X.ONE". A name ending in a separator
  // gives an empty string, which callers must treat as no name.
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  if (name == "." || name == "..") return {};
  return std::string(name);
}

}  // namespace

InFile::~InFile() {
  if (f_) std::fclose(f_);
}

std::size_t InFile::read(void* buffer, std::size_t n) { return std::fread(buffer, 1, n, f_); }

std::int64_t InFile::size() const {
  struct stat st {};
  if (::fstat(::fileno(f_), &st) != 0) return 0;
  return st.st_size;
}

OutFile::OutFile(std::FILE* f, std::string scratch_path, std::string final_path)
    : f_(f), scratch_path_(std::move(scratch_path)), final_path_(std::move(final_path)) {}

OutFile::~OutFile() {
  if (f_) {
    std::fclose(f_);
    if (!scratch_path_.empty()) ::unlink(scratch_path_.c_str());
  }
}

void OutFile::write(std::string_view bytes) {
  if (!f_ || bytes.empty()) return;
  // A short write sets failed_ for good, so a later commit refuses to replace the target even if
  // the writes after it succeed.
  if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) failed_ = true;
}

void OutFile::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

void OutFile::flush() {
  if (f_ && std::fflush(f_) != 0) failed_ = true;
}

bool OutFile::commit() {
  if (!f_) return !failed_;
  if (std::fflush(f_) != 0) failed_ = true;
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (!scratch_path_.empty() && !failed_ && ::fsync(::fileno(f_)) != 0) failed_ = true;
  if (std::fclose(f_) != 0) failed_ = true;
  f_ = nullptr;
  if (scratch_path_.empty()) return !failed_;
  if (failed_ || std::rename(scratch_path_.c_str(), final_path_.c_str()) != 0) {
    ::unlink(scratch_path_.c_str());
    failed_ = true;
    return false;
  }
  return true;
}

Dos::Dos(std::string directory, std::string data_directory)
    : dir_(std::move(directory)), data_dir_(std::move(data_directory)) {
  if (dir_.empty()) {
    char buf[4096];
    dir_ = ::getcwd(buf, sizeof buf) ? buf : ".";
  }
}

std::vector<std::string> Dos::normal_files() const {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir_.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    if (is_normal_file(dir_ + "/" + e->d_name)) names.emplace_back(e->d_name);
  }
  ::closedir(d);
  // readdir promises no order; sorting by byte value makes searches and case-blind matches
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Dos::path_of(std::string_view name) const { return dir_ + "/" + std::string(name); }

std::string Dos::resolve(std::string_view name) const {
  const std::string plain = plain_name(name);
  if (plain.empty()) return path_of("\x01invalid");
  // An exact match wins. With "X.ONE" and "x.one" both there, "x.one" finds itself, while "X.one"
  // gets "X.ONE", which sorts first.
  if (is_normal_file(path_of(plain))) return path_of(plain);
  for (const std::string& n : normal_files())
    if (same_name(n, plain)) return path_of(n);
  return path_of(plain);
}

std::optional<std::string> Dos::find_data_file(std::string_view name) const {
  const std::string here = resolve(name);
  if (is_normal_file(here)) return here;
  // An empty data directory must be skipped, since Dos would take it as the current directory.
  if (!data_dir_.empty()) {
    Dos data(data_dir_);
    const std::string there = data.resolve(name);
    if (is_normal_file(there)) return there;
  }
  return std::nullopt;
}

bool Dos::wildcard_match(std::string_view pattern, std::string_view name) {
  // DOS treats "*.*" as every name, dotted or not.
  if (pattern == "*.*") return true;
  // star remembers the last '*' and mark how far into the name it reaches. On a mismatch the star
  // takes one more character and the rest of the pattern is tried again. For "*.ONE" and "A.B.ONE"
  // the star takes "A", the dot matches, 'O' fails on 'B', and the star grows to "A.B" before
  // ".ONE" fits.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                  std::tolower(static_cast<unsigned char>(name[n])))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool Dos::exists(std::string_view pattern) const {
  const std::string plain = plain_name(pattern);
  if (plain.empty()) return false;
  if (plain.find_first_of("*?") == std::string::npos) return is_normal_file(resolve(plain));
  for (const std::string& n : normal_files())
    if (wildcard_match(plain, n)) return true;
  return false;
}

bool Dos::exists_any(std::string_view name) const {
  const std::string plain = plain_name(name);
  if (plain.empty()) return false;
  struct stat st {};
  return ::lstat(path_of(plain).c_str(), &st) == 0 || exists(plain);
}

std::unique_ptr<InFile> Dos::open_read(std::string_view name) const { return open_read_path(resolve(name)); }

std::unique_ptr<InFile> Dos::open_read_path(const std::string& path) const {
  // fopen could open a directory or block on a named pipe, so anything but a regular file is
  // turned away first.
  if (!is_normal_file(path)) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  return f ? std::make_unique<InFile>(f) : nullptr;
}

std::unique_ptr<OutFile> Dos::create(std::string_view name) const {
  const std::string plain = plain_name(name);
  if (plain.empty()) return nullptr;
  // A file of the same name in another case is the file meant: replace it.
  const std::string existing = resolve(plain);
  const std::string target = path_of(plain);
  // Without this, creating "X.ONE" beside "x.one" would leave two files that differ only in case.
  if (existing != target && is_normal_file(existing)) ::unlink(existing.c_str());
  std::FILE* f = std::fopen(target.c_str(), "wb");
  return f ? std::make_unique<OutFile>(f, std::string{}, target) : nullptr;
}

std::unique_ptr<OutFile> Dos::append(std::string_view name) const {
  const std::string plain = plain_name(name);
  if (plain.empty()) return nullptr;
  std::FILE* f = std::fopen(resolve(plain).c_str(), "ab");
  return f ? std::make_unique<OutFile>(f, std::string{}, resolve(plain)) : nullptr;
}

std::unique_ptr<OutFile> Dos::replace(std::string_view name, bool private_file) const {
  const std::string plain = plain_name(name);
  if (plain.empty()) return nullptr;
  // Keep the existing file's spelling so that the replacement takes its place.
  const std::string target = resolve(plain);
  // The scratch file sits in the target's directory because rename cannot cross file systems.
  // mkstemp fills in the X's in place.
  std::string scratch = target + ".XXXXXX";
  const int fd = ::mkstemp(scratch.data());
  if (fd < 0) return nullptr;
  struct stat st {};
  mode_t mode = 0600;
  if (!private_file) {
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      mode = st.st_mode & 0777;
    } else {
      // The umask can only be read by setting it, so it is put back at once. With 022 the mode
      // becomes 0666 & ~022 = 0644.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
  }
  ::fchmod(fd, mode);
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    ::unlink(scratch.c_str());
    return nullptr;
  }
  return std::make_unique<OutFile>(f, scratch, target);
}

bool Dos::remove(std::string_view name) const {
  const std::string path = resolve(name);
  return is_normal_file(path) && ::unlink(path.c_str()) == 0;
}

bool Dos::rename(std::string_view from, std::string_view to) const {
  const std::string src = resolve(from);
  if (!is_normal_file(src)) return false;
  const std::string plain = plain_name(to);
  if (plain.empty()) return false;
  const std::string existing = resolve(plain);
  const std::string target = path_of(plain);
  // Renaming "x.one" to "X.ONE" can resolve the new name to the source itself; the check against
  // src keeps it from being deleted before the move.
  if (existing != target && existing != src && is_normal_file(existing)) ::unlink(existing.c_str());
  return std::rename(src.c_str(), target.c_str()) == 0;
}

std::int64_t Dos::file_size(std::string_view name) const {
  struct stat st {};
  if (::stat(resolve(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

std::string Dos::find_file(std::string_view pattern) {
  if (!pattern.empty()) {
    search_results_.clear();
    search_next_ = 0;
    const std::string plain = plain_name(pattern);
    for (const std::string& n : normal_files())
      if (wildcard_match(plain, n)) search_results_.push_back(n);
  }
  // The list is a snapshot, so a returned name may have gone since the search began. Past the end,
  // an empty pattern keeps giving an empty string.
  if (search_next_ >= search_results_.size()) return {};
  return search_results_[search_next_++];
}

std::string Dos::current_directory() const { return dir_; }

namespace {

std::string user_shell() {
  const char* shell = std::getenv("SHELL");
  return shell && *shell ? shell : "/bin/sh";
}

int wait_child(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait; only then is it tried again, so that the child is still
  // reaped.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int Dos::run_command(std::string_view command_line) const {
  const std::string shell = user_shell();
  const std::string cmd(command_line);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // _exit skips the parent's exit handlers and the copied stdio buffers, which could otherwise
    // be written twice. 127 is the shell's own status for a command not found.
    if (::chdir(dir_.c_str()) != 0) ::_exit(127);
    ::execl(shell.c_str(), shell.c_str(), "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return wait_child(pid);
}

int Dos::run_shell() const {
  const std::string shell = user_shell();
  // Both ends must be a terminal for the shell to talk to the user here; otherwise a terminal
  // window is started and the status is that program's.
  const bool has_terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::chdir(dir_.c_str()) != 0) ::_exit(127);
    if (has_terminal) {
      ::execl(shell.c_str(), shell.c_str(), "-i", static_cast<char*>(nullptr));
    } else {
      ::execlp("x-terminal-emulator", "x-terminal-emulator", "-e", shell.c_str(), static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  return wait_child(pid);
}

}  // namespace orv::platform
