// The window platform: the visible page in an SDL2 window, the keyboard
// through SDL's key and text events, and the PC speaker as a square wave on
// SDL's audio device.
//
// The page is stretched into the window's own pixels (SDL's window surface)
// by this file, and only the parts that changed since the last picture are
// drawn and handed to the display. No renderer is made: the picture is a
// 16-colour page whose idle changes are a few lamps, and a renderer would
// redraw and present the whole window for each of them (on a machine
// without a GPU through Mesa's software rasteriser and its threads).
#include "platform/window_sdl.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/keymap_sdl.h"
#include "platform/platform.h"

// Last: it brings Xlib's macros, which nothing above should see.
#include <SDL_syswm.h>

namespace orv::platform {

namespace {

// The PC's keyboard buffer held 15 keys; this one only guards against
// growing without end while nothing reads the keyboard.
constexpr std::size_t kKeyQueueLimit = 256;
constexpr std::int16_t kAmplitude = 6000;
// Samples per audio buffer: about 21 ms at 48 kHz, short enough that a
// tone starts without a noticeable delay.
constexpr Uint16 kAudioBufferSamples = 1024;
// A foreground tone waits for the device to play it, but never longer than
// its length and this much more (a stalled sound server must not hang the
// program).
constexpr std::int64_t kAudioStallMs = 500;
// Longest sleep while something is playing, so that the wait notices the
// end of the sound soon after it.
constexpr int kSoundPollMs = 10;

std::int64_t ticks_ms() { return static_cast<std::int64_t>(SDL_GetTicks64()); }

// The speaker: tones queued by the program, played by SDL's audio thread.
// `queue`, `queued` and `played` are shared with that thread and only
// touched under the device lock.
struct ToneGenerator {
  struct Segment {
    int frequency_hz = 0;    // 0 is silence
    std::int64_t samples = 0;  // still to play
  };
  std::deque<Segment> queue;
  double phase = 0;          // position in the square wave's cycle, 0-1
  std::uint64_t queued = 0;  // samples ever queued
  std::uint64_t played = 0;  // samples of those handed to the device

  static void callback(void* self, Uint8* stream, int len) {
    static_cast<ToneGenerator*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                            len / static_cast<int>(sizeof(std::int16_t)));
  }

  void fill(std::int16_t* out, int n) {
    for (int i = 0; i < n; ++i) {
      while (!queue.empty() && queue.front().samples <= 0) {
        queue.pop_front();
        phase = 0;
      }
      if (queue.empty()) {
        out[i] = 0;
        continue;
      }
      Segment& s = queue.front();
      // A tone the device cannot carry (at or above half the sample rate)
      // sounds as silence rather than as a false lower pitch.
      if (s.frequency_hz > 0 && s.frequency_hz < kWindowAudioRateHz / 2) {
        out[i] = phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
        phase += static_cast<double>(s.frequency_hz) / kWindowAudioRateHz;
        if (phase >= 1) phase -= 1;
      } else {
        out[i] = 0;
      }
      --s.samples;
      ++played;
    }
  }
};

// Wakes the SDL event wait when the link's descriptor becomes readable: a
// helper thread polls the descriptor while the main thread sleeps in SDL
// and pushes an SDL event when data (or a hang-up) arrives.
class LinkWatcher {
 public:
  explicit LinkWatcher(Uint32 event_type) : event_type_(event_type) {
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    else thread_ = std::thread([this] { run(); });
  }
  ~LinkWatcher() {
    {
      std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
      if (armed_) poke();
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (int fd : wake_)
      if (fd >= 0) ::close(fd);
  }
  LinkWatcher(const LinkWatcher&) = delete;
  LinkWatcher& operator=(const LinkWatcher&) = delete;

  bool usable() const { return thread_.joinable(); }

  // Starts watching `fd`; the next `disarm` stops it again.
  void arm(int fd) {
    {
      std::lock_guard<std::mutex> lock(m_);
      fd_ = fd;
      armed_ = true;
    }
    cv_.notify_all();
  }
  // Returns once the thread no longer looks at the descriptor, so that the
  // link may close it.
  void disarm() {
    std::unique_lock<std::mutex> lock(m_);
    if (!armed_) return;
    poke();
    cv_.wait(lock, [this] { return !armed_; });
  }

 private:
  void poke() {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &b, 1);
  }

