#!/usr/bin/env bash
# Lets the kernel run ARM programs under qemu-user, as if they were native, so that
# the cross builds' end-to-end tests start them (and the programs they hand over to)
# unchanged. Registers a binfmt_misc entry for each emulator named that has none, with
# the flags OF: O hands the emulator the open program, so that one started by its
# descriptor (fexecve) runs; F opens the emulator now, so that it works in any mount
# namespace. Needs root; prints why and exits 1 without it or without binfmt_misc.
# Usage: tools/binfmt_qemu.sh EMULATOR...   (qemu-arm, qemu-aarch64)
# BINFMT_MISC names another folder in place of /proc/sys/fs/binfmt_misc (for a test).
set -euo pipefail

say() { echo "binfmt: $*" >&2; }
folder=${BINFMT_MISC:-/proc/sys/fs/binfmt_misc}

# The ELF header's magic and mask for each emulator's machine, as qemu's own binfmt
# configuration gives them: 32-bit little-endian ARM (machine 0x28) and 64-bit
# little-endian ARM (0xb7), of executable or shared-object type.
declare -A magic=(
    [qemu-arm]='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x28\x00'
    [qemu-aarch64]='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
)
mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

[ $# -gt 0 ] || { say "usage: $0 EMULATOR..."; exit 2; }
for emulator in "$@"; do
    [ -n "${magic[$emulator]+x}" ] || { say "no magic known for $emulator"; exit 2; }
done

if [ ! -e "$folder/register" ]; then
    if [ "$(id -u)" = 0 ] && [ -z "${BINFMT_MISC:-}" ]; then
        mount -t binfmt_misc binfmt_misc "$folder" 2>/dev/null || true
    fi
    [ -e "$folder/register" ] || { say "binfmt_misc is not mounted at $folder"; exit 1; }
fi

status=0
for emulator in "$@"; do
    entry="$folder/$emulator"
    if [ -e "$entry" ]; then
        flags=$(sed -n 's/^flags: //p' "$entry")
        [[ $flags == *O* ]] || say "$entry lacks the flag O: a program started by its descriptor will not run"
        continue
    fi
    if [ "$(id -u)" != 0 ]; then
        say "no entry $entry, and only root may register one"
        status=1
        continue
    fi
    path=$(command -v "$emulator") || { say "$emulator is not installed"; status=1; continue; }
    # Each write to register is one entry (appended, so that a stand-in file keeps all).
    printf ':%s:M::%s:%s:%s:OF' "$emulator" "${magic[$emulator]}" "$mask" "$path" >>"$folder/register"
    say "registered $emulator ($path) with the flags OF"
done
exit $status
