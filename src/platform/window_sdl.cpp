// The window platform: the visible page in an SDL2 window, the keyboard
// through SDL's key and text events, and the PC speaker as a square wave on
// SDL's audio device.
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

namespace orv::platform {

namespace {

constexpr char kCtrlX = 24;  // closing the window asks the exit question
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

class WindowPlatform final : public Platform {
 public:
  WindowPlatform(std::unique_ptr<Link> link, Dos dos) : Platform(std::move(link), std::move(dos)) {}

  ~WindowPlatform() override {
    watcher_.reset();
    if (audio_device_ != 0) SDL_CloseAudioDevice(audio_device_);
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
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
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    // The 640 x 350 page fills a 640 x 480 logical picture; SDL keeps that
    // picture's aspect at any window size, with black bars beside it.
    SDL_RenderSetLogicalSize(renderer_, kWindowWidth, kWindowHeight);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
    if (!texture_) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
      frame_interval_ms_ = std::clamp(1000 / mode.refresh_rate, 4, 33);
    const auto& pal = ega_palette();
    for (int i = 0; i < 16; ++i)
      argb_[i] = 0xFF000000u | (Uint32{pal[i][0]} << 16) | (Uint32{pal[i][1]} << 8) | Uint32{pal[i][2]};
    wake_event_ = SDL_RegisterEvents(1);
    if (wake_event_ != static_cast<Uint32>(-1)) {
      watcher_ = std::make_unique<LinkWatcher>(wake_event_);
      if (!watcher_->usable()) watcher_.reset();
    }
    SDL_StartTextInput();
    return true;
  }

  // Cheap when called often: between frames it only reads the clock.
  void present() override {
    const std::int64_t now = ticks_ms();
    if (now < next_frame_ms_) {
      frame_owed_ = true;
      return;
    }
    next_frame_ms_ = now + frame_interval_ms_;
    frame_owed_ = false;
    pump_events();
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
    present();
    if (!keys_.empty()) return;
    // A frame held back by the throttle is shown when its time comes.
    if (frame_owed_)
      timeout_ms = static_cast<int>(std::clamp<std::int64_t>(next_frame_ms_ - ticks_ms(), 1, timeout_ms));
    const bool watch = link_fd >= 0 && watcher_;
    if (watch) watcher_->arm(link_fd);
    sleep_on_events(timeout_ms);
    if (watch) watcher_->disarm();
    pump_events();
    present();
  }

  void native_pause(int ms, bool key_ends) override {
    const std::int64_t end = ticks_ms() + ms;
    for (;;) {
      pump_events();
      present();
      if (key_ends && !keys_.empty()) return;
      const std::int64_t now = ticks_ms();
      if (now >= end) return;
      std::int64_t slice = end - now;
      if (frame_owed_) slice = std::clamp<std::int64_t>(next_frame_ms_ - now, 1, slice);
      sleep_on_events(static_cast<int>(slice));
    }
  }

 private:
  // Sleeps until an SDL event (a key, a window change, the link watcher's
  // wake-up) arrives or `timeout_ms` passes; the event stays queued.
  void sleep_on_events(int timeout_ms) {
    if (timeout_ms > 0) SDL_WaitEventTimeout(nullptr, timeout_ms);
  }

  void push_key(Key k) {
    if (!k.empty() && keys_.size() < kKeyQueueLimit) keys_.push_back(std::move(k));
  }

  void pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          push_key(Key(1, kCtrlX));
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
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          window_dirty_ = true;
          break;
        default:
          break;
      }
    }
  }

  // Uploads and shows the visible page when it differs from the picture
  // on display or the window needs drawing again.
  void draw_if_changed() {
    if (!observer_.visible_frame) return;
    const Frame frame = observer_.visible_frame();
    constexpr std::size_t kPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
    if (frame.size() < kPixels) return;
    if (!window_dirty_ && shown_.size() == kPixels && std::memcmp(shown_.data(), frame.data(), kPixels) == 0)
      return;
    shown_.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(kPixels));
    window_dirty_ = false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* src = shown_.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) row[x] = argb_[src[x] & 15];
    }
    SDL_UnlockTexture(texture_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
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
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool video_started_ = false;
  Uint32 argb_[16] = {};
  std::vector<std::uint8_t> shown_;  // the page as last drawn in the window
  bool window_dirty_ = true;         // the window must be drawn again
  int frame_interval_ms_ = 16;       // from the display's refresh rate
  std::int64_t next_frame_ms_ = 0;   // present() does nothing before this
  bool frame_owed_ = false;          // a present() was held back

  std::deque<Key> keys_;
  bool text_blocked_ = false;  // the last key-down had Ctrl or Alt held

  Uint32 wake_event_ = 0;
  std::unique_ptr<LinkWatcher> watcher_;  // null when no thread could start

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