  void run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [this] { return armed_ || quit_; });
      if (quit_) return;
      const int fd = fd_;
      lock.unlock();
      pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      while (::poll(p, 2, -1) < 0 && errno == EINTR) {
      }
      if (p[0].revents != 0) {
        SDL_Event e{};
        e.type = event_type_;
        SDL_PushEvent(&e);
      }
      lock.lock();
      // Drained under the lock: `disarm` writes only while armed, so no
      // stale wake-up byte is left for the next round.
      char buf[16];
      while (::read(wake_[0], buf, sizeof buf) > 0) {
      }
      armed_ = false;
      cv_.notify_all();
    }
  }

  Uint32 event_type_;
  int wake_[2] = {-1, -1};
  std::mutex m_;
  std::condition_variable cv_;
  int fd_ = -1;
  bool armed_ = false;  // the thread is (about to be) polling fd_
  bool quit_ = false;
  std::thread thread_;  // last: started once the members above exist
};

// Changes are found per tile of the page; neighbouring changed tiles make
// one rectangle. 32 x 10 divides the page exactly (20 x 35 tiles).
constexpr int kTileWidth = 32;
constexpr int kTileHeight = 10;
constexpr int kTileColumns = kScreenWidth / kTileWidth;
constexpr int kTileRows = kScreenHeight / kTileHeight;
// More rectangles than this are handed over as their bounding box: past
// it, the display's cost per rectangle outweighs the pixels saved.
constexpr std::size_t kMaxRegions = 48;
constexpr std::size_t kPagePixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;

}  // namespace

PixelRect picture_area(int window_w, int window_h) {
  if (window_w <= 0 || window_h <= 0) return {};
  PixelRect r;
  if (std::int64_t{window_w} * 3 >= std::int64_t{window_h} * 4) {
    r.h = window_h;
    r.w = static_cast<int>(std::int64_t{window_h} * 4 / 3);
  } else {
    r.w = window_w;
    r.h = static_cast<int>(std::int64_t{window_w} * 3 / 4);
  }
  r.x = (window_w - r.w) / 2;
  r.y = (window_h - r.h) / 2;
  return r;
}

std::vector<PixelRect> changed_regions(Frame before, Frame after) {
  std::vector<PixelRect> out;
  if (before.size() < kPagePixels || after.size() < kPagePixels) {
    out.push_back({0, 0, kScreenWidth, kScreenHeight});
    return out;
  }
  bool dirty[kTileRows][kTileColumns] = {};
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* a = before.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    const std::uint8_t* b = after.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    if (std::memcmp(a, b, kScreenWidth) == 0) continue;
    bool* row = dirty[y / kTileHeight];
    for (int t = 0; t < kTileColumns; ++t)
      if (!row[t] && std::memcmp(a + t * kTileWidth, b + t * kTileWidth, kTileWidth) != 0) row[t] = true;
  }
  // Runs of changed tiles in each tile row; a run directly below one of
  // the same columns lengthens that rectangle instead of starting one.
  std::size_t previous_row_begin = 0;
  for (int ty = 0; ty < kTileRows; ++ty) {
    const std::size_t row_begin = out.size();
    for (int t = 0; t < kTileColumns;) {
      if (!dirty[ty][t]) {
        ++t;
        continue;
      }
      const int t0 = t;
      while (t < kTileColumns && dirty[ty][t]) ++t;
      const PixelRect run{t0 * kTileWidth, ty * kTileHeight, (t - t0) * kTileWidth, kTileHeight};
      bool merged = false;
      for (std::size_t i = previous_row_begin; i < row_begin && !merged; ++i) {
        PixelRect& above = out[i];
        if (above.x == run.x && above.w == run.w && above.y + above.h == run.y) {
          above.h += run.h;
          merged = true;
        }
      }
      if (!merged) out.push_back(run);
    }
    // Rectangles that reached this tile row stay open for the next one.
    std::size_t open = row_begin;
    for (std::size_t i = previous_row_begin; i < row_begin; ++i)
      if (out[i].y + out[i].h == (ty + 1) * kTileHeight) open = std::min(open, i);
    previous_row_begin = open;
  }
  if (out.size() > kMaxRegions) {
    int x0 = kScreenWidth, y0 = kScreenHeight, x1 = 0, y1 = 0;
    for (const PixelRect& r : out) {
      x0 = std::min(x0, r.x);
      y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.w);
      y1 = std::max(y1, r.y + r.h);
    }
    out.assign(1, PixelRect{x0, y0, x1 - x0, y1 - y0});
  }
  return out;
}

