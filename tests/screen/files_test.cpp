// The text reader, file tests and searches, the file listing, the name sort
// and the day-number dates.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "screen/files.h"
#include "testlib/test_platform.h"

namespace orv::screen {
namespace {

using test::ScratchDir;

// Reads the whole file, checking the end flag and state on the way.
std::vector<std::string> read_all(TextReader& reader, const std::string& name) {
  // Returns the lines in file order, the one that came with end flag 1 included, so a file ending
  // in a line break gives a last "" here.
  std::vector<std::string> lines;
  int end_flag = 0, state = 0;
  do {
    lines.push_back(reader.read_text_line(name, end_flag, state));
    // As long as lines remain the reader must leave state at -1, which on the next call tells it
    // to go on in the open file instead of starting again.
    if (end_flag != 1) {
      EXPECT_EQ(state, -1) << "line " << lines.size();
    }
    // Stops a reader that never raises the end flag; without this the loop would fill memory
    // instead of failing the test.
    if (lines.size() > 100000) break;
  } while (end_flag != 1);
  // The end puts state back to 0, so the same variables can start another read straight away.
  EXPECT_EQ(state, 0);
  return lines;
}

// One file content and the lines it must give; `what` only labels a failure.
struct Shape {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

std::vector<Shape> shapes() {
  // The lengths are set against a 4096-byte block. 4090 characters and CR LF take 4092 bytes, so 4
  // of the 20 y's fall in the first block and 16 in the second. 4095 characters put the carriage
  // return in byte 4096, and the reader must fetch the next block to learn whether a line feed
  // belongs to it.
  const std::string a4090(4090, 'a'), a4095(4095, 'a'), y20(20, 'y'), long_line(10000, 'L');
  return {
      {"no final line break", "AB\r\nCD", {"AB", "CD"}},
      {"final line break", "AB\r\n", {"AB", ""}},
      {"end mark after the last line break", "AB\r\nCD\r\n\x1a", {"AB", "CD", ""}},
      {"end mark after a last line without a break", "AB\r\nCD\x1a", {"AB", "CD"}},
      {"empty file", "", {""}},
      {"line straddling the block boundary", a4090 + "\r\n" + y20 + "\r\nz", {a4090, y20, "z"}},
      {"line longer than a block", "A\r\n" + long_line + "\r\nE", {"A", long_line, "E"}},
      {"lone line feeds", "A\nB\r\nC\n", {"A", "B", "C", ""}},
      {"lone carriage return keeps the next character", "A\rB\r\nC", {"A", "B", "C"}},
      {"carriage return at the end of a block, line feed after it", a4095 + "\r\nb", {a4095, "b"}},
      {"carriage return at the end of a block, text after it", a4095 + "\rb", {a4095, "b"}},
      {"carriage return as the last byte", "AB\r", {"AB", ""}},
      {"empty lines", "\r\n\r\n", {"", "", ""}},
      {"end mark inside a line is data", "A\x1a" "B\r\n", {"A\x1a" "B", ""}},
      {"only the last end mark is dropped", "AB\x1a\x1a", {"AB\x1a"}},
  };
}

// The file is written as SHAPE.TXT and read as shape.txt, so the name lookup must also ignore
// case.
TEST(ReadTextLine, FileShapesGiveTheSameLinesWhateverTheBlockSize) {
  ScratchDir dir;
  platform::Dos dos(dir.path());
  for (const Shape& s : shapes()) {
    dir.write("SHAPE.TXT", s.bytes);
    // With a block of 1 each CR LF pair and each end mark is split from what comes before it; 2, 3
    // and 7 move the block edges to other places in the same bytes.
    for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, TextReader::kBlockSize}) {
      TextReader reader(dos, block);
      EXPECT_EQ(read_all(reader, "shape.txt"), s.lines) << s.what << ", block " << block;
    }
  }
}

// The result is the same as for the empty file among the shapes, so a caller that must tell the
// two apart has to test for the file first.
TEST(ReadTextLine, MissingFileReadsAsOneEmptyLineWithTheEndFlag) {
  ScratchDir dir;
  platform::Dos dos(dir.path());
  TextReader reader(dos);
  int end_flag = 0, state = 0;
  EXPECT_EQ(reader.read_text_line("NOPE.TXT", end_flag, state), "");
  EXPECT_EQ(end_flag, 1);
  EXPECT_EQ(state, 0);
}

TEST(ReadTextLine, StateOtherThanOpenStartsTheFileAfresh) {
  ScratchDir dir;
  dir.write("ONE.TXT", "1a\r\n1b\r\n1c\r\n");
  dir.write("TWO.TXT", "2a\r\n2b");
  platform::Dos dos(dir.path());
  TextReader reader(dos);
  int end_flag = 0, state = 0;
  EXPECT_EQ(reader.read_text_line("ONE.TXT", end_flag, state), "1a");
  EXPECT_EQ(state, -1);
  // The caller gives up on ONE.TXT and starts another file.
  state = 0;
  // ONE.TXT still had lines unread in the reader's buffer; none of them may turn up here.
  EXPECT_EQ(reader.read_text_line("TWO.TXT", end_flag, state), "2a");
  EXPECT_EQ(reader.read_text_line("TWO.TXT", end_flag, state), "2b");
  EXPECT_EQ(end_flag, 1);
  // After the end the same file reads again from its start.
  EXPECT_EQ(read_all(reader, "ONE.TXT"), (std::vector<std::string>{"1a", "1b", "1c", ""}));
  // A state left at -1 by another reader still opens the file.
  TextReader fresh(dos);
  // The state belongs to the caller, so -1 alone does not prove that this reader has a file open.
  // `fresh` has read nothing and must open TWO.TXT rather than go on from an empty buffer.
  state = -1;
  EXPECT_EQ(fresh.read_text_line("TWO.TXT", end_flag, state), "2a");
  EXPECT_EQ(end_flag, 0);
}

// The largest single allocation made while `armed`: a reader that kept a
// whole overlong line would ask for megabytes at once.
std::size_t g_largest_allocation = 0;
// Read by the replaced operator new at the end of the file. Both variables have constant initial
// values, so allocations made before main already find the watch off.
bool g_allocations_watched = false;

// Records the largest request between its construction and its destruction. The two globals are
// shared, so watches must not be nested: the inner one would clear the outer one's record and then
// switch the watching off.
struct AllocationWatch {
  AllocationWatch() {
    g_largest_allocation = 0;
    g_allocations_watched = true;
  }
  ~AllocationWatch() { g_allocations_watched = false; }
  std::size_t largest() const { return g_largest_allocation; }
};

// Overlong lines: each case is one line of `length` characters, its end,
// then two ordinary lines. Lengths put the line end on block edges too
// (4096 * k - 1 leaves a carriage return as a block's last byte).
TEST(ReadTextLine, OverlongLinesAreCutAndTheNextLinesReadNormally) {
  constexpr std::size_t kMax = TextReader::kMaxLineLength;
  // kMax just fits and kMax + 1 loses one character. 5 * 4096 - 1 puts the line end's first byte
  // last in the fifth block, 5 * 4096 puts it first in the sixth. The longest is 769 * 4096 - 1,
  // so a carriage return again closes a block.
  const std::size_t lengths[] = {kMax, kMax + 1, kMax + 100, 5 * 4096 - 1, 5 * 4096, 3 * 1024 * 1024 + 4095};
  const char* ends[] = {"\r\n", "\n", "\r"};
  ScratchDir dir;
  platform::Dos dos(dir.path());
  for (const std::size_t length : lengths) {
    for (const char* end : ends) {
      std::string bytes(length, 'L');
      bytes[0] = 'F';  // the kept part is the line's start
      bytes += end;
      bytes += "next\r\nlast";
      dir.write("LONG.TXT", bytes);
      for (const std::size_t block : {std::size_t{1}, std::size_t{7}, TextReader::kBlockSize, std::size_t{65536}}) {
        // Block size 1 on the megabyte lines only proves the same again, slowly.
        if (block == 1 && length > 5 * 4096) continue;
        SCOPED_TRACE(testing::Message() << "length " << length << ", end " << testing::PrintToString(end)
                                        << ", block " << block);
        TextReader reader(dos, block);
        std::vector<std::string> lines;
        std::size_t largest = 0;
        {
          // The inner scope ends the watch before the checks below, whose messages and strings
          // would otherwise count. The result is copied out to `largest` while the watch still
          // exists.
          const AllocationWatch watch;
          lines = read_all(reader, "LONG.TXT");
          largest = watch.largest();
        }
        // An ASSERT, because the lines are indexed below. A rest of the cut line handed out as a
        // line of its own would show here as a fourth line.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].size(), std::min(length, kMax));
        EXPECT_EQ(lines[0].front(), 'F');
        EXPECT_EQ(lines[0].find_first_not_of('L', 1), std::string::npos);
        EXPECT_EQ(lines[1], "next");
        EXPECT_EQ(lines[2], "last");
        // The allowance has no `length` in it: the line of 3 megabytes gets the same bound as the
        // one of kMax characters. The factors leave room for buffers that grow by more than they
        // need.
        EXPECT_LT(largest, 4 * kMax + 2 * block) << "memory follows the limit, not the line";
      }
    }
  }
}

// Here the end of the file, not a line break, stops the skipping of the surplus; the cut line
// itself must carry the end flag, with no empty line after it.
TEST(ReadTextLine, AnOverlongLastLineWithoutALineEndIsCutToo) {
  ScratchDir dir;
  dir.write("LONG.TXT", "first\r\n" + std::string(1024 * 1024, 'x'));
  platform::Dos dos(dir.path());
  TextReader reader(dos);
  const std::vector<std::string> lines = read_all(reader, "LONG.TXT");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], std::string(TextReader::kMaxLineLength, 'x'));
}

