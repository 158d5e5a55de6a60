// Text files, directory listings and dates.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "screen/ui.h"

namespace orv::screen {

// The buffered reader of all text files. Lines end with a carriage return
// and the character after it; a lone line feed also ends a line. A final
// character 26 is dropped. The caller owns `end_flag` (1 once the last line
// has been returned) and `state` (-1 while the file is open, else 0).
// A missing file reads as one empty line with the end flag set. A line of
// any length is returned whole.
class TextReader {
 public:
  explicit TextReader(const platform::Dos& dos) : dos_(dos) {}
  std::string read_text_line(std::string_view file_name, int& end_flag, int& state);

 private:
  const platform::Dos& dos_;
  std::unique_ptr<platform::InFile> file_;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::int64_t unread_ = 0;
};

bool file_exists(const platform::Dos& dos, std::string_view name);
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
