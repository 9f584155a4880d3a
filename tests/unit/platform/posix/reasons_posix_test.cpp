// The POSIX reasons (strerror texts) that the shared tests expect.
#include "platform_reasons.h"

namespace aspects::testing {

const std::string_view kMissingFolderReason = "No such file or directory";

}  // namespace aspects::testing
