// Erasing every aspect after a yes/no question: on Y every slot is blanked, the map
// freed and nothing listed; the pass-through lines and the saved flag stay as they were.
#pragma once

#include "console/console.h"
#include "data/aspect_table.h"

namespace aspects {

void erase_all(Console& con, AspectTable& table);

}  // namespace aspects
