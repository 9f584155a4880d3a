// On Linux a program found in the current folder starts from the descriptor of the
// file that was checked: nothing put at its name after the check can run instead.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/handover.h"
#include "platform/posix/child_process.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

// A script started by its descriptor is read by its interpreter as /dev/fd/N (or as
// /proc/self/fd/N, where the C library starts it by that name: under qemu-user, which
// lacks execveat); one started by its path would be read as ./prog.
TEST(HandOverOnLinux, AProgramFoundHereStartsFromTheFileChecked) {
    TempFolder folder{true};
    ASSERT_EQ(chmod(".", 0755), 0);
    folder.write("prog",
                 "#!/bin/sh\ncase $0 in /dev/fd/*|/proc/self/fd/*) exit 5 ;; esac\nexit 6\n");
    ASSERT_EQ(chmod("prog", 0755), 0);
    const ChildRun run = run_in_child([] { return carry_out(run_ending("prog")); });
    EXPECT_EQ(exit_status(run), 5) << "6: started by its path; " << run.err;
}

}  // namespace
}  // namespace aspects::testing
