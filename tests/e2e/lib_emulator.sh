# The end-to-end helpers for a cross build whose programs run under qemu-user's
# emulator (ASPECTS_EMULATOR names it): the same checks, with the program's process
# found as the emulator's, and what the emulator cannot do skipped with the reason.
# Sourced by lib.sh when ASPECTS_EMULATOR is set, after lib_target.sh.

EMULATOR_PATH=$(command -v "$ASPECTS_EMULATOR") || {
    echo "FAIL: the emulator $ASPECTS_EMULATOR is not installed" >&2
    exit 1
}
EMULATOR_PATH=$(realpath "$EMULATOR_PATH")

# The program's binary; without binfmt_misc, ASPECTS below names a script that starts
# it under the emulator.
ASPECTS_BINARY=$ASPECTS

# Under the emulator the process runs the emulator, with the program's path as its
# first argument, whether the kernel started it (binfmt_misc) or the script below.
is_program_process() {
    local program
    [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$EMULATOR_PATH" ] || return 1
    program=$(tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | sed -n 2p)
    [[ $program == /* ]] || program="$(readlink "/proc/$1/cwd" 2>/dev/null)/$program"
    [ "$(realpath -m "$program")" = "$ASPECTS_BINARY" ]
}

# Where the kernel cannot start the target's programs itself (no binfmt_misc entry
# for the emulator), the tests start the program through a script of its name that
# runs it under the emulator, as they start aspects.exe through Wine; TARGET_RUNNER
# goes before another program built for the target that a test starts itself. A
# program built for the target that the program is to hand over to cannot be
# started then: such a test is skipped (skip_without_binfmt).
EMULATOR_BY_KERNEL=1
if [ ${#TARGET_RUNNER[@]} -gt 0 ]; then
    EMULATOR_BY_KERNEL=0
    mkdir "$WORK/under-emulator"
    ASPECTS="$WORK/under-emulator/$(basename "$ASPECTS_BINARY")"
    printf '#!/bin/sh\nexec %q %q "$@"\n' "$EMULATOR_PATH" "$ASPECTS_BINARY" >"$ASPECTS"
    chmod +x "$ASPECTS"
fi

# skip_under_emulator REASON: the rest of the test needs what qemu-user cannot do;
# under the emulator the test ends here, saying why (skipped when nothing failed).
skip_under_emulator() {
    echo "SKIP [$TEST_NAME] under $ASPECTS_EMULATOR: $*"
    [ "$FAILED" = 0 ] || finish
    exit 77
}

# skip_without_binfmt REASON: the rest of the test starts a program built for the
# target from the program itself, which needs the kernel to start the emulator.
skip_without_binfmt() {
    [ "$EMULATOR_BY_KERNEL" = 1 ] && return 0
    skip_under_emulator "no binfmt_misc entry for $ASPECTS_EMULATOR: $*"
}

emulator_cannot() {
    echo "ok [$TEST_NAME]: skipped under $ASPECTS_EMULATOR, which cannot: $*"
}
