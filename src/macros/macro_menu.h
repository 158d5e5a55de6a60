// The macro menu (F7): lists the macro files bound to Alt-1 to Alt-8, the
// eight one-line macros of the list file with their descriptions, and the
// built-in automations with their Alt keys; the one-line macros and their
// descriptions are edited here and written back to OVMACROS.FIL.
#pragma once

#include "macros/macro_files.h"
#include "screen/ui.h"

namespace orv::macros {

// Reloads the table, draws the menu over the top of the screen and runs
// its keys: a slot letter (B H I J N R V W) edits that slot's macro or
// description (whichever the list shows) and writes the list file, F
// flips the list between descriptions and macro texts, any other key
// leaves. The screen, the cursor and the panel's button 7 are as before
// when it returns.
void macro_menu(screen::Ui& ui, MacroTable& table);

}  // namespace orv::macros
