// The one seam between ORVANT and the machine it runs on.
//
// Everything above this folder sees the machine only through `Platform`: the
// keyboard, the picture on the display, the speaker, the clock, the link to
// the game, the printer and the files of the game's directory. Two
// implementations exist: a real SDL2 window with sound, and a headless one
// whose screen is memory, whose speaker only records and whose timed waits
// pass at once on a virtual clock. Nothing outside src/platform includes SDL,
// sockets, termios or libpng.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/link.h"
#include "platform/music.h"

namespace orv::platform {

// A key as the program reads it: empty (no key), one character, or two
// characters for an extended key (character 0, then the PC scan code).
using Key = std::string;

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;

// Extended-key scan codes used by the features.
namespace scan {
inline constexpr int kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr int kAlt1 = 120;  // Alt-1..Alt-9 are 120..128, Alt-0 is 129
}  // namespace scan

inline Key extended_key(int scan_code) {
  return Key{'\0', static_cast<char>(scan_code)};
}

// One pixel per byte, colour index 0-15, row-major, 640 x 350.
using Frame = std::span<const std::uint8_t>;

// Supplies the picture to show and tells the platform what the program is
// waiting for. Set once by the program after the screen exists.
struct Observer {
  // The visible display page (640 x 350 colour indices).
  std::function<Frame()> visible_frame;
  // True when the line being received or the newest completed line contains
  // `text`; used by scripted runs ("wait-for").
  std::function<bool(std::string_view text)> received_contains;
  // Called when a scripted run has played its last line; ends the program
  // the orderly way and does not return.
  std::function<void()> script_ended;
};

class Script;

struct Tone {
  int frequency_hz = 0;  // 0 is a rest
  double duration_ms = 0;
};

class Platform {
 public:
  virtual ~Platform();

  void set_observer(Observer observer) { observer_ = std::move(observer); }

  // --- keyboard ---------------------------------------------------------
  // Reads one key without waiting. Also keeps the window alive: pumps its
  // events and presents the visible page when it is due. In a scripted run
  // the keys come from the script, which also carries out its waits and
  // snapshots here.
  Key read_key();
  // True when `read_key` would return a key now (the key stays unread).
  bool key_waiting();

  // Blocks until a key is waiting, `timeout_ms` has passed, or (with
  // `watch_link`) the link has received data. Key waits call it between
  // polls so that an idle program uses no processor time; only the main
  // loop and the features that read the game watch the link.
  void wait_for_input(int timeout_ms, bool watch_link = false);

  // Plays keys, waits and snapshots from a script file instead of the
  // keyboard. Returns false with a reason when the file cannot be read.
  bool load_script(const std::string& path, std::string& error);
  bool scripted() const { return script_ != nullptr; }
  void set_wait_for_limit_ms(int ms);
  // Keys handed in by tests; read before the script and the keyboard.
  void push_key(Key key) { pushed_keys_.push_back(std::move(key)); }
  void push_text(std::string_view text) {
    for (char c : text) pushed_keys_.emplace_back(1, c);
  }
  std::size_t pushed_keys_left() const { return pushed_keys_.size(); }

  // --- display ----------------------------------------------------------
  // Presents the visible page now (the window) or does nothing (headless).
  virtual void present() = 0;
  // Presents at once, past the display-rate limit (benchmarks measure it).
  virtual void present_now() { present(); }
  // Writes the visible page as a 640 x 350 PNG with the 16-colour palette.
  bool write_snapshot(const std::string& path, std::string& error);
  // False when no display could be opened.
  virtual bool display_ok() const = 0;
  // The program's name for the same question: can the screen be shown?
  bool ega_present() const { return display_ok(); }
  // Text-mode output: the messages printed before the program ends.
  virtual void print_text_mode(std::string_view text);
  // Clears the text screen (standard output, when it is a terminal).
  virtual void clear_text_screen();

  // --- time -------------------------------------------------------------
  // Milliseconds on the program's clock. Headless, it is a virtual clock
  // that timed waits move forward at once.
  virtual std::int64_t now_ms() = 0;
  // One of the program's own timed waits (message lines, pauses). When
  // `key_ends` is set, a waiting key ends it early (the key stays unread).
  void pause_ms(int ms, bool key_ends);
  // Seconds since midnight, for seeding the random numbers.
  virtual double time_of_day_seconds();
  // Today's date as MM-DD-YYYY.
  virtual std::string date_text();

  // --- speaker ----------------------------------------------------------
  // A square-wave tone; `ticks` are clock ticks of 1/18.2 s. Blocks for the
  // tone's length on the window platform, returns at once headless.
  void tone(int frequency_hz, double ticks);
  // Plays a tune in the music notation; the player keeps its octave,
  // length, tempo and style from tune to tune.
  void play(std::string_view tune);
  // The short standard beep.
  void beep();
  // Everything played so far (headless records; the window records too so
  // that tests can check both).
  const std::vector<Tone>& played() const { return played_; }
  void clear_played() { played_.clear(); }

  // --- link, printer, files --------------------------------------------
  Link& link() { return *link_; }
  void set_link(std::unique_ptr<Link> link) { link_ = std::move(link); }
  Dos& dos() { return dos_; }

  // Printing goes to the system's print spooler. "LPT1" and "LPT2" name
  // the spooler commands to use (both "lpr" unless set otherwise).
  void set_printer_command(std::string_view port, std::string command);
  std::string printer_command(std::string_view port) const;
  // Sends the lines of a print job, each ended by CR LF. False when the
  // spooler did not take them.
  virtual bool print_lines(std::string_view printer_port, const std::vector<std::string>& lines);
  // True when printing can work (the spooler's command is there).
  virtual bool printer_ready();

 protected:
  Platform(std::unique_ptr<Link> link, Dos dos);
  // Sound output of the implementation; `background` tunes must not block.
  virtual void emit_tones(const std::vector<Tone>& tones, bool background) = 0;
  // The implementation's own keyboard: one key or empty, without waiting.
  virtual Key native_read_key() = 0;
  virtual bool native_key_waiting() = 0;
  // Blocks for at most `timeout_ms` on the implementation's events and on
  // `link_fd` (when not -1).
  virtual void native_wait(int timeout_ms, int link_fd) = 0;
  // A timed wait of the program: real on the window, virtual headless.
  virtual void native_pause(int ms, bool key_ends) = 0;

  Observer observer_;

 private:
  std::unique_ptr<Link> link_;
  Dos dos_;
  MusicPlayer music_;
  std::vector<Tone> played_;
  std::unique_ptr<Script> script_;
  std::map<std::string, std::string> printer_commands_;
  std::deque<Key> pushed_keys_;
};

// Where the program's own data files (ORVANT.GFX, the catalogues) are
// looked for after the game directory: beside the program when they are
// there (a build tree), else the installed data directory.
std::string program_data_directory();

// The 16 default colours as red, green, blue bytes.
const std::uint8_t (&ega_palette())[16][3];

// The headless platform: no window, no audio device. Tones are recorded,
// timed waits move the virtual clock at once, the keyboard is empty unless
// a script plays it.
std::unique_ptr<Platform> make_headless_platform(std::unique_ptr<Link> link, Dos dos);

// The SDL2 window (scale N of 640 x 350, shown 4:3, resizable) with sound.
// Returns null with a reason when no window could be opened.
std::unique_ptr<Platform> make_window_platform(std::unique_ptr<Link> link, Dos dos, int scale,
                                               std::string& error);

}  // namespace orv::platform
