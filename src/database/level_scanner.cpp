/*
 * Drives the game's course plotter over a universe in up to three levels and turns the printed
 * paths into a warp file. `scan_levels` saves the screen, takes a choice from `level_diagram` and
 * runs the chosen `Level` methods in order; these capture terminal text to files, which
 * `analyze_paths` cuts into blocks and records as warps. Level 2 needs the paths of level 1, and
 * level 3 needs those of level 2; what has been done is kept in the files' headings and in
 * `Level::status`. Level 3 borrows the universe table as its workspace, so a database loaded
 * before is dropped and loaded again at the end.
 */
#include "database/level_scanner.h"

#include <algorithm>
#include <vector>

#include "screen/files.h"
#include "screen/toolkit.h"
#include "screen/vector_font.h"

namespace orv::database {

namespace {

constexpr int kScannerButton = 6;
// These two are state as well as display text: `Level::status` is compared with them and with the
// literals "Level 1" and "Level 2" taken from the file headings, so a change of wording must be
// made in all those places.
constexpr std::string_view kNotDone = "Not Done";
constexpr std::string_view kFinished = "Finished";
constexpr std::string_view kAborted = "LD Mapping Aborted!";
constexpr std::string_view kNoPathFile = "Unable to locate .LD file. Do Level 1 first.";

// A path line: holds ">" and does not start with "<" (the game's prompts).
bool is_path_line(std::string_view line) {
  // The tail of a wrapped path, such as "345", has no arrow and so is not a path line. Callers
  // therefore use this test to find where paths start, and then take other lines too.
  return line.find('>') != std::string_view::npos && !line.starts_with("<");
}

// All lines of a text file; the text after the last line end is a line
// only when `with_last` (and there is some).
std::vector<std::string> read_lines(const platform::Dos& dos, std::string_view name, bool with_last) {
  // A missing file gives an empty list, the same as an empty file, so callers need no check of
  // their own.
  std::vector<std::string> lines;
  if (!screen::file_exists(dos, name)) return lines;
  screen::TextReader reader(dos);
  int end = 0;
  int state = 0;
  while (end == 0) {
    std::string line = reader.read_text_line(name, end, state);
    // The read that reports the end may still carry text that had no line end. That text is kept
    // only with `with_last`; an empty remainder is never added as a line.
    if (end != 0 && (!with_last || line.empty())) break;
    lines.push_back(std::move(line));
  }
  return lines;
}

// The window's status box: `text` yellow on red.
void draw_status_box(screen::Ui& ui, std::string_view text, int x) {
  // The box is filled first because a shorter text would leave part of the last one standing, as
  // when "999" follows "1000".
  ui.ega.fill_rect(189, 103, 271, 113, screen::colour(screen::Colour::kRed));
  ui.ega.draw_text(screen::kReplace, text, x, 105, 14, screen::colour(screen::Colour::kRed), 10);
}

// The message line's tune that says a level has ended.
void level_tune(screen::Ui& ui) {
  if (ui.sound_on()) ui.plat.play(screen::kAttentionTune);
}

// Reads keys (upper case) until Y or N.
char yes_or_no(screen::Ui& ui) {
  for (;;) {
    const platform::Key k = ui.wait_key();
    // Keys that come as more than one character are passed over, as is any single character other
    // than Y or N. The cast below is needed because `toupper` is undefined for negative `char`
    // values.
    if (k.size() != 1) continue;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (c == 'Y' || c == 'N') return c;
  }
}

// The warps of a block of path text: each two sectors joined by an arrow
// (">" between blanks), sectors the game does not know yet read without
// their parentheses. Anything else between two numbers (the words and
// numbers of a remark, a broken arrow) joins nothing.
std::vector<std::pair<std::int64_t, std::int64_t>> block_warps(std::string_view block) {
  // "1 > 20 > (300)" gives (1, 20) and (20, 300): each number closes one pair and opens the next.
  // In "1 2 > 3" no arrow stands between 1 and 2, so only (2, 3) comes out.
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  std::int64_t previous = 0;  // the sector before, 0 when none
  bool arrow = false;         // one arrow since it
  std::size_t i = 0;
  while (i < block.size()) {
    while (i < block.size() && block[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < block.size() && block[i] != ' ') ++i;
    std::string_view item = block.substr(start, i - start);
    if (item.empty()) break;
    if (item == ">") {
      if (previous != 0 && !arrow) {
        arrow = true;
      } else {
        // A second arrow in a row, or one with no sector before it, breaks the chain: "1 > > 2"
        // gives nothing, and the next number starts afresh.
        previous = 0;
        arrow = false;
      }
      continue;
    }
    if (item.starts_with("(") && item.ends_with(")")) item = item.substr(1, item.size() - 2);
    const bool number =
        !item.empty() && std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
    // 0 stands for "no sector", so a word or a literal 0 ends the chain just as a broken arrow
    // does.
    const std::int64_t s = number ? sector_value(item) : 0;
    if (s != 0 && previous != 0 && arrow) out.emplace_back(previous, s);
    previous = s;
    arrow = false;
  }
  return out;
}

bool has_warp_field(std::string_view warps, std::string_view field) {
  // A warp takes four characters and a blank, so fields start at 0, 5, 10 and so on. Testing `at +
  // 4` lets the last field count without its trailing blank.
  for (std::size_t at = 0; at + 4 <= warps.size(); at += 5)
    if (warps.substr(at, 4) == field) return true;
  return false;
}

// The warps of one block: each pair of neighbours a, b on a path is a warp
// from a to b, kept in the order first seen. A record holds six warps at most; more
// would run into the port code and are left out.
void add_block(Universe& u, std::string_view block) {
  for (const auto& [a, b] : block_warps(block)) {
    // The range test comes before the casts to `int` below, since `sector_value` can return
    // numbers far above the universe size.
    if (a < 1 || a > u.size() || b < 1 || b > u.size()) continue;
    const std::string field = sector_text(static_cast<int>(b));
    const int from = static_cast<int>(a);
    if (u.no_data(from)) {
      // The first warp creates the record; a warp to 7 makes it "   7 ". Later ones are appended
      // to the warp text instead.
      u.set_record(from, field + " ");
      continue;
    }
    std::string_view warps = u.warp_text(from);
    if (has_warp_field(warps, field)) continue;
    while (!warps.empty() && warps.back() == ' ') warps.remove_suffix(1);
    // Without trailing blanks, n warps take 5n - 1 characters, as "   7   12" takes 9, and one
    // more adds a blank and four characters.
    if (warps.size() + 5 > static_cast<std::size_t>(kWarpTextLength)) continue;
    u.set_warp_text(from, std::string(warps) + " " + field);
  }
}

// The state of one F6 run. `cp` and `run` are references, so both must outlive it. A level method
// returns false only when the interrogation mode could not be entered, which ends the run; the
// other outcomes return true and steer the later levels through `status` and `choice`.
struct Level {
  CaptureParts& cp;
  CaptureRun& run;
  std::string base;
  // The last level done, as `scanner_status` words it; each level tests it to see whether it may
  // run.
  std::string status;
  // The key pressed. A level empties it to keep later levels from running.
  std::string choice;

  screen::Ui& ui() { return cp.display.status.ui; }
  platform::Dos& dos() { return ui().plat.dos(); }
  void write(std::string_view line) {
    // With no capture file open the line is dropped, so callers need not test for one.
    if (cp.display.capture.file) cp.display.capture.file->write_line(line);
  }
  bool close_capture() {
    terminal::Capture& c = cp.display.capture;
    // Nothing open counts as success, so this can be called again after a level has already closed
    // its file.
    if (!c.file) return true;
    const bool ok = c.file->commit();
    c.file.reset();
    if (!ok) screen::show_message(ui(), "Unable to write the scan files", true);
    return ok;
  }
  void open_capture(const std::string& name) {
    // The file before is committed and closed first, so that its text is not lost when the new one
    // takes its place.
    close_capture();
    cp.display.capture.file = dos().replace(name);
  }
  // Goes to the interrogation mode once per run, in the path mode.
  bool in_mode() {
    if (run.in_mode) return true;
    // The mode is set before the dialogue that enters the interrogation. `run.in_mode` is set only
    // on success, and `scan_levels` later uses it to decide whether the mode has to be left.
    cp.display.capture.mode = terminal::CaptureMode::kPath;
    if (!enter_interrogation(cp, run)) return false;
    run.in_mode = true;
    return true;
  }
  // One flag more than there are sectors, so that a sector number is its own index and slot 0 goes
  // unused. This must run before `plotting_loop`, which indexes up to the universe size without a
  // test.
  void fresh_flags() { run.visited.assign(static_cast<std::size_t>(std::max(cp.db.universe_size, 0)) + 1, 0); }
  void engaged(std::string_view text) {
    screen::clear_message_line(ui());
    screen::message_text(ui(), text, 194);
  }

  // Plots a course from `from` to every sector that no plotted path of
  // this level has touched yet, the highest first.
  void plotting_loop(const std::string& from) {
    // Text left over from before the level must not run into its first path, so the line buffer
    // and the continuation flag are reset.
    cp.display.term.line_buffer.clear();
    cp.display.term.line_dropped = 0;
    run.path_continues = false;
    const std::int64_t f = sector_value(from);
    // The start needs no course to itself. Its number comes from file text, so it is tested
    // against the flags before it is used as an index.
    if (f >= 1 && f < static_cast<std::int64_t>(run.visited.size())) run.visited[static_cast<std::size_t>(f)] = 1;
    // If the course to 900 runs through 40, then 40 is marked by the time the loop comes down to
    // it and costs no request of its own. Escape is tested before each new request.
    for (int s = cp.db.universe_size; s >= 1 && !run.escaped(); --s) {
      if (run.visited[static_cast<std::size_t>(s)] != 0) continue;
      run.visited[static_cast<std::size_t>(s)] = 1;
      const std::string to = std::to_string(s);
      draw_status_box(ui(), to, 208);
      // The bracket opens a new block in the file. `analyze_paths` cuts there, so the end of one
      // course is not joined to the start of the next.
      write("]");
      run_capture_dialogue(cp, run, plot_course_text(from, to));
    }
  }

  // Returns false when the run goes to its end.
  bool level1() {
    // Y is preset so that a first scan starts without a question. After an N nothing is plotted,
    // the old file stays, and the status still becomes "Level 1" below, which lets a level 2 in
    // the same choice go ahead.
    char answer = 'Y';
    if (status != kNotDone) {
      screen::message_text(ui(), "You have already done Level 1. Do you wish to erase it and start over? Y/N", 22);
      answer = yes_or_no(ui());
      screen::clear_message_line(ui());
    }
    if (answer != 'N') {
      engaged("Level 1 Scanner, now engaged!");
      if (status != kNotDone) dos().remove(path_scan_file_name(base));
      open_capture(path_scan_file_name(base));
      cp.display.capture.mode = terminal::CaptureMode::kPath;
      if (!enter_interrogation(cp, run)) return false;
      run.in_mode = true;
      fresh_flags();
      // This heading is also the saved progress: `scanner_status` reads it back on a later run.
      write("Level 1");
      plotting_loop("1");
      close_capture();
      level_tune(ui());
      screen::clear_message_line(ui());
    }
    if (run.escaped()) {
      screen::show_message(ui(), kAborted);
      // The file was committed by `close_capture` above, so an aborted scan has to delete it, or
      // its heading would pass for a finished level 1.
      dos().remove(path_scan_file_name(base));
      choice.clear();
    } else {
      status = "Level 1";
      screen::show_message(ui(), "Level 1 - All Done!");
    }
    return true;
  }

  // Plots again from a sector far along the longest path of level 1, which yields other routes
  // than those from sector 1. The text goes to the scratch file first and joins the path-scan file
  // only when the level is complete, so an abort leaves level 1 as it was.
  bool level2() {
    if (status == kNotDone) {
      screen::show_message(ui(), kNoPathFile, true);
      choice.clear();
      return true;
    }
    if (status != "Level 1") {
      screen::show_message(ui(), "You have already done this level. Now Aborting Level 2!", true);
      return true;
    }
    engaged("Level 2 Scanner, now engaged!");
    // Read before the capture opens, so that finding no path leaves no scratch file behind.
    const std::string far = far_sector(dos(), path_scan_file_name(base));
    if (far.empty()) {
      // Level 1 plotted no path at all: there is nothing to start from.
      screen::show_message(ui(), "No plotted path in the .LD file. Do Level 1 again.", true);
      choice.clear();
      return true;
    }
    open_capture(level_scratch_file_name(base));
    if (!in_mode()) return false;
    fresh_flags();
    write("Level 2");
    plotting_loop(far);
    close_capture();
    level_tune(ui());
    screen::clear_message_line(ui());
    if (run.escaped()) {
      screen::show_message(ui(), kAborted);
      dos().remove(level_scratch_file_name(base));
      choice.clear();
      return true;
    }
    // The path-scan file gets the level's paths (written anew with them, so
    // that a failed write leaves the old file).
    std::vector<std::string> lines = read_lines(dos(), path_scan_file_name(base), true);
    // The heading is added by hand because the copy below starts at the first path line and so
    // leaves out the one in the scratch file.
    lines.emplace_back("Level 2");
    bool copying = false;
    for (std::string& line : read_lines(dos(), level_scratch_file_name(base), true)) {
      // Once set, the flag stays set, so wrapped tails and "]" lines after the first path line are
      // copied too.
      copying = copying || is_path_line(line);
      if (copying) lines.push_back(std::move(line));
    }
    auto out = dos().replace(path_scan_file_name(base));
    if (out) {
      for (const std::string& line : lines) out->write_line(line);
    }
    if (!out || !out->commit()) {
      screen::show_message(ui(), "Unable to write " + path_scan_file_name(base), true);
      choice.clear();
      return true;
    }
    // Reached only after a successful commit; when the write fails, the scratch file stays on
    // disk.
    dos().remove(level_scratch_file_name(base));
    status = "Level 2";
    screen::show_message(ui(), "Level 2 - All Done!");
    return true;
  }

  // Finds the sectors for which levels 1 and 2 gave no way out and plots a course from each to
  // sector 1. Both files are then merged in the table and written as the warp file.
  bool level3() {
    if (status == kNotDone) {
      screen::show_message(ui(), kNoPathFile, true);
      choice.clear();
      return true;
    }
    if (status != "Level 2") {
      screen::show_message(ui(), "You need to do Level 2 first. Now Aborting Level 3!", true);
      return true;
    }
    engaged("Level 3 Scanner, now engaged!");
    draw_status_box(ui(), "Analyze", 198);
    // Must come before the loop, which looks for records without data in the table built here. The
    // result is kept because the second analysis clears the table and the loaded flag.
    const bool loaded = analyze_paths(cp.db, path_scan_file_name(base), base, 1);
    open_capture(level_scratch_file_name(base));
    if (!in_mode()) return false;
    write("Level 3");
    cp.display.term.line_buffer.clear();
    cp.display.term.line_dropped = 0;
    run.path_continues = false;
    Universe& u = cp.db.universe;
    for (int s = 1; s <= cp.db.universe_size && !run.escaped(); ++s) {
      // A sector seen only at the end of paths has no warp of its own: after "1 > 5" alone, 5 has
      // no data, and the course from 5 to 1 supplies one.
      if (!u.no_data(s)) continue;
      draw_status_box(ui(), std::to_string(s), 208);
      write("]");
      run_capture_dialogue(cp, run, plot_course_text(std::to_string(s), "1"));
    }
    // Ends the capture with a line end, since `analyze_paths` drops any text after the last one.
    write("");
    close_capture();
    if (run.escaped()) {
      screen::show_message(ui(), kAborted);
      // Only the scratch file goes. The path-scan file still says "Level 2", so level 3 can be
      // started again without repeating the others.
      dos().remove(level_scratch_file_name(base));
      return true;
    }
    draw_status_box(ui(), "Level 3", 198);
    screen::clear_message_line(ui());
    screen::draw_message(ui(), "Now saving to disk as " + base + ".WRP");
    // Mode 2 adds these paths to the table from mode 1, so the table must not be rebuilt between
    // the two calls.
    analyze_paths(cp.db, level_scratch_file_name(base), base, 2);
    screen::clear_message_line(ui());
    dos().remove(path_scan_file_name(base));
    dos().remove(level_scratch_file_name(base));
    if (loaded) {
      // The load sets the busted flags anew from the scan report, so the present ones are saved
      // first.
      if (cp.save_busted) cp.save_busted(base);
      load_database(cp.db, base, cp.display.status.panel.split());
    }
    level_tune(ui());
    screen::clear_message_line(ui());
    status = kFinished;
    screen::show_message(ui(), "All Done!");
    return true;
  }
};

}  // namespace

std::string path_scan_file_name(std::string_view base_name) { return std::string(base_name) + ".LD"; }
std::string level_scratch_file_name(std::string_view base_name) { return std::string(base_name) + ".TST"; }
std::string warp_file_name(std::string_view base_name) { return std::string(base_name) + ".WRP"; }

std::string scanner_status(const platform::Dos& dos, std::string_view base_name) {
  // The warp file is tested first and outranks the path-scan file, whatever that one holds.
  if (screen::file_exists(dos, warp_file_name(base_name))) return std::string(kFinished);
  std::string status(kNotDone);
  for (const std::string& line : read_lines(dos, path_scan_file_name(base_name), true))
    if (line.starts_with("Level")) status = line;
  return status;
}

// Takes the sector after the first arrow within the last 26 characters of the longest line. "1 >
// 20 > 300" gives "20 ", whose blank `sector_value` ignores, and "1 > (20) > 300" gives "20".
std::string far_sector(const platform::Dos& dos, std::string_view path_file) {
  const std::vector<std::string> lines = read_lines(dos, path_file, true);
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return is_path_line(l); });
  if (first == lines.end()) return {};
  // Starts at the length up to the first arrow, which the first path line always reaches, so
  // `longest` is valid from the outset. Of lines equally long, the earliest wins.
  std::size_t best = first->find('>') + 1;
  const std::string* longest = &*first;
  for (auto it = first; it != lines.end(); ++it) {
    if (it->size() > best) {
      best = it->size();
      longest = &*it;
    }
  }
  std::string_view tail = *longest;
  // The cut can fall inside a number, so the text up to the first arrow is thrown away below and
  // the sector taken is a whole one.
  if (tail.size() > 26) tail = tail.substr(tail.size() - 26);
  const std::size_t gt = tail.find('>');
  if (gt != std::string_view::npos) tail.remove_prefix(std::min(gt + 2, tail.size()));
  if (tail.starts_with("(")) {
    const std::size_t close = tail.find(')');
    return std::string(tail.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  const std::size_t next = tail.find('>');
  return std::string(next == std::string_view::npos ? tail : tail.substr(0, next));
}

bool analyze_paths(DatabaseParts& db, std::string_view path_file, std::string_view base_name, int mode) {
  Universe& u = db.universe;
  // Saved before mode 1 clears the flag. In a mode 2 call that follows mode 1 this is false, so
  // only the first result tells whether to load again.
  const bool loaded = u.database_loaded;
  if (mode == 1) {
    u.create_no_data(db.universe_size);
    // The table now holds plotted warps, not the game's files: a tool that
    // needs the database loads it again.
    u.database_loaded = false;
  }
  const std::vector<std::string> lines = read_lines(db.ui.plat.dos(), path_file, false);
  std::string block;
  bool in_block = false;
  bool skipping = false;       // a block that starts "]*"
  bool after_heading = false;  // a level heading: wait for a path line
  bool started = false;        // the first path line was seen
  auto finish = [&] {
    // Adds the block collected so far. It must run before `skipping` is set for the next block,
    // because the flag still belongs to the old one.
    if (in_block && !skipping) add_block(u, block);
    block.clear();
    in_block = false;
  };
  for (const std::string& line : lines) {
    if (!started) {
      if (!is_path_line(line)) continue;
      started = true;
    }
    if (after_heading) {
      // The arrow must stand at the third character or later, so that a sector can come before it:
      // "1 > 5" passes, "> 5" does not. Until then even "]" lines are passed over.
      if (line.size() < 3 || line.find('>', 2) == std::string::npos) continue;
      after_heading = false;
      block = line;
      in_block = true;
      skipping = false;
      continue;
    }
    if (line.starts_with("]")) {
      finish();
      skipping = line.starts_with("]*");
      // Text behind the bracket belongs to the block. A bare "]" starts an empty one, which the
      // next lines fill.
      std::string_view rest = std::string_view(line).substr(1);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      block = std::string(rest);
      in_block = true;
    } else if (line.starts_with("Le")) {
      finish();
      after_heading = true;
    } else if (!in_block) {
      block = line;
      in_block = true;
    } else {
      // A path that the game wrapped goes on here.
      block += ' ';
      // The blank keeps the items apart: "1 > 2 >" followed by "3" becomes "1 > 2 > 3" and keeps
      // the warp from 2 to 3.
      block += line;
    }
  }
  finish();
  if (mode == 2) {
    auto out = db.ui.plat.dos().replace(warp_file_name(base_name));
    bool ok = out != nullptr;
    if (out) {
      // Sectors without data get no line, so the file may skip numbers; each line starts with its
      // own sector number.
      for (int c = 1; c <= u.size(); ++c)
        if (!u.no_data(c)) out->write_line(sector_text(c) + " " + std::string(u.record(c)));
      ok = out->commit();
    }
    if (!ok) screen::show_message(db.ui, "Unable to write " + warp_file_name(base_name), true);
    // The table held only plotted warps, so it is emptied and marked as not loaded, whether or not
    // the write succeeded.
    u.clear_table();
    u.database_loaded = false;
  }
  return loaded;
}

LevelChoice level_diagram(CaptureParts& cp, std::string_view base_name) {
  screen::Ui& ui = cp.display.status.ui;
  screen::Ega& e = ui.ega;
  screen::draw_raised_box(ui, 0, 0, 300, 125, 15, 8, 7);
  screen::draw_panel(ui, 7, 6, 286, 113, 8, 15, 7, 0);
  screen::draw_panel(ui, 16, 10, 266, 15, 8, 15, 7, 0);
  screen::draw_panel(ui, 185, 102, 90, 12, 8, 15, 4, 0);
  constexpr std::string_view kChoices[] = {"> Do Level 1 only.",  "> Do Level 2 only.",  "> Do Level 3 only.",
                                           "> Do Level 1 and 2.", "> Do Level 2 and 3.", "> Do all 3 levels."};
  for (int i = 0; i < 6; ++i) {
    const int y = 35 + 10 * i;
    e.draw_text(screen::kReplace, kChoices[i], 40, y, 8, 7, 8);
    e.draw_text(screen::kReplace, std::string(1, static_cast<char>('1' + i)), 20, y, 4, 7, 8);
  }
  // Drawn twice, one pixel apart, to make the strokes bolder.
  screen::draw_vector_text(ui, 25, 20, "LEVEL-DIAGRAM", 9);
  screen::draw_vector_text(ui, 26, 20, "LEVEL-DIAGRAM", 9);
  e.draw_text(screen::kReplace, "Control Panel", 150, 14, 8, 7, 10);
  screen::draw_small_vector_text(ui, 21, 111, "STATUS IN CURRENT GAME:", 4);
  LevelChoice choice;
  choice.status = scanner_status(ui.plat.dos(), base_name);
  e.draw_text(screen::kReplace, choice.status, 192, 105, 14, 4, 10);
  const platform::Key k = ui.wait_key();
  // A key may have several characters. The whole text is kept, and the caller accepts only a
  // single one.
  for (char c : k) choice.key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return choice;
}

void scan_levels(CaptureParts& cp, std::string_view base_name) {
  screen::Ui& ui = cp.display.status.ui;
  screen::Ega& e = ui.ega;
  if (ui.plat.link().carrier_lost()) {
    screen::show_message(ui, kNeedOnline, true);
    return;
  }
  // Remembered because the button is drawn only in the split layout. The release at the end also
  // tests the layout again, in case it changed during the run.
  const bool pressed = cp.display.status.panel.split();
  if (pressed) screen::press_button(ui, kScannerButton, 8, 15);
  // Saved before the window is drawn over it, and put back after the levels, whatever their
  // outcome.
  const screen::ScreenBlock saved = e.save_block(0, 0, 639, 200);
  const int row = e.cursor_row(), column = e.cursor_column();
  CaptureRun run;
  Level level{cp, run, std::string(base_name), {}, {}};
  const LevelChoice chosen = level_diagram(cp, base_name);
  level.status = chosen.status;
  level.choice = chosen.key;
  // Other keys fall outside 1 to 6 and run nothing: 'A' gives 17, and a key of several characters
  // gives 0.
  const int key = chosen.key.size() == 1 ? chosen.key[0] - '0' : 0;
  bool going = key >= 1 && key <= 6;
  if (going && level.status == kFinished) {
    screen::show_message(ui, "Delete the " + level.base + ".WRP file if you wish to start over.");
    going = false;
  }
  if (going) {
    // Which levels each choice runs, in the order 1, 2, 3.
    constexpr bool kRuns[7][3] = {{}, {true, false, false}, {false, true, false}, {false, false, true},
                                  {true, true, false}, {false, true, true}, {true, true, true}};
    bool (Level::*const levels[3])() = {&Level::level1, &Level::level2, &Level::level3};
    for (int l = 0; l < 3; ++l) {
      // A level that was aborted or found no path-scan file empties the
      // choice: no later level runs.
      if (level.choice.empty() || !kRuns[key][l]) continue;
      // False means the interrogation mode was not reached, so the remaining levels are given up,
      // while the clean-up below still runs.
      if (!(level.*levels[l])()) break;
    }
  }
  e.put_block(0, 0, saved, screen::PutMode::kCopy);
  screen::clear_message_line(ui);
  e.locate(row, column);
  if (pressed && cp.display.status.panel.split()) screen::press_button(ui, kScannerButton, 15, 8);
  if (run.in_mode) {
    // The path mode is switched off before Q is sent, so that the game's answer is not handled as
    // a plotted path.
    cp.display.capture.mode = terminal::CaptureMode::kNormal;
    e.locate(row, column);
    run_capture_dialogue(cp, run, "{send Q}{%9}");
  }
  // Repeated outside the block above because a failed entry leaves the path mode set while
  // `run.in_mode` is false.
  cp.display.capture.mode = terminal::CaptureMode::kNormal;
  cp.display.term.ansi_foreground = 7;
  cp.display.term.ansi_background = 0;
  e.set_text_colour(7);
  // Closes the file of a level that returned early; after a level that ran to its end this does
  // nothing.
  level.close_capture();
}

}  // namespace orv::database
