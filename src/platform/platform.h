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
#include <cstdio>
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

// The control keys the program gives a meaning of its own.
namespace ctrl {
inline constexpr char kB = 2, kC = 3, kP = 16, kX = 24, kY = 25, kZ = 26;
}  // namespace ctrl

// Ends the program from wherever it is: thrown by the platform (a script
// used up or timed out, a termination signal) and by the features (the
// exit question, a database that does not fit), caught by the program's
// top, which carries out the ending and returns `status`. Destructors run
// on the way, so files are closed and the link released.
struct ProgramExit {
  int status = 0;
  // True for the orderly end: the busted ports and the settings are saved.
  bool save_files = true;
  // Printed on the text screen at the end (may be empty).
  std::string notice;
};

// One pixel per byte, colour index 0-15, row-major, 640 x 350.
using Frame = std::span<const std::uint8_t>;

// Supplies the picture to show and tells the platform what the program is
// waiting for. Set once by the program after the screen exists.
struct Observer {
  // The visible display page (640 x 350 colour indices).
  std::function<Frame()> visible_frame;
  // True when a line completed since the script's previous step, or the
  // line being received, contains `text`; used by scripted runs
  // ("wait-for").
  std::function<bool(std::string_view text)> received_contains;
  // Called each time the script moves on to its next line, so that the
  // lines a "wait-for" looks at start afresh.
  std::function<void()> step_taken;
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
  // The main loop says so (`from_main_loop`), for the scripts' wait-main.
  Key read_key(bool from_main_loop = false);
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

  // --- termination --------------------------------------------------------
  // From now on SIGTERM and SIGHUP end the program the orderly way: the
  // next keyboard read or wait throws ProgramExit (status 0, files saved).
  static void catch_termination_signals();
  // Throws ProgramExit when a termination signal has arrived.
  static void check_termination();

  // --- trace ----------------------------------------------------------------
  // Appends one line per event to `path` (flushed at once): "message: TEXT"
  // for the message line, "tune: NOTATION" for tunes, "sent: TEXT" for what
  // is sent to the game (bytes outside printable ASCII as \xNN). False with
  // a reason when the file cannot be opened.
  bool open_trace(const std::string& path, std::string& error);
  bool tracing() const { return trace_ != nullptr; }
  void trace(std::string_view kind, std::string_view text);
  // A text never to appear in the trace (the ship's password): written
  // there as "***". Empty: none.
  void set_trace_secret(std::string secret) { trace_secret_ = std::move(secret); }

  // --- link, printer, files --------------------------------------------
  Link& link() { return *link_; }
  // Takes the link the program talks to the game through (wrapped so that
  // what is sent is traced when a trace is open).
  void set_link(std::unique_ptr<Link> link);
  Dos& dos() { return dos_; }

  // Printing goes to the system's print spooler. "LPT1" and "LPT2" name
  // the spooler commands to use (both "lpr" unless set otherwise).
  void set_printer_command(std::string_view port, std::string command);
  std::string printer_command(std::string_view port) const;
  // Sends the lines of a print job, each ended by CR LF. False when the
  // spooler did not take them.
  virtual bool print_lines(std::string_view printer_port, const std::vector<std::string>& lines);
  // True when printing can work: the spooler's command is there and, for
  // the system spooler, it has a queue to print on.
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
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace_{nullptr, &std::fclose};
  std::string trace_secret_;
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
