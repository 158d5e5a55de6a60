// Text files, directory listings and dates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "screen/ui.h"

namespace orv::screen {

// The buffered reader of all text files. It reads ahead 4096 bytes at a
// time and cuts lines out of that buffer. A line ends with a carriage
// return, a carriage return and line feed, or a lone line feed. A final
// character 26 is dropped. The caller owns `end_flag` (1 once the last line
// has been returned) and `state` (-1 while the file is open, else 0); a
// state other than -1 opens `file_name` afresh. A file that ends with a
// line break gives an empty last line, an empty or missing file one empty
// line with the end flag set. A line longer than kMaxLineLength comes back
// cut to that length (the rest of it is skipped).
class TextReader {
 public:
  static constexpr std::size_t kBlockSize = 4096;
  // The longest line any file of ours holds is a few hundred characters (a
  // received line is kept to 4096); this leaves a wide margin.
  static constexpr std::size_t kMaxLineLength = 16384;

  // `block_size` is the read-ahead; only tests pick another one.
  explicit TextReader(const platform::Dos& dos, std::size_t block_size = kBlockSize)
      : dos_(dos), block_size_(block_size == 0 ? 1 : block_size) {}
  std::string read_text_line(std::string_view file_name, int& end_flag, int& state);
  // The same, into `line` (its old text replaced, its storage reused), so
  // that a reader of a long file makes no string per line.
  void read_text_line(std::string_view file_name, std::string& line, int& end_flag, int& state);

 private:
  void open(std::string_view file_name);
  void refill();
  void close();

  const platform::Dos& dos_;
  std::size_t block_size_;
  std::unique_ptr<platform::InFile> file_;
  bool open_ = false;        // a file is being read
  std::string buffer_;
  std::size_t pos_ = 0;      // start of the next line in buffer_
  std::size_t scan_ = 0;     // bytes from here on not yet searched for a line end
  std::int64_t unread_ = 0;  // bytes of the file not yet in the buffer
  bool overlong_ = false;    // the current line passed kMaxLineLength
  std::string held_;         // its first kMaxLineLength characters
};

bool file_exists(const platform::Dos& dos, std::string_view name);
// Writes `lines` (each ended by CR LF) as the whole file `name` through the
// safe replacement: the old file stays until the new one is complete.
// False when it could not be written.
bool write_lines(const platform::Dos& dos, std::string_view name, const std::vector<std::string>& lines,
                 bool private_file = false);
std::string find_file(platform::Dos& dos, std::string_view pattern);
std::string current_directory(const platform::Dos& dos);

// Sorts entries first..last of the name list by their upper-case text.
void sort_names(NameList& names, int first, int last);
// Lists the files of the current directory in columns (rows 3-21).
void list_files(Ui& ui);
bool printer_ready(platform::Platform& plat);

// Day numbers of MM-DD-YYYY dates, in single precision.
long date_to_day_number(std::string_view date);
std::string day_number_to_date(long n);
std::string date_minus_days(std::string_view date, long days);

}  // namespace orv::screen
