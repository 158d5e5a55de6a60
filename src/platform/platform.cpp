#include "platform/platform.h"

#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <map>

#include "platform/script.h"

namespace orv::platform {

namespace {

// Speaker ticks: the PC's timer runs at 18.2 ticks a second.
constexpr double kMsPerTick = 1000.0 / 18.2;

constexpr std::uint8_t kPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

// Set by the termination signals; read by the keyboard reads and waits.
volatile std::sig_atomic_t g_termination = 0;

extern "C" void on_termination(int) { g_termination = 1; }

// Printable ASCII as it is, anything else as \xNN.
std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127 && c != '\\') {
      out += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    }
  }
  return out;
}

// Passes everything to the real link and writes what is sent to the trace.
class TracedLink final : public Link {
 public:
  TracedLink(std::unique_ptr<Link> inner, Platform& plat) : inner_(std::move(inner)), plat_(plat) {}
  bool open(const LinkSettings& s, std::string& error) override { return inner_->open(s, error); }
  void close() override { inner_->close(); }
  int waiting() override { return inner_->waiting(); }
  int read() override { return inner_->read(); }
  void send(std::string_view text) override {
    if (plat_.tracing()) plat_.trace("sent", text);
    inner_->send(text);
  }
  int carrier_lost() override { return inner_->carrier_lost(); }
  int poll_fd() const override { return inner_->poll_fd(); }
  bool has_buffered() const override { return inner_->has_buffered(); }
  void pump() override { inner_->pump(); }
  std::size_t read_some(std::uint8_t* into, std::size_t max) override { return inner_->read_some(into, max); }
  std::size_t send_pending() const override { return inner_->send_pending(); }
  std::string lost_reason() const override { return inner_->lost_reason(); }

 private:
  std::unique_ptr<Link> inner_;
  Platform& plat_;
};

}  // namespace

const std::uint8_t (&ega_palette())[16][3] { return kPalette; }

void Platform::catch_termination_signals() {
  struct sigaction sa {};
  sa.sa_handler = on_termination;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking wait returns at once
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGHUP, &sa, nullptr);
}

void Platform::check_termination() {
  if (g_termination != 0) {
    g_termination = 0;
    throw ProgramExit{0, true, {}};
  }
}

bool Platform::open_trace(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    error = "cannot open the trace file " + path;
    return false;
  }
  trace_.reset(f);
  return true;
}

void Platform::trace(std::string_view kind, std::string_view text) {
  if (!trace_) return;
  std::string shown(text);
  if (!trace_secret_.empty()) {
    for (std::size_t at = shown.find(trace_secret_); at != std::string::npos;
         at = shown.find(trace_secret_, at + 3))
      shown.replace(at, trace_secret_.size(), "***");
  }
  const std::string line = std::string(kind) + ": " + escaped(shown) + "\n";
  std::fwrite(line.data(), 1, line.size(), trace_.get());
  std::fflush(trace_.get());
}

void Platform::set_link(std::unique_ptr<Link> link) {
  link_ = std::make_unique<TracedLink>(link ? std::move(link) : std::make_unique<NullLink>(), *this);
}

Platform::Platform(std::unique_ptr<Link> link, Dos dos) : dos_(std::move(dos)) { set_link(std::move(link)); }

Platform::~Platform() = default;

void Platform::tone(int frequency_hz, double ticks) {
  const Tone t{frequency_hz, ticks * kMsPerTick};
  played_.push_back(t);
  emit_tones({t}, false);
}

void Platform::play(std::string_view tune) {
  if (tracing()) trace("tune", tune);
  bool background = false;
  const std::vector<Note> notes = music_.render(tune, background);
  std::vector<Tone> tones;
  tones.reserve(notes.size());
  for (const Note& n : notes) tones.push_back({n.frequency_hz, n.duration_ms});
  played_.insert(played_.end(), tones.begin(), tones.end());
  if (!tones.empty()) emit_tones(tones, background);
}

void Platform::beep() { tone(800, 4); }

bool Platform::load_script(const std::string& path, std::string& error) {
  auto s = std::make_unique<Script>();
  if (!s->load(path, error)) return false;
  script_ = std::move(s);
  return true;
}

void Platform::set_wait_for_limit_ms(int ms) {
  if (script_) script_->set_wait_for_limit_ms(ms);
}

