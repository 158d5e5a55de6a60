// The icon picture: every icon of the control panel and of the alert boxes,
// drawn at the screen rectangle the program cuts it from once the picture
// has been placed (status/icons.h says where each icon is cut and where it
// goes, geometry.h which alert box shows it how).
#pragma once

#include "screen/ega.h"
#include "screen/geometry.h"
#include "status/icons.h"

namespace orv::gfxgen {

// The part of the screen the placed picture covers (every icon lies inside).
inline constexpr screen::Rect kPictureArea{status::kPictureX, status::kPictureY, 311, 68};

// Draws all icons on the active page, at their screen rectangles, on a
// black screen. Outside the icons the screen is left at colour 0. The CIM
// icon is not one of the program's cut icons: it is the block
// `status::kCimBlock`, put by exclusive-or onto a yellow patch of its button.
void draw_icon_picture(screen::Ega& ega);

}  // namespace orv::gfxgen
