#!/usr/bin/env bash
# The build-dependency check, tools/deps.sh, against stand-ins for dpkg-query, id and
# apt-get: what it reports, the command it names, and what it installs as root.
# Usage: bash test_deps.sh PATH-TO-ASPECTS (not used: the script is checked alone).
set -euo pipefail

deps="$(cd "$(dirname "$0")/../.." && pwd)/tools/deps.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# dpkg-query answers "installed" for the packages in $INSTALLED; id -u prints $USER_ID;
# apt-get writes its arguments, one call a line, into apt.log.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for last; do :; done
case " $INSTALLED " in *" $last "*) printf installed ;; *) printf not-installed ;; esac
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

base_set="cmake g++ make libncurses-dev libgtest-dev tmux locales procps file dpkg-dev strace attr"
lock="-o DPkg::Lock::Timeout=600"

# check NAME USER_ID OS INSTALLED STATUS STDERR APT_LOG -- SET...: runs the script with
# those sets and compares its status, standard error and apt-get calls.
check() {
    local name=$1 user_id=$2 os=$3 installed=$4 want_status=$5 want_err=$6 want_apt=$7
    shift 8
    rm -f "$work/apt.log"
    local status=0 err apt
    err=$(PATH="$work/bin:$PATH" USER_ID=$user_id INSTALLED=$installed OS_RELEASE="$work/$os" \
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
check "base is the default set" 1000 ubuntu "cmake g++ make libncurses-dev libgtest-dev locales procps file dpkg-dev strace attr" 1 \
    "deps: missing build dependencies: tmux
deps: install them with: sudo apt-get install -y tmux" "" --
check "a user is told the command" 1000 ubuntu \
    "g++ make libncurses-dev libgtest-dev locales procps file dpkg-dev strace attr libclang-rt-14-dev libc++abi-14-dev" 1 \
    "deps: missing build dependencies: cmake tmux clang libc++-14-dev
deps: install them with: sudo apt-get install -y cmake tmux clang libc++-14-dev" "" \
    -- base clang base
check "lean set in its own command" 1000 ubuntu "$base_set wine wine64" 1 \
    "deps: missing build dependencies: lintian g++-mingw-w64-x86-64-posix
deps: install them with: sudo apt-get install -y lintian && sudo apt-get install -y --no-install-recommends g++-mingw-w64-x86-64-posix" \
    "" -- windows lintian
check "root installs" 0 ubuntu "g++ make libncurses-dev libgtest-dev locales procps file dpkg-dev strace attr wine64" 0 \
    "deps: installing: cmake tmux python3 nano valgrind g++-mingw-w64-x86-64-posix wine" \
    "$lock update
$lock install -y cmake tmux python3 nano valgrind
$lock install -y --no-install-recommends g++-mingw-w64-x86-64-posix wine" -- base windows bench
check "root elsewhere is told" 0 fedora "$base_set" 1 \
    "deps: missing build dependencies: lintian
deps: install them with: apt-get install -y lintian" "" -- lintian
check "unknown set" 1000 ubuntu "$base_set" 2 \
    "deps: unknown set 'nosuch'; the sets are: base clang lintian bench windows" "" -- base nosuch

[ "$failed" = 0 ] || exit 1
echo "PASS: tools/deps.sh"