// --- files ---------------------------------------------------------------------

struct FilesDir {
  // `dos` is built from the path of `dir`, so `dir` must stay declared before it.
  FilesDir() : dos(dir.path()) {
    dir.write("GAME.SEC", "x");
    dir.write("notes.txt", "x");
    dir.write("GAME.PRT", "x");
    dir.write(".hidden", "x");
    // A directory with a file-like name, to show that directories are not taken for files.
    std::filesystem::create_directory(dir.path() + "/SUBDIR.DAT");
  }
  ScratchDir dir;
  platform::Dos dos;
};

TEST(FileExists, NormalFilesByNameOrWildcard) {
  FilesDir f;
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"GAME.SEC", true}, {"game.sec", true},    {"NOTES.TXT", true},   {"GAME.*", true},
      {"*.TXT", true},    {"G?ME.PRT", true},    {"*.*", true},         {"GAME.SE", false},
      {"MISSING", false}, {"SUBDIR.DAT", false}, {"SUB*", false},       {"*hidden", false},
      {"", false},        {"../GAME.SEC*", true}, {"*.XYZ", false},
  };
  // The expected values show the matching rules: case is ignored, a name must match whole (GAME.SE
  // is not GAME.SEC), a wildcard passes over the dot file and the directory, and "../" in front
  // does not keep GAME.SEC from being found.
  for (const auto& c : cases) EXPECT_EQ(file_exists(f.dos, c.name), c.exists) << c.name;
}

