// Erasing every aspect after a yes/no question.
#pragma once

#include "console/console.h"
#include "data/aspect_table.h"

namespace aspects {

void erase_all(Console& con, AspectTable& table);

}  // namespace aspects
