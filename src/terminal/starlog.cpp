#include "terminal/starlog.h"

namespace orv::terminal {

void write_starlog_line(Starlog& log, std::string_view line) {
  if (!log.on || !log.file) return;
  log.file->write_line(line);
}

}  // namespace orv::terminal
