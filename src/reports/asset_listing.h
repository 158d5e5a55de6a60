// The sector asset listing (the game's .AST file): one line per sector of
// what the player has there, built from the scan report: the special port's
// class, the number of the player's planets, a ship of the fleet, and the
// deployed fighters, Armid mines and Limpet mines. Nothing reads it back.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {
class Dos;
}

namespace orv::reports {

inline constexpr std::string_view kAssetHeading = "Sec  Port #Plnts  Ship    Fghtrs  AMine  LMine";
inline constexpr std::size_t kAssetRowLength = 46;

// The asset table, filled from the report's lines in order.
class AssetTable {
 public:
  // Sectors outside 1 to `universe_size` are passed over.
  explicit AssetTable(int universe_size) : universe_size_(universe_size) {}

  void read_report_line(std::string_view line);
  // The listing: heading, down-arrow rule, the touched rows by sector, the
  // up-arrow rule, heading.
  std::vector<std::string> listing_lines() const;

 private:
  enum class Section { none, ports_skip, ports, armid_skip, armid, limpet, fighters_skip, fighters, fleet_skip, fleet, planets };

  // One touched row; every field its width, blanks until set.
  struct Row {
    std::string sector_text = "    ";  // as the line that last touched the row had it
    char port_class = ' ';
    int planets = 0;  // blank while 0
    std::string ship = std::string(8, ' ');
    std::string fighters = std::string(5, ' ');
    std::string armid = std::string(3, ' ');
    std::string limpet = std::string(3, ' ');
  };

  // The row of `sector` when it is in the universe (then taking
  // `sector_text`), else null.
  Row* touch(long long sector, std::string_view sector_text);
  void mine_line(std::string_view line, bool limpet);

  int universe_size_;
  Section section_ = Section::none;
  std::map<int, Row> rows_;
};

// The listing from the report's lines.
std::vector<std::string> asset_listing(std::span<const std::string> report_lines, int universe_size);

std::string asset_file_name(std::string_view base_name);  // base + ".AST"

// Reads the game's report and writes its listing through the safe
// replacement. Without a report nothing is done (true); false when the
// report cannot be read or the listing not written (an old one stays whole).
bool build_asset_listing(platform::Dos& dos, std::string_view base_name, int universe_size);

}  // namespace orv::reports
