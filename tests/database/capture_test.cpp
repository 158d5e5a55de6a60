// The capture from the game's computer against a scripted game on a stub
// link: what is sent, what the sector and port files hold, the listing
// bar, and the waits that only Escape ends. The level scanner's handling
// of path lines is here too, since the dialogue calls it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/capture.h"
#include "game_stub.h"
#include "testlib/test_platform.h"

namespace orv::test {
namespace {

using database::kInterrogationEntry;

constexpr const char* kComputerPrompt = "\r\nComputer command [TL=00:00:00]:[1] (?=Help)? ";
const std::string kEntry(kInterrogationEntry);

// A program state on a stub game, with its trace (where messages show).
struct StubGame {
  explicit StubGame(int universe_size = 1000) {
    auto link = std::make_unique<GameStub>(wire);
    rig = std::make_unique<Rig>(std::move(link));
    std::string error;
    EXPECT_TRUE(rig->plat->open_trace(rig->dir.path() + "/trace.txt", error)) << error;
    rig->st->settings.universe_size = universe_size;
    rig->st->game.location = status::GameLocation::kCommand;
  }
  // Presses Escape whenever the program finds nothing to read once the
  // game has given `answers` answers (and no key is waiting already).
  void escape_when_idle(std::size_t answers) {
    wire.on_idle = [this, answers](GameStub::Wire& w) {
      if (w.next_answer >= answers && rig->plat->pushed_keys_left() == 0)
        rig->plat->push_key(std::string(1, '\x1b'));
    };
  }
  void download() { database::download_universe(rig->st->capture_parts, "GAME"); }
  std::string file(const std::string& name) const { return rig->dir.read(name); }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    const std::string t = rig->dir.read("trace.txt");
    for (std::size_t at = 0; (at = t.find("message: ", at)) != std::string::npos;) {
      const std::size_t end = t.find('\n', at);
      out.push_back(t.substr(at + 9, end - at - 9));
      at = end;
    }
    return out;
  }
  GameStub::Wire wire;
  std::unique_ptr<Rig> rig;
};

// The game's usual answers to a whole download from the Command prompt.
void answer_download(GameStub::Wire& w, const std::string& sectors, const std::string& ports) {
  w.answers = {{"c", kComputerPrompt},
               {kEntry, "\r\n: "},
               {"I", "\r\n" + sectors + ": "},
               {"R", "\r\n" + ports + ": "},
               {"Q", kComputerPrompt}};
}

TEST(CaptureListing, LinesPerColumn) {
  // (1.4 x size, rounded) / 80 with the rest dropped.
  const std::pair<int, int> cases[] = {{1000, 17}, {1500, 26}, {2500, 43}, {4500, 78}, {5000, 87}};
  for (const auto& [size, lines] : cases) EXPECT_EQ(database::lines_per_column(size), lines) << size;
}

TEST(Download, FromTheCommandPromptWritesBothListingsLineForLine) {
  StubGame g;
  const std::string sectors = "   1    2    3\r\n   2    1\r\n   3    1 4999\r\n";
  const std::string ports = "   2 -  1200  80%    500  40% -  100  10% \r\n";
  answer_download(g.wire, sectors, ports);
  g.rig->dir.write("GAME.SCT", "old sector file\r\n");
  g.download();
  EXPECT_EQ(g.wire.sent, "c" + kEntry + "IRQ");
  // Each file starts with the line end that follows the command, the
  // listing's lines after it; the prompt before is not part of it.
  EXPECT_EQ(g.file("GAME.SCT"), "\r\n" + sectors);
  EXPECT_EQ(g.file("GAME.PRT"), "\r\n" + ports);
  // The mode is left with the capture off: the terminal draws again.
  EXPECT_EQ(g.rig->st->capture.mode, terminal::CaptureMode::kNormal);
  EXPECT_FALSE(g.rig->st->capture.file);
  // The finishing tones, seven rising steps.
  ASSERT_GE(g.rig->plat->played().size(), 7u);
}

TEST(Download, TheGoOnQuestionIsAnsweredOnceEachTimeItIsAsked) {
  StubGame g;
  g.wire.answers = {{"c", kComputerPrompt},
                    {kEntry, "\r\n: "},
                    {"I", "\r\n   1    2\r\nMore sectors, press Enter to go on, else ds? "},
                    {"\r", "\r\n   2    1\r\nAnother page ds? "},
                    {"\r", "\r\n   3    1\r\n: "},
                    {"R", "\r\n: "},
                    {"Q", kComputerPrompt}};
  g.download();
  EXPECT_EQ(g.wire.sent, "c" + kEntry + "I\r\rRQ");
  EXPECT_NE(g.file("GAME.SCT").find("   3    1\r\n"), std::string::npos);
}

TEST(Download, RefusedOfflineAndAwayFromTheTwoPrompts) {
  struct Case {
    const char* name;
    bool carrier;
    status::GameLocation where;
    const char* message;
  };
  const Case cases[] = {
      {"offline", false, status::GameLocation::kCommand, "You need to be on-line to run this feature."},
      {"at a planet", true, status::GameLocation::kPlanet, "Need to be at the Computer or Main prompt first."},
      {"at the StarDock", true, status::GameLocation::kStarDock, "Need to be at the Computer or Main prompt first."},
      {"nothing recognised", true, status::GameLocation::kUnknown,
       "Need to be at the Computer or Main prompt first."},
  };
  for (const Case& c : cases) {
    StubGame g;
    answer_download(g.wire, "   1    2\r\n", "");
    g.wire.carrier = c.carrier;
    g.rig->st->game.location = c.where;
    g.rig->dir.write("GAME.SCT", "kept\r\n");
    const auto before = g.rig->st->ega.page_pixels(0);
    g.download();
    EXPECT_EQ(g.wire.sent, "") << c.name;
    EXPECT_EQ(g.messages(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(g.file("GAME.SCT"), "kept\r\n") << c.name;
    EXPECT_FALSE(g.rig->dir.exists("GAME.PRT")) << c.name;
    // Only the message line changed (y 336 down).
    const auto after = g.rig->st->ega.page_pixels(0);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 336 * 640, after.begin())) << c.name;
  }
}

TEST(Download, AGameThatNeverPrintsTheAwaitedTextWaitsUntilEscape) {
  // Never the Computer prompt: the run rests until Escape, then gives up
  // without sending anything more.
  StubGame g;
  g.wire.answers = {{"c", "\r\nSomething else entirely? "}};
  g.wire.on_idle = [&g](GameStub::Wire& w) {
    if (w.idle_polls == 5) g.rig->plat->push_key(std::string(1, '\x1b'));
  };
  g.download();
  EXPECT_GE(g.wire.idle_polls, 5);
  EXPECT_EQ(g.wire.sent, "c");
  EXPECT_FALSE(g.rig->dir.exists("GAME.SCT"));
  EXPECT_EQ(g.rig->st->capture.mode, terminal::CaptureMode::kNormal);
}

TEST(Download, EscapeDuringTheSectorListingKeepsItAndSkipsThePorts) {
  StubGame g;
  answer_download(g.wire, "", "");
  g.wire.answers[2].second = "\r\n   1    2    3\r\n   2    1\r\n   3";  // and then nothing
  g.escape_when_idle(3);
  g.rig->dir.write("GAME.PRT", "old port file\r\n");
  g.download();
  EXPECT_EQ(g.file("GAME.SCT"), "\r\n   1    2    3\r\n   2    1\r\n");
  EXPECT_EQ(g.file("GAME.PRT"), "old port file\r\n");
  // The mode is still left.
  EXPECT_EQ(g.wire.sent, "c" + kEntry + "IQ");
  EXPECT_EQ(g.rig->st->capture.mode, terminal::CaptureMode::kNormal);
}

TEST(Download, ALostCarrierKeepsEveryLineReceivedSoFar) {
  StubGame g;
  const std::string lines = "   1    2    3\r\n   2    1\r\n   3    1\r\n";
  answer_download(g.wire, lines + "   4    5\r\n", "");
  // The carrier drops inside the fourth sector line.
  g.wire.carrier_left = static_cast<long long>(std::string(kComputerPrompt).size() + 4 + 2 + lines.size() + 3);
  g.escape_when_idle(3);
  g.download();
  EXPECT_EQ(g.file("GAME.SCT"), "\r\n" + lines);
  EXPECT_TRUE(g.rig->st->term.no_carrier_shown);
  EXPECT_EQ(g.wire.sent, "c" + kEntry + "I");
}

TEST(Download, TheListingBarStopsAtItsLastColumn) {
  struct Case {
    int universe_size;
    int lines;
    int last_column;  // the last column drawn
  };
  const Case cases[] = {
      {1000, 17 * 10, 194},  // ten columns
      {1000, 17 * 10 - 1, 193},
      {5000, 87 * 90, 267},  // more than the bar holds
  };
  for (const Case& c : cases) {
    StubGame g(c.universe_size);
    std::string listing;
    for (int i = 0; i < c.lines; ++i) listing += "   1    2\r\n";
    answer_download(g.wire, "", "");
    g.wire.answers[2].second = listing;  // one carriage return a line; no end: Escape keeps the bar
    g.escape_when_idle(3);
    g.download();
    const screen::Ega& e = g.rig->st->ega;
    for (int x = 185; x <= 268; ++x) {
      const bool drawn = x <= c.last_column;
      EXPECT_EQ(e.pixel(x, 216) == 12, drawn) << c.universe_size << " lines " << c.lines << " x " << x;
    }
  }
}

// The level scanner's handling of a completed path line: what goes to the
// capture file and which sectors are marked visited.
TEST(PathLine, WritesWhatItKeepsAndMarksTheSectorsInsideThePath) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // received one after the other
    std::string written;
    std::set<int> marked;
  };
  const Case cases[] = {
      {"sectors 1, 23, (456), 789", {"1 > 23 > (456) > 789"}, "1 > 23 > (456) > 789\r\n", {23, 456}},
      {"the plot prompts' echoes", {"FM > 1", "  TO > 500", ": "}, "", {}},
      {"a remark", {"Error - sector out of range", ""}, "Error - sector out of range\r\n", {}},
      {"a direct warp", {"1 > 2"}, "1 > 2\r\n", {}},
      {"a path wrapped onto a second line",
       {"1 > 23 > (456) >", "(789) > 800 > 3"},
       "1 > 23 > (456) >\r\n(789) > 800 > 3\r\n",
       {23, 456, 789, 800}},
      {"wrapped onto three lines", {"1 > 2 >", "3 > 4 >", "5"}, "1 > 2 >\r\n3 > 4 >\r\n5\r\n", {2, 3, 4}},
      {"the next plot after a wrapped one starts afresh",
       {"1 > 2 >", "3", "FM > 1", "  TO > 9", "1 > 7 > 9"},
       "1 > 2 >\r\n3\r\n1 > 7 > 9\r\n",
       {2, 7}},
      {"numbers outside the universe", {"1 > 0 > 1001 > 99999999999999999999 > (7) > 8"},
       "1 > 0 > 1001 > 99999999999999999999 > (7) > 8\r\n", {7}},
      {"broken pieces", {"1 >> 2", "(> 3", "1 > (12 > 4", ">", "> >"}, "1 >> 2\r\n(> 3\r\n1 > (12 > 4\r\n>\r\n> >\r\n",
       {12}},
  };
  for (const Case& c : cases) {
    Rig r;
    r.st->settings.universe_size = 1000;
    database::CaptureRun run;
    run.visited.assign(1001, 0);
    r.st->capture.file = r.plat->dos().replace("GAME.LD");
    for (const std::string& line : c.lines) database::handle_path_line(r.st->capture_parts, run, line);
    ASSERT_TRUE(r.st->capture.file->commit());
    r.st->capture.file.reset();
    EXPECT_EQ(r.dir.read("GAME.LD"), c.written) << c.name;
    std::set<int> marked;
    for (int s = 0; s <= 1000; ++s)
      if (run.visited[static_cast<std::size_t>(s)] != 0) marked.insert(s);
    EXPECT_EQ(marked, c.marked) << c.name;
  }
}

}  // namespace
}  // namespace orv::test
