// A picture for checking the icons by eye: each icon as the program shows
// it, enlarged, above a mock-up of the control panel with every icon in its
// place and the alert boxes.
#pragma once

#include "screen/ega.h"

namespace orv::gfxgen {

// Draws the preview on page 0 of `ega` (using page 1 for scratch) from the
// icon picture as the file holds it.
void draw_preview(screen::Ega& ega, const screen::ScreenBlock& picture);

}  // namespace orv::gfxgen
