// Any bytes as a text file: the reader must not crash, no line may hold a
// line-end character, and the lines joined by line feeds must equal the
// file with every line end (CR LF, lone CR, lone LF) made one line feed and
// a final character 26 dropped. The first byte picks the read-ahead size so
// that line ends split across blocks are reached with small inputs.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/dos.h"
#include "screen/files.h"

namespace {

const std::string& scratch_dir() { return orv::fuzz::scratch_dir("txt"); }

std::string expected_text(std::string_view bytes) {
  if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      out += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t block = static_cast<std::size_t>(data[0] % 16) + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  orv::fuzz::write_all(scratch_dir() + "/FUZZ.TXT", bytes);
  orv::platform::Dos dos(scratch_dir());
  orv::screen::TextReader reader(dos, data[0] & 0x80 ? orv::screen::TextReader::kBlockSize : block);
  std::string joined;
  int end_flag = 0, state = 0;
  for (std::size_t n = 0;; ++n) {
    // Every line but the last ends at a line end, so there can be no more
    // lines than bytes plus one.
    if (n > bytes.size()) std::abort();
    const std::string line = reader.read_text_line("fuzz.txt", end_flag, state);
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    if (n > 0) joined += '\n';
    joined += line;
    if (end_flag == 1) break;
    if (state != -1) std::abort();
  }
  if (state != 0 || joined != expected_text(bytes)) std::abort();
  return 0;
}
