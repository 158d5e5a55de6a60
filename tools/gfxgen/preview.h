// A picture for checking the icons by eye: the program's own control panel
// drawn with the icon picture, the alert boxes beside the terminal's lowest
// line, and above them each icon in its place, enlarged.
#pragma once

#include "platform/platform.h"
#include "screen/ega.h"

namespace orv::gfxgen {

// Draws the preview on page 0 of `ega` (and shows it) from the icon
// picture as the file holds it. `plat` is what the panel's drawing needs
// of the machine (a headless one will do).
void draw_preview(platform::Platform& plat, screen::Ega& ega, const screen::ScreenBlock& picture);

}  // namespace orv::gfxgen