PictureStretch::PictureStretch(PixelRect area) : area_(area) {
  if (area_.empty()) {
    area_ = {};
    return;
  }
  // The page pixel under the centre of each window pixel, in whole
  // numbers: (2i + 1) / 2 window pixels times page size over area size.
  page_col_.resize(static_cast<std::size_t>(area_.w));
  page_row_.resize(static_cast<std::size_t>(area_.h));
  for (int x = 0; x < area_.w; ++x)
    page_col_[static_cast<std::size_t>(x)] =
        static_cast<int>((2 * std::int64_t{x} + 1) * kScreenWidth / (2 * std::int64_t{area_.w}));
  for (int y = 0; y < area_.h; ++y)
    page_row_[static_cast<std::size_t>(y)] =
        static_cast<int>((2 * std::int64_t{y} + 1) * kScreenHeight / (2 * std::int64_t{area_.h}));
  auto firsts = [](const std::vector<int>& shows, int page_size) {
    std::vector<int> first(static_cast<std::size_t>(page_size) + 1, static_cast<int>(shows.size()));
    int i = static_cast<int>(shows.size());
    for (int c = page_size; c >= 0; --c) {
      while (i > 0 && shows[static_cast<std::size_t>(i - 1)] >= c) --i;
      first[static_cast<std::size_t>(c)] = i;
    }
    return first;
  };
  first_col_ = firsts(page_col_, kScreenWidth);
  first_row_ = firsts(page_row_, kScreenHeight);
}

PixelRect PictureStretch::window_rect(PixelRect page_rect) const {
  if (area_.empty()) return {};
  const int x0 = std::clamp(page_rect.x, 0, kScreenWidth);
  const int y0 = std::clamp(page_rect.y, 0, kScreenHeight);
  const int x1 = std::clamp(page_rect.x + std::max(page_rect.w, 0), x0, kScreenWidth);
  const int y1 = std::clamp(page_rect.y + std::max(page_rect.h, 0), y0, kScreenHeight);
  const int wx0 = first_col_[static_cast<std::size_t>(x0)], wx1 = first_col_[static_cast<std::size_t>(x1)];
  const int wy0 = first_row_[static_cast<std::size_t>(y0)], wy1 = first_row_[static_cast<std::size_t>(y1)];
  if (wx1 <= wx0 || wy1 <= wy0) return {};
  return {area_.x + wx0, area_.y + wy0, wx1 - wx0, wy1 - wy0};
}

void PictureStretch::draw(Frame page, PixelRect win, const std::uint32_t (&colours)[16], std::uint32_t* dst,
                          std::ptrdiff_t pitch_px) const {
  if (win.empty() || page.size() < kPagePixels) return;
  const int cx = win.x - area_.x;
  const int cy = win.y - area_.y;
  int last_row = -1;
  for (int j = 0; j < win.h; ++j) {
    std::uint32_t* out = dst + j * pitch_px;
    const int r = page_row_[static_cast<std::size_t>(cy + j)];
    if (r == last_row) {
      // Another window row of the same page row: a copy of the one above.
      std::memcpy(out, out - pitch_px, static_cast<std::size_t>(win.w) * sizeof(std::uint32_t));
      continue;
    }
    last_row = r;
    const std::uint8_t* src = page.data() + static_cast<std::ptrdiff_t>(r) * kScreenWidth;
    const int* cols = page_col_.data() + cx;
    for (int i = 0; i < win.w; ++i) out[i] = colours[src[cols[i]] & 15];
  }
}

namespace {

class WindowPlatform final : public Platform {
 public:
  WindowPlatform(std::unique_ptr<Link> link, Dos dos) : Platform(std::move(link), std::move(dos)) {}

