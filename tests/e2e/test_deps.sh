#!/usr/bin/env bash
# The build-dependency check, tools/deps.sh, against stand-ins for dpkg, dpkg-query, id
# and apt-get: what it reports, the command it names, and what it installs as root.
# Usage: bash test_deps.sh PATH-TO-ASPECTS (not used: the script is checked alone).
set -euo pipefail

deps="$(cd "$(dirname "$0")/../.." && pwd)/tools/deps.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# dpkg answers as on a machine of architecture amd64 that also takes the
# architectures of $FOREIGN, and writes a call that adds one into apt.log, where
# apt-get writes its arguments, one call a line. dpkg-query knows the copies of
# $INSTALLED: NAME is the copy for amd64, NAME:ARCH the copy for ARCH (all for a
# package of architecture all). Asked for NAME it prints every copy of NAME in the
# format given, one after another as dpkg-query does (so that a format without a
# line end gives installedinstalled for two copies), each a moment after the one
# before, and fails when it cannot write one; for NAME:ARCH, that copy alone.
# id -u prints $USER_ID.
mkdir "$work/bin"
cat >"$work/bin/dpkg" <<EOF
#!/bin/sh
case "\$1" in
--print-architecture) echo amd64 ;;
--print-foreign-architectures) for arch in \$FOREIGN; do echo "\$arch"; done ;;
--add-architecture) echo "dpkg \$*" >>"$work/apt.log" ;;
*) exit 2 ;;
esac
EOF
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/bash
format='${binary:Package}\n'
for arg; do
    case $arg in -f=*) format=${arg#-f=} ;; -*) ;; *) query=$arg ;; esac
done
want_name=${query%%:*} want_arch=""
[[ $query != *:* ]] || want_arch=${query##*:}
found=1
for copy in $INSTALLED; do
    name=${copy%%:*} arch=amd64
    [[ $copy != *:* ]] || arch=${copy##*:}
    [ "$name" = "$want_name" ] || continue
    [ -z "$want_arch" ] || [ "$want_arch" = "$arch" ] || continue
    line=${format//'${db:Status-Status}'/installed}
    line=${line//'${Architecture}'/$arch}
    [ $found = 1 ] || sleep 0.05
    printf '%b' "${line//'${binary:Package}'/$name}" || exit 2
    found=0
done
[ $found = 0 ] || echo "dpkg-query: no packages found matching $query" >&2
exit $found
EOF
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
echo "$USER_ID"
EOF
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
echo "\$*" >>"$work/apt.log"
EOF
chmod +x "$work/bin/"*
printf 'ID=ubuntu\nID_LIKE=debian\n' >"$work/ubuntu"
printf 'ID=fedora\n' >"$work/fedora"

base_set="cmake g++ make libncurses-dev libgtest-dev tmux locales procps file dpkg-dev strace attr bwbasic"
lock="-o DPkg::Lock::Timeout=600"

# check NAME USER_ID OS INSTALLED STATUS STDERR APT_LOG -- SET...: runs the script with
# those sets and compares its status, standard error and apt-get calls.
check() {
    local name=$1 user_id=$2 os=$3 installed=$4 want_status=$5 want_err=$6 want_apt=$7
    shift 8
    rm -f "$work/apt.log"
    local status=0 err apt
    err=$(PATH="$work/bin:$PATH" USER_ID=$user_id INSTALLED=$installed OS_RELEASE="$work/$os" \
        FOREIGN=${FOREIGN:-} \
        bash "$deps" "$@" 2>&1 >/dev/null) || status=$?
    apt=$(cat "$work/apt.log" 2>/dev/null || true)
    if [ "$status" != "$want_status" ] || [ "$err" != "$want_err" ] || [ "$apt" != "$want_apt" ]; then
        echo "FAIL [$name]: status $status (expected $want_status)" >&2
        echo "  stderr:   $err" >&2
        echo "  expected: $want_err" >&2
        echo "  apt-get:  $apt" >&2
        echo "  expected: $want_apt" >&2
        failed=1
    else
        echo "ok [$name]"
    fi
}

check "all there" 1000 ubuntu "$base_set" 0 "" "" --
check "base is the default set" 1000 ubuntu "cmake g++ make libncurses-dev libgtest-dev locales procps file dpkg-dev strace attr bwbasic" 1 \
    "deps: missing build dependencies: tmux
deps: install them with: sudo apt-get install -y tmux" "" --
check "a user is told the command" 1000 ubuntu \
    "g++ make libncurses-dev libgtest-dev locales procps file dpkg-dev strace attr bwbasic libclang-rt-14-dev libc++abi-14-dev" 1 \
    "deps: missing build dependencies: cmake tmux clang libc++-14-dev
deps: install them with: sudo apt-get install -y cmake tmux clang libc++-14-dev" "" \
    -- base clang base
check "lean set in its own command" 1000 ubuntu "$base_set wine wine64" 1 \
    "deps: missing build dependencies: lintian g++-mingw-w64-x86-64-posix
deps: install them with: sudo apt-get install -y lintian && sudo apt-get install -y --no-install-recommends g++-mingw-w64-x86-64-posix" \
    "" -- windows lintian
check "root installs" 0 ubuntu "g++ make libncurses-dev libgtest-dev locales procps file dpkg-dev strace attr bwbasic wine64" 0 \
    "deps: installing: cmake tmux python3 nano valgrind g++-mingw-w64-x86-64-posix wine" \
    "$lock update
$lock install -y cmake tmux python3 nano valgrind
$lock install -y --no-install-recommends g++-mingw-w64-x86-64-posix wine" -- base windows bench
check "root elsewhere is told" 0 fedora "$base_set" 1 \
    "deps: missing build dependencies: lintian
deps: install them with: apt-get install -y lintian" "" -- lintian
check "unknown set" 1000 ubuntu "$base_set" 2 \
    "deps: unknown set 'nosuch'; the sets are: base clang lintian bench windows cross" "" -- base nosuch

# A library installed for this machine and for another architecture, a package of
# architecture all, and one installed for another architecture only.
with_foreign_copies="${base_set/locales/locales:all} libncurses-dev:armhf libgtest-dev:i386"
check "copies for other architectures beside this one's" 1000 ubuntu "$with_foreign_copies" 0 "" "" --
check "a copy for another architecture only" 1000 ubuntu "${with_foreign_copies/libgtest-dev /}" 1 \
    "deps: missing build dependencies: libgtest-dev
deps: install them with: sudo apt-get install -y libgtest-dev" "" --

# The cross set names the targets' copies; the cross compilers are of architecture all.
cross_set="crossbuild-essential-armhf:all crossbuild-essential-arm64:all crossbuild-essential-i386:all
    qemu-user libncurses-dev:armhf libgtest-dev:armhf libstdc++6:armhf libncurses-dev:arm64
    libgtest-dev:arm64 libstdc++6:arm64 libncurses-dev:i386 libgtest-dev:i386"
cross_set=$(echo $cross_set)
FOREIGN="armhf arm64 i386" check "the cross set, all there" 1000 ubuntu "$base_set $cross_set" 0 "" "" -- cross
FOREIGN="armhf" check "a user is told to add the architectures" 1000 ubuntu \
    "$base_set ${cross_set/libgtest-dev:arm64 /} libgtest-dev:armhf" 1 \
    "deps: missing build dependencies: libgtest-dev:arm64
deps: install them with: sudo dpkg --add-architecture arm64 && sudo apt-get update && sudo apt-get install -y --no-install-recommends libgtest-dev:arm64" \
    "" -- cross
FOREIGN="arm64 i386" check "root adds the architectures" 0 ubuntu \
    "$base_set ${cross_set/libncurses-dev:armhf /}" 0 \
    "deps: installing: libncurses-dev:armhf" \
    "dpkg --add-architecture armhf
$lock update
$lock install -y --no-install-recommends libncurses-dev:armhf" -- cross

[ "$failed" = 0 ] || exit 1
echo "PASS: tools/deps.sh"
