// What the fuzz targets that read files share: one scratch directory per
// run and whole-file reads and writes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

// Ends the run with a message when an invariant the target checks breaks.
#define REQUIRE(condition)                                        \
  do {                                                            \
    if (!(condition)) {                                           \
      std::fprintf(stderr, "invariant broken: %s\n", #condition); \
      std::abort();                                               \
    }                                                             \
  } while (false)

namespace orv::fuzz {

inline void write_all(const std::string& path, std::string_view bytes);

struct SeedFile {
  const char* name;
  std::string_view bytes;
};

// The scratch directory of this run ("/tmp/orvant-fuzz-TAG-XXXXXX"), made
// on first use with `seeds` written into it, and removed again at exit.
// One per process: later calls return the same directory.
inline const std::string& scratch_dir(const char* tag, std::initializer_list<SeedFile> seeds = {}) {
  static const std::string dir = [&] {
    std::string t = std::string("/tmp/orvant-fuzz-") + tag + "-XXXXXX";
    if (!::mkdtemp(t.data())) std::abort();
    for (const SeedFile& f : seeds) write_all(t + "/" + f.name, f.bytes);
    return t;
  }();
  static const bool cleaned = [] {
    std::atexit([] { std::filesystem::remove_all(dir); });
    return true;
  }();
  (void)cleaned;
  return dir;
}

inline std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_all(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace orv::fuzz
