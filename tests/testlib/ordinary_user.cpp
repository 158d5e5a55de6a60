#include "testlib/ordinary_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace orv::test {
namespace {

// Exit statuses of the child that say why the body did not run.
enum ChildStatus : int {
  kBodyDone = 0,
  kNoOwnerChange = 101,
  kNoIdChange = 102,
  kStillPrivileged = 103,
  kDirClosed = 104,
  kBodyThrew = 105,
};

bool give_to(const std::string& dir, uid_t uid, gid_t gid) {
  if (::lchown(dir.c_str(), uid, gid) != 0) return false;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (::lchown(it->path().c_str(), uid, gid) != 0) return false;
  }
  return !ec;
}

[[noreturn]] void child(const std::string& dir, const std::function<void()>& body, uid_t uid, gid_t gid) {
  if (!give_to(dir, uid, gid)) ::_exit(kNoOwnerChange);
  if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(kNoIdChange);
  // Dropping every id of root drops its capabilities with them; make sure
  // nothing kept them (a way back to root would make the check meaningless).
  if (::setuid(0) == 0 || ::geteuid() == 0) ::_exit(kStillPrivileged);
  if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) ::_exit(kDirClosed);
  try {
    body();
  } catch (...) {
    ::_exit(kBodyThrew);
  }
  // No exit handlers: they belong to the parent (the scratch directory's
  // owner removes it, gtest writes its results).
  ::_exit(kBodyDone);
}

}  // namespace

UserRun run_as_ordinary_user(const std::string& dir, const std::function<void()>& body) {
  using Outcome = UserRun::Outcome;
  if (::geteuid() != 0) {
    body();
    return {Outcome::kRan, ""};
  }
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) return {Outcome::kUnavailable, "running as root and there is no user \"nobody\""};
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  std::fflush(nullptr);  // nothing buffered may be written twice
  const pid_t pid = ::fork();
  if (pid < 0) return {Outcome::kUnavailable, std::string("fork: ") + std::strerror(errno)};
  if (pid == 0) child(dir, body, uid, gid);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {Outcome::kFailed, std::string("waitpid: ") + std::strerror(errno)};
  }
  if (WIFSIGNALED(status)) return {Outcome::kFailed, "the body died of signal " + std::to_string(WTERMSIG(status))};
  switch (WEXITSTATUS(status)) {
    case kBodyDone: return {Outcome::kRan, ""};
    case kNoOwnerChange: return {Outcome::kUnavailable, "root cannot give the scratch directory to \"nobody\""};
    case kNoIdChange: return {Outcome::kUnavailable, "root cannot take on the ids of \"nobody\" here"};
    case kStillPrivileged: return {Outcome::kUnavailable, "the privileges of root survive a change to \"nobody\""};
    case kDirClosed: return {Outcome::kUnavailable, "\"nobody\" cannot reach the scratch directory"};
    case kBodyThrew: return {Outcome::kFailed, "the body threw"};
    default: return {Outcome::kFailed, "the body exited with status " + std::to_string(WEXITSTATUS(status))};
  }
}

}  // namespace orv::test
