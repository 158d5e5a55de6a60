// The built program in a real window on a virtual X server (Xvfb): what
// the window shows on the X screen is the page its snapshot (the same
// snapshot headless runs write) records, stretched to the 4:3 picture.
#include <gtest/gtest.h>

#include <png.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/window_sdl.h"
#include "testlib/program_run.h"
#include "testlib/test_platform.h"
#include "window/virtual_display.h"

namespace orv::test {
namespace {

extern "C" char** environ;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> px;
  Rgb at(int x, int y) const { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// The X screen from Xvfb's XWD file: a big-endian header, a colour map,
// then 32-bit pixels in the byte order and masks the header gives.
bool read_xwd(const std::string& path, Picture& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto field = [&](int i) -> std::uint32_t {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + 4 * i;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  if (b.size() < 100) return why = "no screen file", false;
  const std::uint32_t header = field(0), width = field(4), height = field(5), byte_order = field(7),
                      bpp = field(11), line = field(12), red = field(14), green = field(15), blue = field(16),
                      colours = field(19);
  if (field(1) != 7 || bpp != 32 || red != 0xFF0000 || green != 0xFF00 || blue != 0xFF)
    return why = "unexpected screen format", false;
  const std::size_t data = header + colours * 12;
  if (b.size() < data + static_cast<std::size_t>(line) * height) return why = "screen file too short", false;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.px.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + data + y * line + 4 * x;
      const std::uint32_t v = byte_order == 0 ? (p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24))
                                              : ((std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
      out.px[y * width + x] = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v)};
    }
  return true;
}

bool read_png(const std::string& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> buf(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) return false;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.px.resize(buf.size() / 3);
  for (std::size_t i = 0; i < out.px.size(); ++i) out.px[i] = {buf[3 * i], buf[3 * i + 1], buf[3 * i + 2]};
  return true;
}

// Waits until `name` appears in `dir` (the program's snapshot is renamed
// into place whole) or the program ends (its output pipe closes).
bool wait_for_file(const std::string& dir, const std::string& name, int program_out, std::string& output) {
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ::inotify_add_watch(watch, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool found = false;
  bool program_open = true;
  while (!(found = std::filesystem::exists(dir + "/" + name)) && program_open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p[2] = {{watch, POLLIN, 0}, {program_out, POLLIN, 0}};
    ::poll(p, 2, static_cast<int>(left.count()));
    char buf[4096];
    if (p[0].revents & POLLIN) [[maybe_unused]] const ssize_t n = ::read(watch, buf, sizeof buf);
    if (p[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = ::read(program_out, buf, sizeof buf);
      if (n <= 0) program_open = false;
      else output.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(watch);
  return found;
}

// The game's settings file with the defaults, so that start-up does not
// open the configuration menu (whose key wait runs the lamps).
void write_default_settings(const ScratchDir& dir) {
  const std::string zone(11, ' ');
  dir.write("WINTEST.cfg", " 1 " + zone + " 1 " + zone + "LPT1\r\n" + " 2 " + zone + " 0 " + zone +
                               "Class 0       Class 9\r\n" + " 3 " + zone + " 2400 " + std::string(8, ' ') +
                               " 1000 \r\n" + std::string(28, ' ') + "\r\n");
}

TEST(WindowProgram, TheWindowShowsTheSnapshotsPageStretchedToFourByThree) {
  const std::string xvfb = find_on_path("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  ScratchDir game;
  ScratchDir screen;
  VirtualDisplay display(xvfb, screen.path());
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  install_icon_file(game);
  write_default_settings(game);
  // The exit question puts text on the message line; the second snapshot,
  // a second later, shows the window has had time to draw the page. The
  // full layout (Ctrl-Z) keeps the page still: the panel's lamps rest there.
  game.write("script.txt",
             "key Ctrl-Z\n"
             "key Ctrl-X\n"
             "snapshot first.png\n"
             "wait 1000\n"
             "snapshot second.png\n"
             "wait 60000\n");

  // The test's own environment, on the virtual display, without sound.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("SDL_", 0) == 0) continue;
    env.push_back(v);
  }
  env.push_back("DISPLAY=" + display.name());
  env.push_back("SDL_AUDIODRIVER=dummy");
  constexpr int kScale = 2;
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t program = spawn({ORVANT_BIN, "--seed", "7", "--scale", std::to_string(kScale), "--script",
                               game.path() + "/script.txt", "WINTEST"},
                              env, game.path(), out[1]);
  ::close(out[1]);
  std::string output;
  const bool shown = wait_for_file(game.path(), "second.png", out[0], output);
  Picture x_screen;
  std::string why;
  const bool read = shown && read_xwd(display.screen_file(), x_screen, why);
  stop(program);
  ::close(out[0]);
  ASSERT_TRUE(shown) << "the window program made no second snapshot:\n" << output;
  ASSERT_TRUE(read) << why;
  ASSERT_EQ(game.read("first.png"), game.read("second.png")) << "the page changed while it was shown";
  Picture page;
  ASSERT_TRUE(read_png(game.path() + "/first.png", page));
  ASSERT_EQ(page.width, platform::kScreenWidth);
  ASSERT_EQ(page.height, platform::kScreenHeight);
  // A headless run of the same keys with the same random numbers draws the
  // same page.
  {
    ScratchDir headless;
    install_icon_file(headless);
    write_default_settings(headless);
    const RunResult r = run_script(headless, "key Ctrl-Z\nkey Ctrl-X\nsnapshot first.png\n", {"--seed", "7", "WINTEST"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    Picture quiet;
    ASSERT_TRUE(read_png(headless.path() + "/first.png", quiet));
    ASSERT_EQ(quiet.width, page.width);
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x)
        ASSERT_EQ(quiet.at(x, y), page.at(x, y)) << "headless and window differ at " << x << "," << y;
  }

  // The window, centred on the screen, is scale x 640 x 480; the root
  // window around it is white.
  const int w = platform::kWindowWidth * kScale;
  const int h = platform::kWindowHeight * kScale;
  const int x0 = (x_screen.width - w) / 2;
  const int y0 = (x_screen.height - h) / 2;
  ASSERT_GT(y0, 0);
  const Rgb white{255, 255, 255};
  for (int x = 0; x < x_screen.width; ++x) {
    ASSERT_EQ(x_screen.at(x, y0 - 1), white) << "above the window, x " << x;
    ASSERT_EQ(x_screen.at(x, y0 + h), white) << "below the window, x " << x;
  }
  // Each screen row of the window is one page row, widened to whole
  // pixels: the page row nearest to the screen row's centre (or its
  // neighbour, as the renderer rounds), and every page row is shown.
  std::set<int> rows_shown;
  for (int y = 0; y < h; ++y) {
    const double centre = (y + 0.5) * platform::kScreenHeight / h;
    bool matched = false;
    for (int r = static_cast<int>(std::floor(centre - 0.5)); r <= static_cast<int>(std::floor(centre + 0.5)); ++r) {
      if (r < 0 || r >= platform::kScreenHeight) continue;
      bool same = true;
      for (int x = 0; x < w && same; ++x) same = x_screen.at(x0 + x, y0 + y) == page.at(x * page.width / w, r);
      if (same) {
        rows_shown.insert(r);
        matched = true;
      }
    }
    ASSERT_TRUE(matched) << "window row " << y << " is no row of the page";
  }
  EXPECT_EQ(rows_shown.size(), static_cast<std::size_t>(platform::kScreenHeight));
}

}  // namespace
}  // namespace orv::test
