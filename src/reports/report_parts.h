// What the reports of the data menu work on: the screen and files, the
// universe database (its load, for the reports that rebuild the table) and
// the game's base file name. Built once by the program state; every report
// takes it whole.
#pragma once

#include <string>

#include "database/database.h"
#include "screen/ui.h"

namespace orv::reports {

struct ReportParts {
  screen::Ui& ui;
  database::DatabaseParts& db;    // the sector table, busted flags, universe size
  const std::string& base_name;   // the game's name, the stem of its files
};

}  // namespace orv::reports
