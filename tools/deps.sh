#!/usr/bin/env bash
# The build dependencies, as Debian packages in named sets. Checks that every
# package of the sets asked for is installed. As root on Debian or Ubuntu it installs
# what is missing with apt-get; otherwise it stops at once and names what is missing
# with the command that installs it.
# Usage: tools/deps.sh [SET...]   (no set: base)
#   base     the build, the unit tests, the end-to-end tests in tmux (bwbasic for the
#            test that a BASIC reads back what the program saves), the package
#   clang    clang++ with libc++, its sanitizer and libFuzzer runtimes
#   lintian  the package check
#   bench    the benchmark's pseudo-terminal driver, nano to measure beside, and
#            valgrind, whose callgrind counts the instructions of the start
#   windows  the cross build and wine to run it (without recommended packages)
#   cross    the Linux cross builds for armhf, arm64 and i386 (make test-cross): the
#            cross compilers, qemu-user, and the targets' libraries as multiarch
#            packages, whose architectures it adds to dpkg as root
set -euo pipefail

declare -A packages=(
    [base]="cmake g++ make libncurses-dev libgtest-dev tmux locales procps file dpkg-dev strace attr bwbasic"
    [clang]="clang libclang-rt-14-dev libc++-14-dev libc++abi-14-dev"
    [lintian]="lintian"
    [bench]="python3 nano valgrind"
    [windows]="g++-mingw-w64-x86-64-posix wine wine64"
    [cross]="crossbuild-essential-armhf crossbuild-essential-arm64 crossbuild-essential-i386
        qemu-user libncurses-dev:armhf libgtest-dev:armhf libstdc++6:armhf
        libncurses-dev:arm64 libgtest-dev:arm64 libstdc++6:arm64
        libncurses-dev:i386 libgtest-dev:i386"
)
set_names=(base clang lintian bench windows cross)
# Sets whose packages are installed without the packages they recommend.
declare -A lean=([windows]=1 [cross]=1)

say() { echo "deps: $*" >&2; }

[ $# -gt 0 ] || set -- base
for set in "$@"; do
    if [ -z "${packages[$set]+x}" ]; then
        say "unknown set '$set'; the sets are: ${set_names[*]}"
        exit 2
    fi
done

if ! command -v dpkg-query >/dev/null 2>&1; then
    say "no dpkg-query here, so the packages are not checked; on Debian they are:"
    for set in "$@"; do say "  $set: ${packages[$set]}"; done
    exit 0
fi

# A package counts as installed when its copy for this machine's architecture is,
# or, for a package of architecture all, its one copy; NAME:ARCH names the copy for
# ARCH. With the same library also installed for another architecture
# (libncurses-dev:armhf beside the host's), the bare name matches every copy, so each
# line is read with its architecture.
host_arch=$(dpkg --print-architecture 2>/dev/null || echo none)
arch_of() {
    if [[ $1 == *:* ]]; then echo "${1##*:}"; else echo "$host_arch"; fi
}
# The copies are read whole before they are looked at: grep -q would stop at the
# first copy that matches, and dpkg-query, writing the next one, fail on the closed
# pipe.
installed() {
    local copies
    copies=$(dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$1" 2>/dev/null) || true
    grep -qxE "installed ($(arch_of "$1")|all)" <<<"$copies"
}

# What is missing, in two lists: with and without recommended packages.
missing=()
missing_lean=()
for set in "$@"; do
    for package in ${packages[$set]}; do
        installed "$package" && continue
        if [ -n "${lean[$set]:-}" ]; then
            [[ " ${missing_lean[*]} " == *" $package "* ]] || missing_lean+=("$package")
        else
            [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
        fi
    done
done
all_missing=("${missing[@]}" "${missing_lean[@]}")
[ ${#all_missing[@]} -gt 0 ] || exit 0

# The architectures of the missing packages that dpkg does not take yet.
known_archs=" $host_arch $(dpkg --print-foreign-architectures 2>/dev/null | tr '\n' ' ') "
new_archs=()
for package in "${all_missing[@]}"; do
    arch=$(arch_of "$package")
    [[ $known_archs == *" $arch "* || " ${new_archs[*]} " == *" $arch "* ]] || new_archs+=("$arch")
done

# The system's identity; OS_RELEASE names another file in place of /etc/os-release.
debian_like() {
    local file=${OS_RELEASE:-/etc/os-release} id
    [ -r "$file" ] || return 1
    id=" $(. "$file" && echo "${ID:-} ${ID_LIKE:-}") "
    [[ $id == *" debian "* || $id == *" ubuntu "* ]]
}

if [ "$(id -u)" = 0 ] && debian_like && command -v apt-get >/dev/null 2>&1; then
    say "installing: ${all_missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Waits for another apt run to let go of the package database.
    apt=(apt-get -o DPkg::Lock::Timeout=600)
    for arch in "${new_archs[@]}"; do
        dpkg --add-architecture "$arch"
    done
    "${apt[@]}" update
    [ ${#missing[@]} -eq 0 ] || "${apt[@]}" install -y "${missing[@]}"
    [ ${#missing_lean[@]} -eq 0 ] || "${apt[@]}" install -y --no-install-recommends "${missing_lean[@]}"
    exit 0
fi

sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo "
command_line=""
if [ ${#new_archs[@]} -gt 0 ]; then
    for arch in "${new_archs[@]}"; do
        command_line+="${sudo}dpkg --add-architecture $arch && "
    done
    command_line+="${sudo}apt-get update && "
fi
[ ${#missing[@]} -eq 0 ] || command_line+="${sudo}apt-get install -y ${missing[*]}"
if [ ${#missing_lean[@]} -gt 0 ]; then
    [ ${#missing[@]} -eq 0 ] || command_line+=" && "
    command_line+="${sudo}apt-get install -y --no-install-recommends ${missing_lean[*]}"
fi
say "missing build dependencies: ${all_missing[*]}"
say "install them with: $command_line"
exit 1
