#include "database/merge.h"

#include <cctype>
#include <memory>
#include <string>

#include "database/database.h"
#include "screen/files.h"
#include "screen/toolkit.h"

namespace orv::database {

namespace {

std::string_view trim_right(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// True when one of the 5-column cells of `warps` starts with `field`.
bool has_field(std::string_view warps, std::string_view field) {
  for (std::size_t at = 0; at < warps.size(); at += 5)
    if (warps.substr(at, 4) == field) return true;
  return false;
}

// Adds the warps `rest` (the sector line from column 6 on) to the record of
// sector `s`. An unexplored record takes the text whole, with the port code
// a merge-written sector file carries in its columns 31-32; an explored one
// gets each field it does not hold yet, compared as whole fields, appended
// in order. A field that is no sector number (blanks, "   0", the port
// code of a merge-written line) ends the list, as it does in a record, so
// that it never lands among the warps.
void merge_warps(Universe& u, int s, std::string_view rest) {
  if (u.unexplored(s) || u.no_data(s)) {
    u.set_record(s, rest);
    return;
  }
  std::string warps(trim_right(u.warp_text(s)));
  for (std::size_t at = 0; at < rest.size(); at += 5) {
    const std::string_view field = rest.substr(at, 4);
    if (screen::parse_int(field) <= 0) break;
    if (!has_field(warps, field)) {
      // A record listed without warps starts its list in the first column;
      // a blank before it would shift every field out of place.
      if (!warps.empty()) warps += ' ';
      warps += field;
    }
  }
  u.set_record(s, warps);
}

bool write_sector_file(DatabaseParts& db, const std::string& name) {
  const Universe& u = db.universe;
  std::unique_ptr<platform::OutFile> out = db.ui.plat.dos().replace(name);
  if (!out) return false;
  for (int s = 1; s <= u.size(); ++s) {
    if (!u.explored(s)) continue;
    std::string line = sector_text(s) + ' ';
    line += trim_right(u.record(s));
    out->write_line(line);
  }
  return out->commit();
}

void merge_warp_file(DatabaseParts& db, std::string_view file_name, std::string_view base_name,
                     const SaveBusted& save_busted) {
  Universe& u = db.universe;
  if (!u.database_loaded) {
    if (save_busted) save_busted(base_name);
    // No progress bar over the caller's window.
    load_database(db, base_name, false);
  }
  if (!u.database_loaded) {
    u.create_unexplored(db.universe_size);
    u.database_loaded = true;
  }
  screen::message_text(db.ui, "Data Now Being Merged - Please wait...", 171, screen::colour(screen::Colour::kWhite));
  db.ui.plat.present();

  screen::TextReader reader(db.ui.plat.dos());
  int end = 0;
  int state = 0;
  for (;;) {
    const std::string line = reader.read_text_line(file_name, end, state);
    // Text after the last line end is an unfinished line: not read.
    if (end != 0) break;
    const int s = screen::parse_int(std::string_view(line).substr(0, 4));
    if (!u.has(s)) continue;
    merge_warps(u, s, std::string_view(line).substr(line.size() < 5 ? line.size() : 5));
  }
  const std::string sct = sector_file_name(base_name);
  if (!write_sector_file(db, sct)) screen::show_message(db.ui, "Unable to write " + sct, true);
  screen::clear_message_line(db.ui);
}

// One of the two files of a port merge, read a line at a time.
struct PortSource {
  PortSource(const platform::Dos& dos, std::string file) : reader(dos), name(std::move(file)) {}

  // Reads the next line. The empty text after a final line end is no line.
  void next() {
    if (end != 0) {
      has_line = false;
      return;
    }
    line = reader.read_text_line(name, end, state);
    has_line = !(end != 0 && line.empty());
  }
  // Goes to the first port line; false when the file has nothing after it
  // (or has no port line at all).
  bool find_first_port_line() {
    do next();
    while (has_line && sector() == 0);
    return has_line && end == 0;
  }
  int sector() const {
    const int s = screen::parse_int(std::string_view(line).substr(0, 4));
    return s > 0 ? s : 0;
  }

  screen::TextReader reader;
  std::string name;
  std::string line;
  bool has_line = false;
  int end = 0;
  int state = 0;
};

void merge_port_file(DatabaseParts& db, std::string_view file_name, std::string_view base_name) {
  platform::Dos& dos = db.ui.plat.dos();
  const std::string prt = port_file_name(base_name);
  bool written = true;
  if (!screen::file_exists(dos, prt)) {
    // The game has no port file yet: it becomes a copy of the other.
    std::unique_ptr<platform::OutFile> out = dos.replace(prt);
    PortSource from(dos, std::string(file_name));
    if (out) {
      for (from.next(); from.has_line; from.next()) out->write_line(from.line);
    }
    written = out && out->commit();
  } else {
    PortSource other(dos, std::string(file_name));
    PortSource game(dos, prt);
    const bool other_ok = other.find_first_port_line();
    const bool game_ok = game.find_first_port_line();
    if (!other_ok || !game_ok) {
      screen::show_message(db.ui, "Corrupted Data Files", true);
      return;
    }
    std::unique_ptr<platform::OutFile> out = dos.replace(prt);
    if (out) {
      while (other.has_line && game.has_line) {
        const int a = other.sector();
        const int b = game.sector();
        if (a < b) {
          out->write_line(other.line);
          other.next();
        } else {
          out->write_line(game.line);
          game.next();
          if (a == b) other.next();  // the game's own line wins
        }
      }
      for (; other.has_line; other.next()) out->write_line(other.line);
      for (; game.has_line; game.next()) out->write_line(game.line);
    }
    written = out && out->commit();
  }
  if (!written) screen::show_message(db.ui, "Unable to write " + prt, true);
  screen::clear_message_line(db.ui);
}

}  // namespace

void merge_file(DatabaseParts& db, std::string_view file_name, std::string_view base_name,
                const SaveBusted& save_busted) {
  screen::clear_message_line(db.ui);
  // The extension is the file name's, whatever folders the path names
  // (with either separator, as the game directory's names take them).
  const std::size_t slash = file_name.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    screen::show_message(db.ui, "Need to specify a .SCT, .PRT, or .WRP file extension", true);
    return;
  }
  std::string kind(name.substr(dot + 1, 3));
  for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!screen::file_exists(db.ui.plat.dos(), file_name)) return;
  if (kind == "WRP" || kind == "SCT") merge_warp_file(db, file_name, base_name, save_busted);
  else if (kind == "PRT") merge_port_file(db, file_name, base_name);
}

}  // namespace orv::database
