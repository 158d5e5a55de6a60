// A headless program in a scratch directory with the game's files copied in
// from the report fixtures, and the parts the reports are handed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "database/database.h"
#include "reports/report_parts.h"
#include "reports/report_text.h"

namespace orv::test {

// A sector of a small test table: its number, its port class digit (or ' '
// for none) and its warps; sectors not given stay unexplored.
struct Sector {
  int number;
  char port;
  std::vector<int> warps;
};
inline database::Universe table(int size, const std::vector<Sector>& sectors) {
  database::Universe u;
  u.create_unexplored(size);
  for (const Sector& s : sectors) {
    std::string warps;
    for (int w : s.warps) warps += (warps.empty() ? "" : " ") + database::sector_text(w);
    u.set_warp_text(s.number, warps);
    if (s.port != ' ') u.set_port_code(s.number, std::string("P") + s.port);
  }
  return u;
}

struct ReportRig {
  explicit ReportRig(int universe_size = 1000) {
    st().game_name = "GAME";
    st().settings.universe_size = universe_size;
  }
  State& st() { return *rig.st; }
  // Copies fixture `name` into the game directory as `as`.
  void copy(const std::string& name, const std::string& as) const {
    std::filesystem::copy_file(fixture_path("reports/" + name), rig.dir.path() + "/" + as);
  }
  void load() { database::load_database(st().database_parts, "GAME", false); }
  reports::ReportParts& parts() { return parts_; }

  Rig rig;
  reports::ReportParts parts_{st().ui, st().database_parts, st().game_name};
};

// A file's bytes with its first 10 characters (the date written) replaced.
inline std::string with_date(std::string bytes, std::string_view date) {
  if (bytes.size() >= 10) bytes.replace(0, 10, date);
  return bytes;
}

}  // namespace orv::test