TEST(FindFile, FirstAndNextUndisturbedByFileExists) {
  FilesDir f;
  // A pattern starts a search and an empty name continues it. GAME.PRT comes first although
  // GAME.SEC was written before it.
  EXPECT_EQ(find_file(f.dos, "game.*"), "GAME.PRT");
  // This wildcard test falls between two steps of the search and must not move its position; the
  // next call still gives GAME.SEC.
  EXPECT_TRUE(file_exists(f.dos, "*.TXT"));
  EXPECT_EQ(find_file(f.dos, ""), "GAME.SEC");
  EXPECT_EQ(find_file(f.dos, ""), "");
  // A finished search stays finished instead of starting over.
  EXPECT_EQ(find_file(f.dos, ""), "");
  EXPECT_EQ(find_file(f.dos, "*.txt"), "notes.txt");
  EXPECT_EQ(find_file(f.dos, "*.XYZ"), "");
}

TEST(CurrentDirectory, DriveAndBackslashedPath) {
  const struct {
    const char* dir;
    const char* shown;
  } cases[] = {
      {"/", "C:\\"},
      {"/home/pat/tw", "C:\\home\\pat\\tw"},
      {"/home/pat/tw/", "C:\\home\\pat\\tw"},
      {"/home//pat/./tw", "C:\\home\\pat\\tw"},
  };
  // The root alone keeps its closing backslash; elsewhere a trailing slash, a doubled one and a
  // "." step leave no trace.
  for (const auto& c : cases) EXPECT_EQ(current_directory(platform::Dos(c.dir)), c.shown) << c.dir;
}