  ~WindowPlatform() override {
    watcher_.reset();
    if (audio_device_ != 0) SDL_CloseAudioDevice(audio_device_);
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (window_) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  WindowPlatform(const WindowPlatform&) = delete;
  WindowPlatform& operator=(const WindowPlatform&) = delete;

  bool open(int scale, std::string& error) {
    // Ctrl-C and kill end the program as they end any other; SDL would
    // otherwise turn them into a window-close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A terminal runs for hours; the screen saver may still come on.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Whole source pixels: crisp glyphs rather than a blurred stretch.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    video_started_ = true;
    // On X11 the window's pixels go to the server through shared memory.
    // SDL would otherwise put them through an OpenGL texture first, and
    // without a GPU that is Mesa's software rasteriser with a thread per
    // processor, presenting the whole window for every lamp step. (Other
    // video drivers may have no window pixels of their own and keep SDL's
    // choice; SDL_FRAMEBUFFER_ACCELERATION in the environment still rules.)
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    scale = std::max(scale, 1);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      while (scale > 1 && (kWindowWidth * scale > usable.w || kWindowHeight * scale > usable.h)) --scale;
    }
    window_ = SDL_CreateWindow("ORVANT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWindowWidth * scale, kWindowHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, kWindowWidth / 2, kWindowHeight / 2);
    if (!SDL_GetWindowSurface(window_)) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
      frame_interval_ms_ = std::clamp(1000 / mode.refresh_rate, 4, 33);
    x11_fd_ = x11_connection(window_);
    wake_event_ = x11_fd_ >= 0 ? 0 : SDL_RegisterEvents(1);
    if (x11_fd_ < 0 && wake_event_ != static_cast<Uint32>(-1)) {
      watcher_ = std::make_unique<LinkWatcher>(wake_event_);
      if (!watcher_->usable()) watcher_.reset();
    }
    SDL_StartTextInput();
    return true;
  }

  // Cheap when called often: between frames it only reads the clock. What
  // it holds back is shown before the program next rests, so no wait needs
  // to wake early for it.
  void present() override {
    const std::int64_t now = ticks_ms();
    if (now < next_frame_ms_) return;
    next_frame_ms_ = now + frame_interval_ms_;
    // Window events (a resize) are taken by the keyboard reads and waits;
    // one that arrives after them is drawn for on the next frame.
    draw_if_changed();
  }

  void present_now() override {
    next_frame_ms_ = 0;
    present();
  }

  bool display_ok() const override { return window_ != nullptr; }
  std::int64_t now_ms() override { return ticks_ms(); }

 protected:
  void emit_tones(const std::vector<Tone>& tones, bool background) override {
    open_audio();
    const std::int64_t now = ticks_ms();
    double total_ms = 0;
    for (const Tone& t : tones) total_ms += std::max(t.duration_ms, 0.0);
    sound_end_ms_ = std::max(now, sound_end_ms_) + static_cast<std::int64_t>(total_ms + 0.5);
    std::uint64_t target = 0;
    if (audio_device_ != 0) {
      SDL_LockAudioDevice(audio_device_);
      for (const Tone& t : tones) {
        const auto samples = static_cast<std::int64_t>(t.duration_ms * kWindowAudioRateHz / 1000.0 + 0.5);
        if (samples <= 0) continue;
        generator_.queue.push_back({t.frequency_hz, samples});
        generator_.queued += static_cast<std::uint64_t>(samples);
      }
      target = generator_.queued;
      SDL_UnlockAudioDevice(audio_device_);
    }
    if (background) return;
    // Foreground: the program waits for the end of the sound (as the PC
    // speaker's foreground play does) while the window stays alive.
    for (;;) {
      pump_events();
      present();
      const std::int64_t t = ticks_ms();
      int left_ms = 0;
      if (audio_device_ != 0) {
        SDL_LockAudioDevice(audio_device_);
        const std::uint64_t played = generator_.played;
        SDL_UnlockAudioDevice(audio_device_);
        if (played >= target || t >= sound_end_ms_ + kAudioStallMs) return;
        left_ms = kSoundPollMs;
      } else {
        if (t >= sound_end_ms_) return;
        left_ms = static_cast<int>(std::min<std::int64_t>(sound_end_ms_ - t, kSoundPollMs));
      }
      sleep_on_events(left_ms);
    }
  }

  Key native_read_key() override {
    pump_events();
    present();
    if (keys_.empty()) return {};
    Key k = std::move(keys_.front());
    keys_.pop_front();
    return k;
  }

  bool native_key_waiting() override {
    pump_events();
    present();
    return !keys_.empty();
  }

  void native_wait(int timeout_ms, int link_fd) override {
    pump_events();
    if (!keys_.empty()) {
      present();
      return;
    }
    show_before_rest();
    if (x11_fd_ >= 0) {
      rest(timeout_ms, link_fd);
      return;
    }
    const bool watch = link_fd >= 0 && watcher_;
    if (watch) watcher_->arm(link_fd);
    rest(timeout_ms, -1);
    if (watch) watcher_->disarm();
    // The events that ended the wait stay queued for the next keyboard
    // read, which takes them in.
  }

  void native_pause(int ms, bool key_ends) override {
    const std::int64_t end = ticks_ms() + ms;
    for (;;) {
      pump_events();
      if (key_ends && !keys_.empty()) return;
      show_before_rest();
      const std::int64_t now = ticks_ms();
      if (now >= end) return;
      rest(static_cast<int>(end - now), -1);
    }
  }

 private:
  // Before the program sleeps, the window shows what it has drawn, past
  // the display-rate limit (every wait and pause of the program is 12 ms or
  // more, which keeps within the display's pace).
  void show_before_rest() {
    next_frame_ms_ = 0;
    present();
  }

  // A sleep of the program, after the picture was made current: on X11 on
  // the X connection and the link (`link_fd`, when not -1) together,
  // elsewhere on SDL's events, among them the link watcher's wake-up.
  // Nothing is drawn while the program sleeps, so the display-rate limit
  // counts from the wake-up: the first look at the page comes a frame
  // later, not at once (which in an idle loop would compare an unchanged
  // page twice per round).
  void rest(int timeout_ms, int link_fd) {
    if (x11_fd_ >= 0)
      sleep_on_x11(timeout_ms, link_fd);
    else
      sleep_on_events(timeout_ms);
    next_frame_ms_ = ticks_ms() + frame_interval_ms_;
  }

  // What SDL's own wait does on X11, with the link's descriptor beside the
  // connection's, so that no thread has to watch the link. Drawing may have
  // read events off the connection (the drawing waits for the server's
  // reply); pumping moves them into SDL's queue, after which nothing is
  // held back in Xlib and the descriptor tells of the next event. Without
  // a drawing since the last pump there is nothing to move.
  void sleep_on_x11(int timeout_ms, int link_fd) {
    if (timeout_ms <= 0) return;
    if (drew_since_pump_) SDL_PumpEvents();
    drew_since_pump_ = false;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    pollfd p[2] = {{x11_fd_, POLLIN, 0}, {link_fd, POLLIN, 0}};
    ::poll(p, link_fd >= 0 ? 2 : 1, timeout_ms);
  }

  // The descriptor of the window's X connection, or -1 when the window is
  // not on X11.
  static int x11_connection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
      return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
  }

