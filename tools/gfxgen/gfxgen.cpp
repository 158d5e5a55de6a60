// orvant-gfxgen: draws the icon picture and writes ORVANT.GFX.
//
//   orvant-gfxgen OUTPUT [--png PREVIEW]
//
// OUTPUT is replaced safely (written beside it, then renamed). With --png,
// a preview of the icons as the program shows them is written as well.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "platform/platform.h"
#include "screen/ega.h"
#include "icon_file.h"
#include "icon_picture.h"
#include "preview.h"

namespace {

using namespace orv;

int fail(const std::string& why) {
  std::fprintf(stderr, "orvant-gfxgen: %s\n", why.c_str());
  return 1;
}

// Splits the path because Dos is built on a directory and replace() is given a bare file name.
bool write_file(const std::string& path, const std::string& bytes, std::string& error) {
  const std::filesystem::path p(path);
  const platform::Dos dos(p.parent_path().string());
  auto out = dos.replace(p.filename().string());
  if (!out) {
    error = "cannot create " + path;
    return false;
  }
  out->write(bytes);
  // The result of write() is not looked at, so commit() is where a failed write is reported.
  if (!out->commit()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool write_preview(const std::string& path, const screen::ScreenBlock& picture, std::string& error) {
  screen::Ega ega;
  auto plat = platform::make_headless_platform(std::make_unique<platform::NullLink>(), platform::Dos());
  gfxgen::draw_preview(*plat, ega, picture);
  platform::Observer observer;
  // The lambda holds ega by reference; ega is declared before plat and so outlives it.
  observer.visible_frame = [&ega] { return ega.visible_frame(); };
  plat->set_observer(std::move(observer));
  return plat->write_snapshot(path, error);
}

}  // namespace

int main(int argc, char** argv) {
  std::string output, preview;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A trailing --png without a value fails this test, starts with a dash, and so ends in the
    // usage message, as does a second OUTPUT.
    if (arg == "--png" && i + 1 < argc) {
      preview = argv[++i];
    } else if (!arg.starts_with("-") && output.empty()) {
      output = arg;
    } else {
      return fail("usage: orvant-gfxgen OUTPUT [--png PREVIEW]");
    }
  }
  if (output.empty()) return fail("usage: orvant-gfxgen OUTPUT [--png PREVIEW]");

  screen::Ega ega;
  // Mines, planets and the letter C paint no full background, so their untouched pixels keep what
  // this leaves.
  ega.clear();
  gfxgen::draw_icon_picture(ega);
  const screen::Rect& area = gfxgen::kPictureArea;
  const screen::ScreenBlock picture = ega.save_block(area.x1, area.y1, area.x2, area.y2);
  const std::string bytes = gfxgen::encode_icon_file(picture);
  // A valid result holds at least the 7 header bytes, so empty can only mean a refused block.
  if (bytes.empty()) return fail("the picture does not fit the icon file");

  std::string error;
  if (!write_file(output, bytes, error)) return fail(error);
  // OUTPUT is already replaced here, so a failed preview returns 1 but leaves the new icon file in
  // place.
  if (!preview.empty() && !write_preview(preview, picture, error)) return fail(error);
  return 0;
}
