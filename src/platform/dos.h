// Files of the game's directory, with the name rules the program's data
// files were written for: a name finds an existing file whatever the case
// of its letters ("x.one" opens "X.ONE"), creating a name that exists under
// another case replaces that file, and wildcard searches see normal files
// only (no directories, no hidden dot files).
//
// Also the command interpreter (the user's shell) and the program's data
// directory, where ORVANT.GFX and the catalogues are found when the game
// directory has none.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {

// A file open for reading.
class InFile {
 public:
  explicit InFile(std::FILE* f) : f_(f) {}
  ~InFile();
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;
  // Reads up to n bytes; returns how many were read (0 at the end).
  std::size_t read(void* buffer, std::size_t n);
  std::int64_t size() const;

 private:
  std::FILE* f_;
};

// A file open for writing. Made by `create`, `append` or `replace`.
// A `replace`d file is written beside its target under a scratch name and
// only takes the target's place when `commit` succeeds, so a crash or a full
// disk never leaves a half-written file where a good one was.
class OutFile {
 public:
  OutFile(std::FILE* f, std::string scratch_path, std::string final_path);
  ~OutFile();  // closes; an uncommitted replacement is thrown away
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;
  void write(std::string_view bytes);
  // Writes the text followed by carriage return and line feed.
  void write_line(std::string_view text);
  void flush();
  // Finishes the file. For a replacement: flushes, syncs and renames over
  // the target. Returns false (leaving the old file whole) on any error.
  bool commit();
  bool failed() const { return failed_; }

 private:
  std::FILE* f_;
  std::string scratch_path_;  // empty unless this is a replacement
  std::string final_path_;
  bool failed_ = false;
};

class Dos {
 public:
  // Works in `directory` (the current directory when empty).
  explicit Dos(std::string directory = {}, std::string data_directory = {});

  // The real path of `name` in the game directory: an existing file whose
  // name matches without regard to case, else the name as given.
  std::string resolve(std::string_view name) const;
  // Same, looking in the game directory first, then the data directory.
  std::optional<std::string> find_data_file(std::string_view name) const;

  // True when a normal file matching `pattern` ("*" and "?" allowed) exists.
  bool exists(std::string_view pattern) const;
  // True when anything at all has that name (a file of any kind, a
  // directory, a link), whether or not it can be read.
  bool exists_any(std::string_view name) const;
  std::unique_ptr<InFile> open_read(std::string_view name) const;
  std::unique_ptr<InFile> open_read_path(const std::string& path) const;
  // Creates (or truncates) the file; an existing file of the same name in
  // another case is replaced.
  std::unique_ptr<OutFile> create(std::string_view name) const;
  std::unique_ptr<OutFile> append(std::string_view name) const;
  // Safe replacement, see OutFile. `private_file` makes it readable by its
  // owner only; otherwise the replacement keeps the mode of the regular file
  // it replaces, and a new file (or one that replaces a link, which is never
  // written through) gets the user's umask.
  std::unique_ptr<OutFile> replace(std::string_view name, bool private_file = false) const;
  bool remove(std::string_view name) const;
  bool rename(std::string_view from, std::string_view to) const;
  std::int64_t file_size(std::string_view name) const;  // -1 when missing

  // Wildcard search: a non-empty pattern starts a new search and returns
  // the first name; an empty pattern returns the next one. Names come in
  // directory order; empty when there are no (more) names.
  std::string find_file(std::string_view pattern);

  // The directory shown to the user.
  std::string current_directory() const;
  const std::string& directory() const { return dir_; }

  // Runs one command line through the user's shell; returns its status.
  int run_command(std::string_view command_line) const;
  // Runs the user's shell interactively, in the starting terminal when
  // there is one, else in a terminal window.
  int run_shell() const;

  static bool wildcard_match(std::string_view pattern, std::string_view name);

 private:
  std::string path_of(std::string_view name) const;
  std::vector<std::string> normal_files() const;

  std::string dir_;
  std::string data_dir_;
  std::vector<std::string> search_results_;
  std::size_t search_next_ = 0;
};

}  // namespace orv::platform
