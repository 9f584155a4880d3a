// Changing and adding an aspect: the dialog that asks for value, orb, name and type
// below the main screen, moves the slot's range in the orb map and stores the record,
// or refuses it when the range overlaps another aspect's. The range claimed is that of
// the angles as typed, so the map holds what each aspect was given.
#pragma once

#include "console/console.h"
#include "data/aspect_table.h"

namespace aspects {

// Asks "WHICH #"; a number that is not a listed slot changes nothing.
void change_aspect(Console& con, AspectTable& table);
// Adds in the slot after the last; with 15 aspects listed it only beeps.
void add_aspect(Console& con, AspectTable& table);
// True when the aspect was stored, false when its range overlapped another's.
bool enter_aspect(Console& con, AspectTable& table, int slot);

}  // namespace aspects