TEST(PrinterReady, FollowsTheSpooler) {
  test::Rig rig;
  rig.plat->set_printer_command("LPT1", "true");
  EXPECT_TRUE(printer_ready(*rig.plat));
  rig.plat->set_printer_command("LPT1", "orvant-no-such-spooler -P x");
  EXPECT_FALSE(printer_ready(*rig.plat));
}

// A PATH of stand-ins: the spooler commands the case puts there, and grep.
class StandInPath {
 public:
  StandInPath() {
    const char* old = std::getenv("PATH");
    // Copied before setenv runs, since a pointer from getenv may no longer hold the old value
    // after the variable is changed.
    old_ = old ? old : "";
    // PATH is replaced, not extended, so the machine's own lpr and lpstat cannot decide a case.
    // The link keeps grep within reach.
    std::filesystem::create_symlink(find_grep(), bin_.path() + "/grep");
    ::setenv("PATH", bin_.path().c_str(), 1);
  }
  // The body runs before the members are destroyed, so PATH no longer names the scratch directory
  // when that goes.
  ~StandInPath() { ::setenv("PATH", old_.c_str(), 1); }
  // A copy would put the old PATH back a second time, perhaps while another object still relies on
  // its own.
  StandInPath(const StandInPath&) = delete;
  StandInPath& operator=(const StandInPath&) = delete;
  // A command that prints `output` and succeeds.
  void add(const std::string& name, const std::string& output) {
    // `output` is placed between single quotes in the script, so it must not contain one itself.
    // The shell is named by its full path and needs no PATH.
    bin_.write(name, "#!/bin/sh\nprintf '%s\\n' '" + output + "'\n");
    // Without the execute permission the script would not count as a command.
    std::filesystem::permissions(bin_.path() + "/" + name, std::filesystem::perms::owner_all);
  }

 private:
  static std::string find_grep() {
    for (const char* p : {"/usr/bin/grep", "/bin/grep"})
      if (std::filesystem::exists(p)) return p;
    return "/usr/bin/grep";
  }
  ScratchDir bin_;
  std::string old_;
};

