/*
 * Paints two pictures inside the library window from the tables in the header: the menu of items
 * and the port class table. Neither reports which key was pressed. The menu returns once drawn,
 * while the table holds until a key comes.
 */
#include "reports/library_screen.h"

#include <string>

#include "screen/ega.h"
#include "screen/toolkit.h"
#include "screen/vector_font.h"

namespace orv::reports {

namespace {

constexpr int kGrey = 7;
constexpr std::string_view kPressAnyKey = "PRESS ANY KEY TO RETURN TO MENU";

// Where the key letters of each column of six stand.
constexpr int key_x(std::size_t index) { return index < 6 ? 18 : index < 12 ? 185 : 398; }

}  // namespace

void draw_library_screen(screen::Ui& ui) {
  screen::Ega& e = ui.ega;
  e.fill_rect(9, 8, 631, 193, kGrey);
  screen::clear_message_line(ui);
  screen::draw_panel(ui, 30, 20, 153, 18, 8, 15, kGrey, 0);
  e.draw_text(screen::kReplace, "Here is where you can look through the files", 238, 22, 8, kGrey, 8);
  e.draw_text(screen::kReplace, "and info you have collected on the game.", 256, 32, 8, kGrey, 8);
  screen::message_text(ui, "The Librarian on duty is waiting to serve you...", 120);
  // An item's place in the array picks its key column: 0 to 5 at x 18, 6 to 11 at 185, the rest at
  // 398, each 20 left of the text. Reordering the array can therefore part key letters from their
  // texts.
  for (std::size_t i = 0; i < kLibraryItems.size(); ++i) {
    const LibraryItem& item = kLibraryItems[i];
    e.draw_text(screen::kReplace, item.text, item.x, item.y, 0, kGrey, 7);
    e.draw_text(screen::kReplace, std::string(1, item.key) + ">", key_x(i), item.y, 4, kGrey, 7);
  }
  // Drawn twice a pixel apart: strokes two pixels wide.
  screen::draw_vector_text(ui, 49, 32, "SHIP'S LIBRARY", 9);
  screen::draw_vector_text(ui, 50, 32, "SHIP'S LIBRARY", 9);
}

// Fills no background of its own, and does not bring the menu back after the key.
void show_port_class_table(screen::Ui& ui) {
  screen::Ega& e = ui.ega;
  e.draw_text(screen::kReplace, "Fuel Ore   Organics   Equipment", 206, 28, 4, kGrey, 7);
  e.draw_text(screen::kReplace, std::string(40, static_cast<char>(205)), 170, 38, 8, kGrey, 7);
  for (const PortClassRow& row : kPortClassRows) {
    e.draw_text(screen::kReplace, "Class " + std::to_string(row.port_class), 120, row.label_y, 8,
                kGrey, 7);
    // The pattern's words start 11 characters apart, as the headings do, so its blanks must be
    // kept.
    e.draw_text(screen::kReplace, row.pattern, 220, row.pattern_y, 0, kGrey, 7);
  }
  screen::clear_message_line(ui);
  e.draw_text(screen::kReplace, kPressAnyKey, 162, screen::kMessageTextY, 15, screen::kMessageColour, 10);
  ui.plat.trace("message", kPressAnyKey);
  ui.wait_key();
}

}  // namespace orv::reports
