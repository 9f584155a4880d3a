// Every message that names DATA1.SEQ or its folder shows the path as shown_name does:
// the load's and the save's messages, and each line of the check's report, which a
// newline in the name would otherwise split.
#include <gtest/gtest.h>

#include <string>

#include "check/file_check.h"
#include "data/dos_names.h"

namespace aspects::testing {
namespace {

constexpr const char* kPath = "/tmp/a\nb/\033[2J/DATA1.SEQ";
constexpr const char* kShown = "'/tmp/a'$'\\n''b/'$'\\033''[2J/DATA1.SEQ'";

TEST(ShownNamesInMessages, TheFileLabelQuotesAndEscapesThePath) {
    EXPECT_EQ(data_file_label("/tmp/x", kPath), kShown);
    EXPECT_EQ(data_file_label("B", kPath), std::string("B:DATA1.SEQ (") + kShown + ")");
}

TEST(ShownNamesInMessages, EachLineOfTheCheckStartsWithTheShownPath) {
    FileCheck check;
    check.findings.push_back({3, "something"});
    check.loaded = true;
    check.aspects = 2;
    const std::string report = format_check(kPath, check);
    EXPECT_EQ(report,
              std::string(kShown) + ":3: something\n" + kShown + ": 1 problem found (2 aspects)\n");
}

}  // namespace
}  // namespace aspects::testing
