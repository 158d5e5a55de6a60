// The log scanner: turns a Starlog (what the game printed, line by line)
// into the scan report (the game's .DAT file), merged with the previous
// report so that the planets, special ports and busted sectors seen in
// earlier logs stay in it.
//
// The report is a file format: the data load reads the busted sectors, the
// Class 0 sectors and the StarDock sector back from it, the ship control
// center its fleet list, the asset listing every section. Sections are found
// by the 8-character tails of their headings ("d Ports:", "Planets:",
// "ocation:", "ventory:", "ighters:", "d Mines:", "e Ports:").
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {
class Dos;
}

namespace orv::reports {

// One found-list entry: sector text (1-4), " :" (5-6), the planet or port
// description (7-35), ":" (36), a blank (37), the warp list (38-71).
inline constexpr std::size_t kFoundEntryLength = 71;
// The first 36 characters (sector and description) tell entries apart.
inline constexpr std::size_t kFoundKeyLength = 36;

// How many lines each list of one scan keeps. Surplus lines are dropped;
// the closing line of a planet, fighter or mine scan always fits.
inline constexpr std::size_t kFoundCapacity = 50;
inline constexpr std::size_t kPlanetCapacity = 200;
inline constexpr std::size_t kSectorBlockCapacity = 20;
inline constexpr std::size_t kFleetCapacity = 15;
inline constexpr std::size_t kInventoryCapacity = 23;
inline constexpr std::size_t kDeployedCapacity = 300;  // fighters, Armid and Limpet mines
// Longest line a list keeps; the game prints 80 columns, so this only cuts
// noise, and it bounds the scan's memory whatever the log holds.
inline constexpr std::size_t kMaxKeptLine = 255;

// The number of planets with citadels from the statistics' planets text
// ("50 ") and percentage text (" 25%"): planets x percent / 100, a half
// going to the even neighbour; 0 unless the percentage text ends with "%".
// Numbers of any length are read without wrapping.
std::int64_t citadel_count(std::string_view planets_text, std::string_view percentage_text);

// One scan. Log lines go in first, in order, then the previous report's
// lines; `report_lines` then gives the new report. The scan never fails: a
// block the log cuts short ends with the log, and anything that does not
// fit a list is dropped.
class LogScanner {
 public:
  // `busted`: the busted-port flags, index 1 to `universe_size` (a shorter
  // vector is used as far as it goes). Borrowed, must outlive the scanner.
  // The scan sets flags from busted notices and the previous report, never
  // clears one, and writes the report's busted section from them.
  LogScanner(int universe_size, std::vector<int>& busted);

  // One line of the log, without its line end. `last`: the log ends with
  // this line (the reader's end flag); the line is still examined. Lines
  // after the log has ended are ignored.
  void read_log_line(std::string_view line, bool last);
  // Ends the log: a block being read ends. Called by the two below.
  void end_log();
  // One line of the previous report, in order.
  void read_report_line(std::string_view line);
  // The new report, one text per line (each written with CR LF).
  std::vector<std::string> report_lines();

 private:
  enum class Block {
    none,
    personal_planets,
    corporate_planets,
    sector,
    fighters,
    stats_skip,
    stats,
    armid,
    limpet,
    inventory_skip,
    inventory,
    fleet_wait,
    fleet,
  };
  enum class ReportSection { none, found_skip, found, busted_skip, busted };

  void start_block(std::string_view line);
  void planet_line(std::string_view line, bool last);
  void sector_line(std::string_view line, bool last);
  void finish_sector();
  void deployed_line(std::string_view line, bool last);
  void stats_line(std::string_view line);
  void list_line(std::vector<std::string>& list, std::size_t capacity, std::string_view line, bool last);
  void store_found(std::string entry);
  void set_busted(std::int64_t sector);

  int universe_size_;
  std::vector<int>& busted_;
  bool log_ended_ = false;
  Block block_ = Block::none;
  ReportSection section_ = ReportSection::none;

  std::vector<std::string> found_;
  std::vector<std::string> personal_;
  std::vector<std::string> corporate_;
  std::vector<std::string> fleet_;
  std::vector<std::string> inventory_;
  std::vector<std::string> fighters_;
  std::vector<std::string> armid_;
  std::vector<std::string> limpet_;

  // The sector display being read: its first lines and, in the last slot,
  // its latest line (the warps line ends the display).
  std::vector<std::string> sector_block_;
  std::size_t sector_lines_ = 0;
  bool sector_usable_ = false;   // the display's sector line gave a sector
  std::string current_sector_;   // empty until a usable sector display

  std::string stats_title_;
  std::string planets_text_, percentage_text_, fighters_text_, mines_text_, credits_text_;
};

// The whole scan over lines in memory: `log` is the log's lines (the last
// one ends it), `previous_report` the lines of the report being replaced
// (empty when there is none).
std::vector<std::string> scan_log(std::span<const std::string> log, std::span<const std::string> previous_report,
                                  int universe_size, std::vector<int>& busted);

std::string log_file_name(std::string_view base_name);  // base + ".LOG"

// Scans the log file `log_name` (read as the text reader reads it, never
// whole), merges the game's report file when there is one, rewrites the
// report through the safe replacement, then builds the asset listing
// (build_asset_listing). Returns false, writing nothing, when the log or an
// existing report cannot be opened for reading; false when the report or
// listing cannot be written (the old file is then left whole). The flags
// set by the scan stay set in `busted` whatever the outcome.
bool scan_log_file(platform::Dos& dos, std::string_view base_name, std::string_view log_name, int universe_size,
                   std::vector<int>& busted);

}  // namespace orv::reports