Key Platform::read_key(bool from_main_loop) {
  check_termination();
  if (!pushed_keys_.empty()) {
    Key k = std::move(pushed_keys_.front());
    pushed_keys_.pop_front();
    return k;
  }
  if (script_) {
    Key k;
    switch (script_->next(*this, observer_, k, from_main_loop)) {
      case Script::Step::kKey: return k;
      case Script::Step::kNothing: return {};
      case Script::Step::kEnded:
        // Used up: the orderly end, as the exit question gives it.
        script_.reset();
        throw ProgramExit{0, true, {}};
    }
  }
  return native_read_key();
}

bool Platform::key_waiting() {
  if (!pushed_keys_.empty()) return true;
  if (script_) return script_->key_ready(observer_);
  return native_key_waiting();
}

void Platform::wait_for_input(int timeout_ms, bool watch_link) {
  const int fd = watch_link ? link_->poll_fd() : -1;
  if (watch_link && link_->has_buffered()) return;
  if (!pushed_keys_.empty()) return;
  if (script_) {
    // A scripted key is taken at once; a scripted wait sleeps on the link
    // (or the window) for at most its remaining time.
    if (script_->key_ready(observer_)) return;
    timeout_ms = std::min(timeout_ms, script_->wait_remaining_ms());
  }
  if (timeout_ms > 0) native_wait(timeout_ms, fd);
  check_termination();
}

void Platform::pause_ms(int ms, bool key_ends) {
  if (ms <= 0) return;
  // A waiting key ends a wait that keys may shorten, whatever its source.
  if (key_ends && key_waiting()) return;
  // Scripted runs never spend real time on the program's own pauses.
  if (script_) return;
  native_pause(ms, key_ends);
}

double Platform::time_of_day_seconds() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
}

std::string Platform::date_text() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

void Platform::print_text_mode(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The text screen is the terminal the program was started from: the
// user's own shell, which is left as it was.
void Platform::clear_text_screen() {}

std::string program_data_directory() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    std::string dir(buf, static_cast<std::size_t>(n));
    dir.erase(dir.find_last_of('/') + 1);
    if (::access((dir + "ORVANT.GFX").c_str(), R_OK) == 0) return dir;
  }
  return ORVANT_DATA_DIR;
}

void Platform::set_printer_command(std::string_view port, std::string command) {
  printer_commands_[std::string(port)] = std::move(command);
}

std::string Platform::printer_command(std::string_view port) const {
  if (auto it = printer_commands_.find(std::string(port)); it != printer_commands_.end()) return it->second;
  // LPT2 prints on the spooler's second choice when one was set; by default
  // both go to the spooler's default printer.
  return "lpr";
}

bool Platform::printer_ready() {
  // Printing works when the spooler's command exists on the PATH ...
  const std::string cmd = printer_command("LPT1");
  const std::string first = cmd.substr(0, cmd.find(' '));
  if (dos_.run_command("command -v " + first + " >/dev/null 2>&1") != 0) return false;
  // ... and, for the system spooler, when it has a default queue (lpr
  // alone would take a job and fail later for want of a printer).
  if (cmd != "lpr") return true;
  return dos_.run_command("lpstat -d 2>/dev/null | grep -q 'system default destination:'") == 0;
}

bool Platform::print_lines(std::string_view printer_port, const std::vector<std::string>& lines) {
  const std::string cmd = printer_command(printer_port);
  std::FILE* p = ::popen(cmd.c_str(), "w");
  if (!p) return false;
  for (const std::string& l : lines) {
    std::fwrite(l.data(), 1, l.size(), p);
    std::fputs("\r\n", p);
  }
  return ::pclose(p) == 0;
}

bool Platform::write_snapshot(const std::string& path, std::string& error) {
  if (!observer_.visible_frame) {
    error = "no screen to snapshot";
    return false;
  }
  const Frame frame = observer_.visible_frame();
  if (frame.size() < static_cast<std::size_t>(kScreenWidth * kScreenHeight)) {
    error = "screen too small";
    return false;
  }
  const std::string scratch = path + ".part";
  std::FILE* f = std::fopen(scratch.c_str(), "wb");
  if (!f) {
    error = "cannot create " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // volatile: it is read again after a longjmp out of libpng.
  volatile bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {kPalette[i][0], kPalette[i][1], kPalette[i][2]};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y)
      png_write_row(png, const_cast<png_bytep>(frame.data() + y * kScreenWidth));
    png_write_end(png, info);
  } else {
    ok = false;
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  if (!ok || std::rename(scratch.c_str(), path.c_str()) != 0) {
    std::remove(scratch.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace orv::platform
