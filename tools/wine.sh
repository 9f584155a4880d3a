#!/usr/bin/env bash
# The Wine prefix and server that the Windows tests run in.
#   wine.sh PREFIX init   makes the prefix once (about 8 s, 700 MB); a no-op after that;
#                         refuses a folder that holds files it did not make
#   wine.sh PREFIX start  starts a persistent wineserver and warms it up
#   wine.sh PREFIX stop   ends the wineserver and every Wine process of the prefix
# Started so, Wine's helper processes never hold a test's output pipe open, and each
# program start takes a fraction of a second instead of seconds.
set -euo pipefail

prefix=$1
action=$2
export WINEPREFIX=$prefix WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine_dir=/usr/lib/wine

case $action in
    init)
        if [ ! -f "$prefix/.aspects-ready" ]; then
            # Nothing is ever removed. A folder that this script began and did not
            # finish is finished; any other folder that holds files (a Wine prefix
            # of the user's own, say) is refused.
            if [ -e "$prefix" ] && [ ! -d "$prefix" ]; then
                echo "wine.sh: $prefix is not a folder; not making a Wine prefix there" >&2
                exit 1
            fi
            if [ -d "$prefix" ] && [ ! -f "$prefix/.aspects-making" ] &&
                [ -n "$(ls -A "$prefix")" ]; then
                echo "wine.sh: $prefix holds files and was not made by this script; not touching it" >&2
                exit 1
            fi
            mkdir -p "$prefix"
            touch "$prefix/.aspects-making"
            "$wine_dir/wine64" wineboot -i >/dev/null 2>&1 </dev/null
            "$wine_dir/wineserver" -w
            touch "$prefix/.aspects-ready"
            rm -f "$prefix/.aspects-making"
        fi
        ;;
    start)
        # A server of this prefix that runs already (a run before this one, ended
        # early) is as good as a new one.
        "$wine_dir/wineserver" -p >/dev/null 2>&1 </dev/null || true
        # The first program start brings up Wine's services; until they run, a program
        # whose output is a pipe can keep that pipe open for ever.
        "$wine_dir/wine64" cmd /c exit >/dev/null 2>&1 </dev/null
        ;;
    stop)
        "$wine_dir/wineserver" -k >/dev/null 2>&1 || true
        "$wine_dir/wineserver" -w >/dev/null 2>&1 || true
        ;;
    *)
        echo "usage: wine.sh PREFIX init|start|stop" >&2
        exit 2
        ;;
esac
