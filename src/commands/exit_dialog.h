// Leaving: the question about unsaved changes, then the exit menu that ends the
// program, hands over to another program, or goes back to the main screen.
#pragma once

#include <optional>

#include "console/console.h"
#include "console/ending.h"
#include "data/aspect_table.h"
#include "data/data_file.h"

namespace aspects {

// Nothing means back to the main screen.
[[nodiscard]] std::optional<Ending> exit_dialog(Console& con, AspectTable& table, DataFile& file);

}  // namespace aspects
