# TARGET_RUNNER: the words put before a program built for the build's target when a
# test starts one itself. None natively, nor in a cross build whose programs the
# kernel starts under the emulator (binfmt_misc); the emulator where the kernel
# cannot start them. Source it as: . lib_target.sh PATH-TO-ASPECTS
TARGET_RUNNER=()
if [ -n "${ASPECTS_EMULATOR:-}" ] && ! "$1" --version >/dev/null 2>&1; then
    TARGET_RUNNER=("$(realpath "$(command -v "$ASPECTS_EMULATOR")")")
fi
