// The Windows reasons (the system's message texts, as Wine gives them) that the
// shared tests expect.
#include "platform_reasons.h"

namespace aspects::testing {

const std::string_view kMissingFolderReason = "Path not found.";

}  // namespace aspects::testing
