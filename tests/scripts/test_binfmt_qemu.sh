#!/usr/bin/env bash
# tools/binfmt_qemu.sh against a stand-in for the binfmt_misc folder and for id: as
# root it registers each emulator that has no entry, with the ELF magic and mask of
# its machine and the flags OF, and leaves an entry that is there; a user is told
# that only root may register one.
# Usage: bash test_binfmt_qemu.sh TOOLS-DIR
set -euo pipefail

script="$1/binfmt_qemu.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
mkdir "$work/bin"
printf '#!/bin/sh\necho "$USER_ID"\n' >"$work/bin/id"
printf '#!/bin/sh\n' >"$work/bin/qemu-arm"
printf '#!/bin/sh\n' >"$work/bin/qemu-aarch64"
chmod +x "$work/bin/"*

# check NAME USER_ID STATUS REGISTERED STDERR -- EMULATOR...: runs the script on a
# fresh folder holding an entry qemu-arm when EXISTING=1, and compares its status,
# what it wrote to the folder's register and its standard error.
check() {
    local name=$1 user_id=$2 want_status=$3 want_register=$4 want_err=$5
    shift 6
    rm -rf "$work/binfmt"
    mkdir "$work/binfmt"
    : >"$work/binfmt/register"
    [ "${EXISTING:-0}" = 0 ] || printf 'enabled\nflags: OF\n' >"$work/binfmt/qemu-arm"
    local status=0 err register
    err=$(PATH="$work/bin:$PATH" USER_ID=$user_id BINFMT_MISC="$work/binfmt" \
        bash "$script" "$@" 2>&1) || status=$?
    register=$(cat "$work/binfmt/register")
    if [ "$status" = "$want_status" ] && [ "$register" = "$want_register" ] && [ "$err" = "$want_err" ]; then
        echo "ok [$name]"
    else
        echo "FAIL [$name]: status $status (expected $want_status)" >&2
        echo "  register: $register" >&2
        echo "  expected: $want_register" >&2
        echo "  stderr:   $err" >&2
        echo "  expected: $want_err" >&2
        failed=1
    fi
}

mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
arm=":qemu-arm:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x28\\x00:$mask:$work/bin/qemu-arm:OF"
aarch64=":qemu-aarch64:M::\\x7fELF\\x02\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\xb7\\x00:$mask:$work/bin/qemu-aarch64:OF"

check "root registers each" 0 0 "$arm$aarch64" \
    "binfmt: registered qemu-arm ($work/bin/qemu-arm) with the flags OF
binfmt: registered qemu-aarch64 ($work/bin/qemu-aarch64) with the flags OF" -- qemu-arm qemu-aarch64
EXISTING=1 check "an entry there is left" 0 0 "$aarch64" \
    "binfmt: registered qemu-aarch64 ($work/bin/qemu-aarch64) with the flags OF" -- qemu-arm qemu-aarch64
check "a user may not register" 1000 1 "" \
    "binfmt: no entry $work/binfmt/qemu-arm, and only root may register one" -- qemu-arm
check "an emulator without magic" 0 2 "" "binfmt: no magic known for qemu-mips" -- qemu-mips

[ $failed = 0 ] || exit 1
echo "PASS: tools/binfmt_qemu.sh"
