// Helpers for tests: a headless program state in a scratch directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "app/state.h"

namespace orv::test {

// A fresh scratch directory, removed again when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file with exactly these bytes.
  void write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;  // empty when missing
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

// A headless platform over `link` (no link when null) working in `dir`,
// and a program state on it. Keys are handed in with plat->push_key().
struct Rig {
  explicit Rig(std::unique_ptr<platform::Link> link = nullptr);
  ScratchDir dir;
  std::unique_ptr<platform::Platform> plat;
  std::unique_ptr<State> st;
};

// The source tree's path of a test fixture.
std::string fixture_path(const std::string& relative);

}  // namespace orv::test
