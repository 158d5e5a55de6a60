/*
 * Gives a test its own directory under the system's temporary one, with a headless platform and
 * program state working in it.
 */
#include "testlib/test_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orv::test {

ScratchDir::ScratchDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "orvant-test-XXXXXX").string();
  // mkdtemp() fills in the X's in place, so tmpl holds the real name afterwards.
  if (!::mkdtemp(tmpl.data())) std::abort();
  path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  // With ec a failed removal is not thrown out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDir::read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool ScratchDir::exists(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

Rig::Rig(std::unique_ptr<platform::Link> link) {
  // dir is declared before plat and st, so it exists by now and is removed only after both are
  // destroyed.
  plat = platform::make_headless_platform(std::move(link), platform::Dos(dir.path()));
  st = std::make_unique<State>(*plat);
}

std::string fixture_path(const std::string& relative) {
  return std::string(ORVANT_SOURCE_DIR) + "/tests/fixtures/" + relative;
}

}  // namespace orv::test
