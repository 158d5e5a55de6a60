// The window platform in this process, on SDL's own test drivers: the
// dummy video driver (no display needed) and the disk audio driver, which
// writes the speaker's samples to a file instead of a sound card.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/platform.h"
#include "platform/script.h"
#include "platform/window_sdl.h"
#include "testlib/test_platform.h"
#include "window/virtual_display.h"

namespace orv::platform {
namespace {

using test::ScratchDir;

// Sets an environment variable for the life of the object. SDL reads its
// driver choices from the environment when a subsystem starts.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A window on the dummy video driver (or, given a display, on X11), with
// silent audio unless a test asks for the disk driver.
struct DummyWindow {
  explicit DummyWindow(std::unique_ptr<Link> link = nullptr, const std::string& audio = "dummy",
                       const std::string& x_display = {})
      : video("SDL_VIDEODRIVER", x_display.empty() ? "dummy" : "x11"),
        sound("SDL_AUDIODRIVER", audio),
        display("DISPLAY", x_display) {
    std::string error;
    plat = make_window_platform(std::move(link), Dos(dir.path()), 1, error);
    EXPECT_TRUE(plat) << error;
  }
  ScratchDir dir;
  ScopedEnv video;
  ScopedEnv sound;
  ScopedEnv display;
  std::unique_ptr<Platform> plat;
};

// One virtual X server for the tests that run on X11 as well; empty when
// Xvfb is not installed or did not start.
std::string x_display() {
  static ScratchDir fb;
  static const std::string xvfb = test::find_on_path("Xvfb");
  // Ended when the test program ends.
  static const std::unique_ptr<test::VirtualDisplay> server =
      xvfb.empty() ? nullptr : std::make_unique<test::VirtualDisplay>(xvfb, fb.path());
  return server ? server->name() : std::string{};
}

// The waits rest on SDL's event wait and the link watcher's thread on
// the dummy driver, and on one poll of the X connection and the link on
// X11: both must end for a key and for data.
class WindowWaits : public ::testing::TestWithParam<bool> {
 protected:
  // The X display of the X11 run, empty for the dummy driver.
  std::string display() {
    if (!GetParam()) return {};
    const std::string d = x_display();
    if (d.empty()) ADD_FAILURE() << "Xvfb is installed but did not start";
    return d;
  }
  // The X11 run is skipped where Xvfb is not installed.
  bool skip() { return GetParam() && test::find_on_path("Xvfb").empty(); }
};

INSTANTIATE_TEST_SUITE_P(Drivers, WindowWaits, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? std::string("x11") : std::string("dummy"); });

void push_key_down(SDL_Keycode sym, SDL_Scancode scan, std::uint16_t mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scan;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void push_text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

TEST(WindowPlatform, KeyAndTextEventsGiveEachKeyOnce) {
  DummyWindow w;
  ASSERT_TRUE(w.plat);
  // What X11 sends for each key: the key-down, then (for keys that type
  // something) its text.
  push_key_down(SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
  push_text("a");
  push_key_down(SDLK_q, SDL_SCANCODE_Q, KMOD_LALT);
  push_text("q");  // Alt-Q, not also a "q"
  push_key_down(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
  push_text("c");  // Ctrl-C, not also a "c"
  push_key_down(SDLK_q, SDL_SCANCODE_Q, KMOD_MODE);
  push_text("@");  // AltGr-Q on a German layout types "@"
  push_key_down(SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE);
  push_key_down(SDLK_e, SDL_SCANCODE_E, KMOD_NONE);
  push_text("\xC3\xA9");  // é, by a dead key or a layout
  push_key_down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;  // the window's close button
  SDL_PushEvent(&quit);

  const std::vector<Key> want = {"a", *key_from_name("Alt-Q"), "\x03", "@", *key_from_name("F1"),
                                 "\x82", "\r", "\x18"};
  std::vector<Key> got;
  ASSERT_TRUE(w.plat->key_waiting());
  for (Key k = w.plat->read_key(); !k.empty(); k = w.plat->read_key()) got.push_back(k);
  EXPECT_EQ(got, want);
}

TEST_P(WindowWaits, AWaitingKeyEndsAPauseAndStaysUnread) {
  if (skip()) GTEST_SKIP() << "Xvfb is not installed";
  DummyWindow w(nullptr, "dummy", display());
  ASSERT_TRUE(w.plat);
  push_key_down(SDLK_x, SDL_SCANCODE_X, KMOD_NONE);
  push_text("x");
  // Were the key not seen, this pause would last a minute.
  const auto start = std::chrono::steady_clock::now();
  w.plat->pause_ms(60000, true);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(w.plat->key_waiting());
  EXPECT_EQ(w.plat->read_key(), "x");
}

// A link whose descriptor is a pipe the test writes into.
class PipeLink final : public Link {
 public:
  PipeLink() {
    if (::pipe(fds_) != 0) std::abort();
  }
  ~PipeLink() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  PipeLink(const PipeLink&) = delete;
  PipeLink& operator=(const PipeLink&) = delete;
  bool open(const LinkSettings&, std::string&) override { return true; }
  void close() override {}
  int waiting() override { return 0; }
  int read() override { return 0; }
  void send(std::string_view) override {}
  int carrier_lost() override { return 0; }
  int poll_fd() const override { return fds_[0]; }
  void deliver() {
    const char c = 'x';
    ASSERT_EQ(::write(fds_[1], &c, 1), 1);
  }
  void take() {
    char c = 0;
    ASSERT_EQ(::read(fds_[0], &c, 1), 1);
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST_P(WindowWaits, DataOnTheLinkWakesTheWait) {
  if (skip()) GTEST_SKIP() << "Xvfb is not installed";
  auto link = std::make_unique<PipeLink>();
  PipeLink* pipe = link.get();
  DummyWindow w(std::move(link), "dummy", display());
  ASSERT_TRUE(w.plat);
  pipe->deliver();
  // Were the link not watched, this wait would last a minute.
  const auto start = std::chrono::steady_clock::now();
  w.plat->wait_for_input(60000, true);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// Data that arrives at any moment of the wait's hand-over to the watching
// thread (before it starts, while it polls, as it stops) still ends that
// wait. Under ThreadSanitizer this also checks the hand-over itself.
TEST_P(WindowWaits, DataArrivingAtAnyMomentOfManyWaitsEndsEachOne) {
  if (skip()) GTEST_SKIP() << "Xvfb is not installed";
  auto link = std::make_unique<PipeLink>();
  PipeLink* pipe = link.get();
  DummyWindow w(std::move(link), "dummy", display());
  ASSERT_TRUE(w.plat);
  constexpr int kRounds = 300;
  std::mutex m;
  std::condition_variable cv;
  int delivered = 0;
  int taken = -1;  // the writer delivers round i once taken is i - 1
  std::thread writer([&] {
    for (int i = 1; i <= kRounds; ++i) {
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return taken == i - 1; });
      lock.unlock();
      pipe->deliver();
      lock.lock();
      delivered = i;
      cv.notify_all();
    }
  });
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= kRounds; ++i) {
    // A wait that nothing ends: the hand-over is taken back while the
    // thread still watches.
    w.plat->wait_for_input(1, true);
    {
      std::lock_guard lock(m);
      taken = i - 1;
    }
    cv.notify_all();
    // Were the delivery missed, this wait would last a minute.
    w.plat->wait_for_input(60000, true);
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return delivered == i; });
    pipe->take();
  }
  writer.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// The stretches of sound in a recording of the speaker: where each starts,
// how long it lasts and its pitch from the square wave's sign changes.
struct Stretch {
  std::size_t start = 0;
  std::size_t samples = 0;
  double frequency_hz = 0;
};

std::vector<Stretch> sounding_stretches(const std::vector<std::int16_t>& pcm) {
  std::vector<Stretch> out;
  std::size_t i = 0;
  while (i < pcm.size()) {
    if (pcm[i] == 0) {
      ++i;
      continue;
    }
    Stretch s;
    s.start = i;
    int changes = 0;
    while (i < pcm.size() && pcm[i] != 0) {
      if (i > s.start && (pcm[i] > 0) != (pcm[i - 1] > 0)) ++changes;
      ++i;
    }
    s.samples = i - s.start;
    s.frequency_hz = changes / 2.0 * kWindowAudioRateHz / static_cast<double>(s.samples);
    out.push_back(s);
  }
  return out;
}

TEST(WindowPlatform, TunesSoundAtTheirNotesPitchesAndLengths) {
  ScratchDir scratch;
  const std::string raw = scratch.path() + "/speaker.raw";
  ScopedEnv file("SDL_DISKAUDIOFILE", raw);
  // Write the samples a few times faster than real time.
  ScopedEnv delay("SDL_DISKAUDIODELAY", "5");
  {
    DummyWindow w(nullptr, "disk");
    ASSERT_TRUE(w.plat);
    // The message line's attention tune, then the same notes an octave
    // down: the length of the first tune stays in force for the second.
    w.plat->play("l16 b g");
    w.plat->play("o3 b g");
    ASSERT_EQ(w.plat->played().size(), 8u);  // four notes, each with its rest
  }
  std::ifstream in(raw, std::ios::binary);
  ASSERT_TRUE(in) << "the disk audio driver wrote nothing";
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> pcm(bytes.size() / 2);
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);

  const std::vector<Stretch> notes = sounding_stretches(pcm);
  const double want_hz[] = {988, 784, 494, 392};
  ASSERT_EQ(notes.size(), 4u);
  // A sixteenth at tempo 120 is 125 ms: 7/8 of it sounds, then a rest.
  const auto note_samples = static_cast<std::size_t>(125.0 * 7 / 8 * kWindowAudioRateHz / 1000);
  const auto rest_samples = static_cast<std::size_t>(125.0 / 8 * kWindowAudioRateHz / 1000);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_NEAR(notes[i].frequency_hz, want_hz[i], want_hz[i] * 0.01) << "note " << i;
    EXPECT_NEAR(static_cast<double>(notes[i].samples), static_cast<double>(note_samples), 2) << "note " << i;
  }
  // Notes of one tune follow each other after exactly their rest.
  EXPECT_NEAR(static_cast<double>(notes[1].start - notes[0].start), static_cast<double>(note_samples + rest_samples),
              2);
  EXPECT_NEAR(static_cast<double>(notes[3].start - notes[2].start), static_cast<double>(note_samples + rest_samples),
              2);
}

}  // namespace
}  // namespace orv::platform