  // Sleeps until an SDL event (a key, a window change, the link watcher's
  // wake-up) arrives or `timeout_ms` passes; the event stays queued.
  void sleep_on_events(int timeout_ms) {
    if (timeout_ms > 0) SDL_WaitEventTimeout(nullptr, timeout_ms);
  }

  void push_key(Key k) {
    if (!k.empty() && keys_.size() < kKeyQueueLimit) keys_.push_back(std::move(k));
  }

  // Reads the window system once and takes every queued event (SDL_PollEvent
  // would read it again for each event).
  void pump_events() {
    SDL_PumpEvents();
    drew_since_pump_ = false;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      switch (e.type) {
        case SDL_QUIT:
          push_key(Key(1, ctrl::kX));  // closing the window asks the exit question
          break;
        case SDL_KEYDOWN:
          // The text event that follows a key with Ctrl or Alt held is not
          // typed text; the key-down alone stands for the key.
          text_blocked_ = text_input_blocked(e.key.keysym.mod);
          push_key(key_for_sdl(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod));
          break;
        case SDL_TEXTINPUT:
          if (!text_blocked_)
            for (Key& k : keys_for_text(e.text.text)) push_key(std::move(k));
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
              window_dirty_ = true;
              break;
            default:
              break;
          }
          break;
        default:
          break;
      }
    }
  }

  // Draws the parts of the visible page that differ from the picture in
  // the window, or the whole window when it needs drawing again, and hands
  // just those pixels to the display.
  void draw_if_changed() {
    if (!observer_.visible_frame) return;
    const Frame frame = observer_.visible_frame();
    if (frame.size() < kPagePixels) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (surface->w != surface_w_ || surface->h != surface_h_ || surface->format->format != surface_format_)
      window_dirty_ = true;
    if (window_dirty_ || shown_.size() != kPagePixels) {
      draw_whole(surface, frame);
      return;
    }
    const std::vector<PixelRect> regions = changed_regions(shown_, frame);
    if (regions.empty()) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(regions.size());
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    for (const PixelRect& r : regions) {
      const PixelRect win = stretch_.window_rect(r);
      if (win.empty()) continue;
      draw_rect(surface, frame, win);
      rects.push_back({win.x, win.y, win.w, win.h});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    std::memcpy(shown_.data(), frame.data(), kPagePixels);
    // A window resized since the events were read has a new surface: the
    // next frame draws it whole.
    if (rects.empty()) return;
    drew_since_pump_ = true;
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
      window_dirty_ = true;
  }

  // The whole window: black bars around the page stretched to 4:3.
  void draw_whole(SDL_Surface* surface, Frame frame) {
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    surface_format_ = surface->format->format;
    stretch_ = PictureStretch(picture_area(surface->w, surface->h));
    // Colours in the surface's own pixel format when it has 32-bit pixels;
    // other formats are drawn as ARGB8888 and converted.
    const auto& pal = ega_palette();
    direct_ = surface->format->BytesPerPixel == 4;
    for (int i = 0; i < 16; ++i)
      colours_[i] = direct_ ? SDL_MapRGB(surface->format, pal[i][0], pal[i][1], pal[i][2])
                            : 0xFF000000u | (Uint32{pal[i][0]} << 16) | (Uint32{pal[i][1]} << 8) | Uint32{pal[i][2]};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const PixelRect& area = stretch_.area();
    if (!area.empty()) draw_rect(surface, frame, area);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    shown_.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(kPagePixels));
    drew_since_pump_ = true;
    window_dirty_ = SDL_UpdateWindowSurface(window_) != 0;
  }

  void draw_rect(SDL_Surface* surface, Frame frame, PixelRect win) {
    auto* base = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(win.y) * surface->pitch;
    if (direct_) {
      stretch_.draw(frame, win, colours_, reinterpret_cast<std::uint32_t*>(base) + win.x, surface->pitch / 4);
      return;
    }
    scratch_.resize(static_cast<std::size_t>(win.w) * static_cast<std::size_t>(win.h));
    stretch_.draw(frame, win, colours_, scratch_.data(), win.w);
    SDL_ConvertPixels(win.w, win.h, SDL_PIXELFORMAT_ARGB8888, scratch_.data(), win.w * 4, surface->format->format,
                      base + static_cast<std::ptrdiff_t>(win.x) * surface->format->BytesPerPixel, surface->pitch);
  }

  // Opens the audio device on the first tone. Without one, tones keep
  // their timing in silence.
  void open_audio() {
    if (audio_tried_) return;
    audio_tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audio_started_ = true;
    SDL_AudioSpec want{};
    want.freq = kWindowAudioRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kAudioBufferSamples;
    want.callback = &ToneGenerator::callback;
    want.userdata = &generator_;
    SDL_AudioSpec have{};
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_device_ == 0) return;
    SDL_PauseAudioDevice(audio_device_, 0);
  }

  SDL_Window* window_ = nullptr;
  bool video_started_ = false;
  std::vector<std::uint8_t> shown_;  // the page as last drawn in the window
  bool window_dirty_ = true;         // the window must be drawn again, whole
  // The window surface the picture was last laid out for.
  int surface_w_ = 0;
  int surface_h_ = 0;
  Uint32 surface_format_ = 0;
  PictureStretch stretch_;
  std::uint32_t colours_[16] = {};    // the palette as the surface's pixels
  bool direct_ = true;                // colours_ are the surface's own format
  std::vector<std::uint32_t> scratch_;  // ARGB8888 pixels for other formats
  int frame_interval_ms_ = 16;       // from the display's refresh rate
  std::int64_t next_frame_ms_ = 0;   // present() does nothing before this

  std::deque<Key> keys_;
  bool text_blocked_ = false;  // the last key-down had Ctrl or Alt held

  int x11_fd_ = -1;  // the X connection's descriptor; -1 off X11
  bool drew_since_pump_ = false;  // the window was drawn after the last event pump
  Uint32 wake_event_ = 0;
  // Off X11 only; null there too when no thread could start.
  std::unique_ptr<LinkWatcher> watcher_;

  bool audio_tried_ = false;
  bool audio_started_ = false;
  SDL_AudioDeviceID audio_device_ = 0;  // 0: no device, tones are silent
  ToneGenerator generator_;
  std::int64_t sound_end_ms_ = 0;  // when everything queued has played
};

}  // namespace

std::unique_ptr<Platform> make_window_platform(std::unique_ptr<Link> link, Dos dos, int scale,
                                               std::string& error) {
  auto p = std::make_unique<WindowPlatform>(std::move(link), std::move(dos));
  if (!p->open(scale, error)) return nullptr;
  return p;
}

}  // namespace orv::platform
