// The level scanner (F6): discovers warps by asking the game's course
// plotter for paths in up to three levels, keeps the plotted paths in the
// path-scan file (".LD") and a level scratch file (".TST"), and at the end
// turns every pair of neighbouring sectors on a path into a warp in the
// warp file (".WRP"), which Merge Database folds into the sector file.
#pragma once

#include <string>
#include <string_view>

#include "database/capture.h"

namespace orv::database {

std::string path_scan_file_name(std::string_view base_name);  // base + ".LD"
std::string level_scratch_file_name(std::string_view base_name);  // base + ".TST"
std::string warp_file_name(std::string_view base_name);  // base + ".WRP"

// "Finished" once the warp file exists; else the last "Level" line of the
// path-scan file ("Level 1" or "Level 2"); else "Not Done".
std::string scanner_status(const platform::Dos& dos, std::string_view base_name);

// The LEVEL-DIAGRAM window: draws it, waits for a key and gives the key
// (upper case) and the scanner status.
struct LevelChoice {
  std::string key;
  std::string status;
};
LevelChoice level_diagram(CaptureParts& cp, std::string_view base_name);

// The far sector that level 2 plots from: out of the longest line of the
// path-scan file from its first path line on. Empty when the file holds no
// path line.
std::string far_sector(const platform::Dos& dos, std::string_view path_file);

// Reads the plotted paths of `path_file` into the sector table: every pair
// of neighbouring sectors is a warp. Mode 1 makes the table anew (every
// record without data) and returns whether a database had been loaded;
// mode 2 adds to it, writes the warp file and then drops the table.
bool analyze_paths(DatabaseParts& db, std::string_view path_file, std::string_view base_name, int mode);

// F6.
void scan_levels(CaptureParts& cp, std::string_view base_name);

}  // namespace orv::database
