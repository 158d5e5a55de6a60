// The icon picture file: a 7-byte load header (byte 253, then segment,
// offset and length as 16-bit little-endian words; only the data is used)
// followed by one screen block of at most 65534 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "screen/ega.h"
#include "screen/geometry.h"

namespace orv::status {

inline constexpr const char* kIconFile = "ORVANT.GFX";
inline constexpr std::size_t kIconHeaderBytes = 7;
inline constexpr std::size_t kIconMaxData = 65534;

// Decodes the file's bytes. Returns false with a reason for a damaged or
// truncated file; `picture` is then unchanged.
bool decode_icon_picture(std::string_view bytes, screen::ScreenBlock& picture, std::string& error);
// Finds the file (game directory first, then the data directory), reads
// and decodes it.
bool load_icon_picture(const platform::Dos& dos, screen::ScreenBlock& picture, std::string& error);

// Where the picture is put (by exclusive-or on the blank screen) before the
// icons are cut out of it.
inline constexpr int kPictureX = 8;
inline constexpr int kPictureY = 10;

// The icons, as indices into the program's icon list: the panel's buttons
// in button order, then the alerts.
enum IconId : std::size_t {
  kIconLibrary,       // F1
  kIconShipControl,   // F2, and the ships alert
  kIconCapture,       // F3
  kIconDataMenu,      // F4
  kIconMap,           // F5
  kIconLevelDiagram,  // F6
  kIconMacroMenu,     // F7
  kIconConfiguration, // F8
  kIconDos,           // F9, drawn on its button
  kIconRunProgram,    // F10
  kIconExit,          // Ctrl-X, drawn on its button
  kIconDisplayMode,   // Ctrl-Z, drawn on its button
  kIconReset,         // Ctrl-Y
  kIconCim,           // Ctrl-C, drawn on its button
  kIconPrinter,       // Ctrl-P
  kIconBlackBox,      // Ctrl-B
  kIconMines,         // alerts
  kIconPlanets,
  kIconPortAlert,
  kIconAliens,
  kIconCount
};

struct IconPlace {
  int x1, y1, x2, y2;             // cut from here (screen corners, inclusive)
  std::optional<std::array<int, 2>> button;  // put here by copy; none: drawn in place or an alert
};

// Where each icon is cut and where it goes, by IconId.
const std::array<IconPlace, kIconCount>& icon_places();

// The block of the placed picture that holds the CIM button's letter; it is
// put by exclusive-or onto the button's yellow patch.
inline constexpr screen::Rect kCimBlock{70, 47, 92, 68};

// The icon each alert box shows.
constexpr IconId alert_icon(screen::Alert alert) {
  switch (alert) {
    case screen::Alert::kShips: return kIconShipControl;
    case screen::Alert::kMines: return kIconMines;
    case screen::Alert::kAliens: return kIconAliens;
    case screen::Alert::kPlanets: return kIconPlanets;
    case screen::Alert::kPortClass: return kIconPortAlert;
    case screen::Alert::kCount: break;
  }
  return kIconCount;
}

}  // namespace orv::status