TEST(PrinterReady, TheSystemSpoolerAlsoNeedsADefaultQueue) {
  const struct {
    const char* what;
    bool lpr;
    const char* lpstat;  // its output; null: no lpstat at all
    bool ready;
  } cases[] = {
      {"a default queue", true, "system default destination: office", true},
      {"no default queue", true, "no system default destination", false},
      {"no lpstat to ask", true, nullptr, false},
      {"no lpr", false, "system default destination: office", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set up before the rig, so the rig lives wholly under the replaced PATH and is gone before
    // the old one returns.
    StandInPath path;
    if (c.lpr) path.add("lpr", "");
    if (c.lpstat) path.add("lpstat", c.lpstat);
    test::Rig rig;
    EXPECT_EQ(printer_ready(*rig.plat), c.ready);
  }
  // A stand-in spooler needs no queue of the system's.
  StandInPath path;
  path.add("spool-to-file", "");
  test::Rig rig;
  rig.plat->set_printer_command("LPT1", "spool-to-file --out x");
  EXPECT_TRUE(printer_ready(*rig.plat));
}

// --- name list -------------------------------------------------------------------

std::vector<std::string> trimmed(const NameList& names) {
  std::vector<std::string> out;
  for (int i = 0; i <= names.last(); ++i) {
    std::string e = names.get(i);
    // Entries come back padded with blanks. For an entry of blanks only the search gives npos, and
    // npos + 1 wraps to 0, so the whole entry is erased.
    e.erase(e.find_last_not_of(' ') + 1);
    out.push_back(e);
  }
  return out;
}

TEST(SortNames, UpperCaseOrderWithinTheRange) {
  const struct {
    std::vector<std::string> in;
    // Both ends belong to the range, so 1..3 sorts three names and 1..0 none.
    int first, last;
    std::vector<std::string> out;
  } cases[] = {
      // Upper-case comparison: "x" sorts as "X", before "_".
      {{"_b", "x", "ab", "AA", "Ac"}, 0, 4, {"AA", "ab", "Ac", "x", "_b"}},
      // A blank sorts below every printable character, and the 76 columns
      // all count.
      {{"A-B", "A B", "AB"}, 0, 2, {"A B", "A-B", "AB"}},
      {{std::string(75, 'Q') + "b", std::string(75, 'Q') + "A"}, 0, 1,
       {std::string(75, 'Q') + "A", std::string(75, 'Q') + "b"}},
      // Only the given range moves; a range beyond the list is cut to it.
      {{"z", "c", "b", "a", "y"}, 1, 3, {"z", "a", "b", "c", "y"}},
      {{"z", "c", "b", "a"}, 2, 99, {"z", "c", "a", "b"}},
      {{"b", "a"}, 1, 1, {"b", "a"}},
      {{"b", "a"}, 1, 0, {"b", "a"}},
  };
  for (const auto& c : cases) {
    NameList names;
    // reset takes the highest index, not the count: five names give 4.
    names.reset(static_cast<int>(c.in.size()) - 1);
    for (std::size_t i = 0; i < c.in.size(); ++i) names.set(static_cast<int>(i), c.in[i]);
    sort_names(names, c.first, c.last);
    EXPECT_EQ(trimmed(names), c.out) << c.first << ".." << c.last;
  }
}

// --- file listing ------------------------------------------------------------------

// The character drawn in cell (row, column) on a black screen, '?' when the
// pixels match no character; also checks the glyph is in colour 15.
char cell_char(const Ega& ega, int row, int column) {
  // Rows and columns count from 1 and a cell is 8 by 8 pixels: row 3, column 24 starts at x = 184,
  // y = 16.
  const int x0 = 8 * (column - 1), y0 = 8 * (row - 1);
  // The first match wins, and the search begins at the blank, so an undrawn cell reads as ' '.
  for (int code = 32; code < 127; ++code) {
    const std::uint8_t* g = ega.glyph(static_cast<std::uint8_t>(code));
    bool match = true;
    for (int r = 0; r < 8 && match; ++r)
      for (int b = 0; b < 8 && match; ++b) {
        // The top bit of a glyph row is its leftmost pixel.
        const int want = (g[r] & (0x80u >> b)) ? 15 : 0;
        match = ega.pixel(x0 + b, y0 + r) == want;
      }
    if (match) return static_cast<char>(code);
  }
  return '?';
}

std::string cells(const Ega& ega, int row, int column, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += cell_char(ega, row, column + i);
  return s;
}

// Also cuts a longer name to 12 characters, as the listing does.
std::string pad12(std::string s) {
  s.resize(12, ' ');
  return s;
}

TEST(ListFiles, TwentyFilesInThreeColumnsFromColumn24) {
  test::Rig rig;
  // Mixed case and a name longer than the 12 shown characters.
  std::vector<std::string> sorted;
  for (int i = 1; i <= 20; ++i) {
    char name[32];
    // Odd numbers get lower case and even ones upper case. An order by plain character codes would
    // list all the F names first, so the expected order holds only if case is ignored.
    std::snprintf(name, sizeof name, i % 2 ? "f%02d.txt" : "F%02d.TXT", i);
    sorted.push_back(name);
  }
  sorted[19] = "f20-long-name.txt";
  for (const std::string& n : sorted) rig.dir.write(n, "x");
  Ega& ega = rig.st->ega;
  list_files(rig.st->ui);

  EXPECT_EQ(ega.text_colour(), 143);
  // Rows 3 to 21 hold 19 names, so the twentieth opens the next column, 18 further right at 42.
  for (int i = 0; i < 19; ++i) EXPECT_EQ(cells(ega, 3 + i, 24, 12), pad12(sorted[static_cast<std::size_t>(i)])) << i;
  EXPECT_EQ(cells(ega, 3, 42, 12), "f20-long-nam");
  EXPECT_EQ(cells(ega, 4, 42, 12), std::string(12, ' '));
  EXPECT_EQ(cells(ega, 3, 60, 12), std::string(12, ' '));
  // Column 34 is where a list in a single column would start. The cells tested here and below must
  // be blank, so nothing is drawn above, below or beside the list.
  EXPECT_EQ(cells(ega, 3, 34, 1), " ");
  EXPECT_EQ(cells(ega, 2, 24, 12), std::string(12, ' '));
  EXPECT_EQ(cells(ega, 22, 24, 12), std::string(12, ' '));
}

TEST(ListFiles, FirstColumnByCountAndOnlySeventySixShown) {
  const struct {
    int files;
    int first_column;
    int last_shown;  // the name at row 21 of the last column
  } cases[] = {{1, 34, 0}, {18, 34, 0}, {19, 24, 19}, {37, 24, 0}, {38, 16, 0}, {56, 16, 0}, {57, 6, 0}, {90, 6, 76}};
  for (const auto& c : cases) {
    test::Rig rig;
    for (int i = 1; i <= c.files; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "N%03d.DAT", i);
      rig.dir.write(name, "");
    }
    Ega& ega = rig.st->ega;
    list_files(rig.st->ui);
    EXPECT_EQ(cells(ega, 3, c.first_column, 8), "N001.DAT") << c.files;
    // A blank just before the name shows that it starts in this column.
    EXPECT_EQ(cells(ega, 3, c.first_column - 1, 1), " ") << c.files;
    if (c.last_shown == 19) {
      EXPECT_EQ(cells(ega, 21, c.first_column, 8), "N019.DAT");
    }
    if (c.last_shown == 76) {
      EXPECT_EQ(cells(ega, 21, 60, 8), "N076.DAT");
      // Names past the 76 places are drawn nowhere.
      for (int row = 1; row <= 43; ++row) EXPECT_EQ(cells(ega, row, 73, 8), std::string(8, ' ')) << row;
      EXPECT_EQ(cells(ega, 22, 6, 8), std::string(8, ' '));
    }
  }
}

