// Printing (Ctrl-P): a text file of the game directory, chosen by name,
// copied line by line to the printer port of the settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/ui.h"

namespace orv::terminal {

inline constexpr std::string_view kPrintQuestion = "Enter name of file to print:";
inline constexpr std::string_view kPrintFileNotFound = "File Not Found!";
inline constexpr std::string_view kPrinterNotReady = "Printer Not Ready";

// The lines a print job of `file_name` sends: the file's lines, then one
// empty line. A line break at the very end of the file ends its last line
// and starts no further one.
std::vector<std::string> print_job_lines(const platform::Dos& dos, std::string_view file_name);

// Ctrl-P. Lists the directory's files over the terminal window and asks
// for names until an empty one: each existing file goes to the printer on
// `printer_port` ("LPT1" or "LPT2"), each line ended by CR LF. A missing
// file, a printer that is not ready and a job the spooler refused each
// give their message, then the question again. The window, button 13 and
// the cursor are put back afterwards.
void print_file(screen::Ui& ui, std::string_view printer_port);

}  // namespace orv::terminal
