// Small sector tables for the navigation tests: every record unexplored,
// then the listed sectors explored with their warps in the order given.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "database/universe.h"

namespace orv::test {

struct SectorSpec {
  int sector;
  std::vector<int> warps;
  std::string_view port = "  ";  // "P3" etc.
};

// A warp text in the record's layout: 4-character fields one blank apart.
inline std::string warp_text(const std::vector<int>& warps) {
  std::string t;
  for (std::size_t i = 0; i < warps.size(); ++i) {
    if (i) t += ' ';
    t += database::sector_text(warps[i]);
  }
  return t;
}

inline database::Universe make_universe(int size, std::initializer_list<SectorSpec> sectors) {
  database::Universe u;
  u.create_unexplored(size);
  u.database_loaded = true;
  for (const SectorSpec& s : sectors) {
    u.set_warp_text(s.sector, warp_text(s.warps));
    u.set_port_code(s.sector, s.port);
  }
  return u;
}

// A chain of sectors in the given order, each warping on to the next
// (first field) and back to the one before.
inline void add_chain(database::Universe& u, const std::vector<int>& chain) {
  for (std::size_t i = 0; i < chain.size(); ++i) {
    std::vector<int> w;
    if (i + 1 < chain.size()) w.push_back(chain[i + 1]);
    if (i > 0) w.push_back(chain[i - 1]);
    u.set_warp_text(chain[i], warp_text(w));
  }
}

}  // namespace orv::test
