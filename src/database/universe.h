// The universe as the program knows it: one 32-character record per sector
// (columns 1-30 the warps, up to six 4-character fields one blank apart;
// columns 31-32 the port code, "P" and the class digit, or blanks), held in
// one block and indexed directly by sector number.
//
// A record is in one of three states: no data (first character the zero
// byte; a table made afresh for the level scanner), unexplored (columns 1-4
// "   0": the sector file did not list it; a port code may be present) or
// explored (columns 1-4 hold the first warp).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "screen/ega.h"

namespace orv::database {

inline constexpr int kRecordLength = 32;
inline constexpr int kWarpTextLength = 30;
inline constexpr int kMaxWarps = 6;
inline constexpr int kMaxClass0 = 3;
// The record of a sector that the sector file did not list.
inline constexpr std::string_view kUnexploredRecord = "   0                            ";
static_assert(kUnexploredRecord.size() == kRecordLength);

class Universe {
 public:
  bool database_loaded = false;
  int explored_percent = 0;         // shown in the control panel
  std::array<int, kMaxClass0> class0_sectors{};  // 0 = none
  // The StarDock's sector as its 4-character text (macro variable 16), as
  // the scan report names it; empty while unknown.
  std::string stardock_sector;

  // --- the table --------------------------------------------------------
  // Number of sectors in the table (0 when there is none).
  int size() const { return size_; }
  bool has(int sector) const { return sector >= 1 && sector <= size_; }
  // A table for sectors 1 to `sectors`, every record in the no-data state.
  void create_no_data(int sectors) { create(sectors, std::string(kRecordLength, '\0')); }
  // A table for sectors 1 to `sectors`, every record unexplored, no port.
  void create_unexplored(int sectors) { create(sectors, std::string(kUnexploredRecord)); }
  // No table: no sector can be looked up.
  void clear_table() {
    records_.clear();
    size_ = 0;
  }

  // The 32 characters of a sector's record; empty outside the table.
  std::string_view record(int sector) const {
    if (!has(sector)) return {};
    return std::string_view(records_).substr(offset(sector), kRecordLength);
  }
  std::string_view warp_text(int sector) const { return record(sector).substr(0, kWarpTextLength); }
  std::string_view port_code(int sector) const {
    const std::string_view r = record(sector);
    return r.empty() ? r : r.substr(kWarpTextLength, 2);
  }
  // Warp field k (1 to 6) as its 4 characters; empty outside.
  std::string_view warp_field(int sector, int k) const {
    if (k < 1 || k > kMaxWarps) return {};
    const std::string_view r = record(sector);
    return r.empty() ? r : r.substr(static_cast<std::size_t>(5 * k - 5), 4);
  }
  // The sector number of warp field k; 0 for a blank field (the end of the
  // list) and outside the table.
  int warp(int sector, int k) const {
    const std::string_view f = warp_field(sector, k);
    return f.empty() ? 0 : screen::parse_int(f);
  }
  bool no_data(int sector) const {
    const std::string_view r = record(sector);
    return !r.empty() && r[0] == '\0';
  }
  bool unexplored(int sector) const {
    const std::string_view r = record(sector);
    return !r.empty() && r.substr(0, 4) == "   0";
  }
  bool explored(int sector) const { return has(sector) && !no_data(sector) && !unexplored(sector); }

  // Replaces the whole record by `text`, padded with blanks or cut to 32.
  void set_record(int sector, std::string_view text) { put(sector, 0, kRecordLength, text); }
  // Replaces columns 1-30, padded or cut; the port code is kept.
  void set_warp_text(int sector, std::string_view text) { put(sector, 0, kWarpTextLength, text); }
  // Replaces columns 31-32 ("P" and a digit, or two blanks).
  void set_port_code(int sector, std::string_view code) { put(sector, kWarpTextLength, 2, code); }

  // All records, sector 1 first, 32 characters each.
  const std::string& block() const { return records_; }

 private:
  static std::size_t offset(int sector) {
    return static_cast<std::size_t>(sector - 1) * kRecordLength;
  }
  void create(int sectors, const std::string& fill) {
    size_ = sectors > 0 ? sectors : 0;
    records_.clear();
    records_.reserve(static_cast<std::size_t>(size_) * kRecordLength);
    for (int s = 0; s < size_; ++s) records_ += fill;
  }
  void put(int sector, std::size_t from, std::size_t width, std::string_view text) {
    if (!has(sector)) return;
    char* dst = records_.data() + offset(sector) + from;
    const std::size_t n = text.size() < width ? text.size() : width;
    text.copy(dst, n);
    for (std::size_t i = n; i < width; ++i) dst[i] = ' ';
  }

  std::string records_;
  int size_ = 0;
};

}  // namespace orv::database
