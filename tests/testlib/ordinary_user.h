// Checks of unwritable files and directories that mean the same whoever
// runs the tests: permission bits do not bind root, and CI runs as root.
#pragma once

#include <functional>
#include <string>

namespace orv::test {

struct UserRun {
  enum class Outcome {
    kRan,          // the body ran to its end with an ordinary user's permissions
    kUnavailable,  // no ordinary user could be taken on here (detail says why)
    kFailed,       // the body threw or died (detail says how)
  };
  Outcome outcome = Outcome::kUnavailable;
  std::string detail;
};

// Runs `body` with an ordinary user's file permissions. Not root: the body
// runs here and now. Root: it runs in a forked child that first gives `dir`
// and everything in it to the user "nobody", then takes on nobody's user
// and group ids for good; what the body does to files stays, what it does
// to memory is lost with the child. So the body only acts, and the caller
// checks the files afterwards: gtest assertions in the body would go unseen
// when it runs in the child.
UserRun run_as_ordinary_user(const std::string& dir, const std::function<void()>& body);

}  // namespace orv::test
