// Changing and adding an aspect: the dialog that asks for value, orb, name and type
// below the main screen and shows whether store_aspect stored the record or refused
// it because its range overlaps another aspect's. The table does the storing.
#pragma once

#include "console/console.h"
#include "data/aspect_table.h"

namespace aspects {

// Asks "WHICH #"; a number that is not a listed slot changes nothing.
void change_aspect(Console& con, AspectTable& table);
// Adds in the slot after the last; with 15 aspects listed it only beeps.
void add_aspect(Console& con, AspectTable& table);
// Clears the saved flag, asks, and stores. True when the aspect was stored; false when
// its range overlapped another's, or the slot is neither listed nor the one to add.
[[nodiscard]] bool enter_aspect(Console& con, AspectTable& table, int slot);

}  // namespace aspects
