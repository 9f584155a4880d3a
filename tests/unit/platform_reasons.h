// The reasons the platform's own messages give for failures that the tests of the
// shared code provoke; each platform's test sources define them.
#pragma once

#include <string_view>

namespace aspects::testing {

// Saving into a folder that does not exist.
extern const std::string_view kMissingFolderReason;

}  // namespace aspects::testing
