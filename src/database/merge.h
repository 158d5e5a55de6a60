// Folding sector, warp and port files from other sources into the game's
// own database files.
#pragma once

#include <functional>
#include <string_view>

#include "database/database.h"

namespace orv::database {

// What writes the busted-port flags into the scan report before a load
// (the scan report's own writer; handed in because the report lives above
// the database).
using SaveBusted = std::function<void(std::string_view base_name)>;

// Merges `file_name` (as the user typed it) into the files of `base_name`,
// chosen by its extension: ".SCT" or ".WRP" add the file's warps to the
// sector table and rewrite the game's sector file from it; ".PRT" merges
// the file's port lines in sector order into the game's port file, keeping
// the game's own line for a sector both files know. Any other extension
// does nothing; a name without one is refused with a message. The game's
// files are replaced safely: a failed write leaves the old file whole.
void merge_file(DatabaseParts& db, std::string_view file_name, std::string_view base_name,
                const SaveBusted& save_busted);

}  // namespace orv::database
