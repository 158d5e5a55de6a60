// The universe as the program knows it: one 32-character record per sector
// (columns 1-30 the warps, up to six 4-character fields one blank apart;
// columns 31-32 the port code, "P" and the class digit, or blanks).
#pragma once

#include <string>
#include <vector>

namespace orv::database {

struct Universe {
  // Index 1 to the universe size; index 0 unused.
  std::vector<std::string> sectors;
  bool loaded = false;          // `database_loaded`
  int explored_percent = 0;
  std::vector<int> class0_sectors;
  int stardock_sector = 0;
};

}  // namespace orv::database