// --- dates -----------------------------------------------------------------------------

TEST(Dates, DayNumbersAndDaysBack) {
  // The one fixed day number, tested in both directions.
  EXPECT_EQ(date_to_day_number("01-01-1994"), 2449367);
  EXPECT_EQ(day_number_to_date(2449367), "01-01-1994");
  const struct {
    const char* date;
    long days;
    const char* result;
  } cases[] = {
      {"03-01-1994", 1, "02-28-1994"},
      {"03-01-1996", 1, "02-29-1996"},
      {"01-01-2000", 1, "12-31-1999"},
      {"03-10-1994", 30, "02-08-1994"},
      {"03-10-1994", 0, "03-10-1994"},
      {"12-31-1999", -1, "01-01-2000"},
  };
  // Thirty days before March 10, 1994 is 10 days back to February 28 and 20 more to February 8. A
  // negative count goes forward.
  for (const auto& c : cases) EXPECT_EQ(date_minus_days(c.date, c.days), c.result) << c.date << " - " << c.days;
}

TEST(Dates, AgreeWithTheCalendarFrom1901To2100) {
  using namespace std::chrono;
  // Within these limits every fourth year is a leap year, 2000 included; 1900 and 2100 are not,
  // and the range stops short of both exceptions.
  const sys_days from = year{1901} / March / 1, to = year{2100} / February / 28;
  // Days are counted from this first number, so the loop tests the steps between dates and not the
  // starting point of the count.
  const long first = date_to_day_number("03-01-1901");
  for (sys_days d = from; d <= to; d += days{1}) {
    const year_month_day ymd{d};
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    const long n = date_to_day_number(text);
    // ASSERT stops at the first wrong day; an error in the arithmetic could otherwise report tens
    // of thousands of them.
    ASSERT_EQ(n, first + (d - from).count()) << text;
    ASSERT_EQ(day_number_to_date(n), text);
  }
}

TEST(Dates, OddInputStaysDefined) {
  // Missing digits count as zeros.
  EXPECT_EQ(date_to_day_number(""), date_to_day_number("00-00-0000"));
  // Written as a subtraction because 2147483648 does not fit a 32-bit long. At both extremes some
  // text must come back; which date it shows is left open.
  EXPECT_FALSE(day_number_to_date(-2147483647L - 1).empty());
  EXPECT_FALSE(day_number_to_date(2147483647L).empty());
}

}  // namespace
}  // namespace orv::screen

// Every allocation of this test program goes through here so that the
// text reader's largest request can be seen (AllocationWatch above). The
// pair is malloc and free on both sides, which GCC cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  // Only compares and stores: anything here that allocated would call this operator again.
  if (orv::screen::g_allocations_watched && size > orv::screen::g_largest_allocation)
    orv::screen::g_largest_allocation = size;
  // malloc(0) may return null, which would look like a failure, while new must give a valid
  // pointer even for size 0; hence at least 1 byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form is replaced too, so that whichever one a delete calls, memory from malloc goes
// back through free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
