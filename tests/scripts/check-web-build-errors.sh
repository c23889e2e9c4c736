#!/usr/bin/env bash
# The browser build's library step says what it does and why it fails: with an unreachable package
# source, scripts/build-web.sh ends with an error that names the source and apt's reason (not in
# silence), and the library cache goes where $XDG_CACHE_HOME says when it is an absolute path.
# Nothing is fetched: the source is a closed port on this machine.
# Usage: check-web-build-errors.sh SOURCE_DIR
set -uo pipefail
src=$(realpath "$1")
scratch=$(mktemp -d)
relative="twinlink-test-cache-$$"  # a relative XDG_CACHE_HOME, which must not be used
trap 'rm -rf "$scratch" "${src:?}/$relative"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run NAME [VAR=value...]: the build with an unreachable source; its output in $scratch/NAME.out.
run() {
    local name="$1"
    shift
    mkdir -p "$scratch/$name/home"
    (cd "$src" && env -u TWINLINK_WEB_CACHE -u XDG_CACHE_HOME HOME="$scratch/$name/home" \
        TWINLINK_WEB_APT_MIRROR=http://127.0.0.1:9 TWINLINK_WEB_OUT="$scratch/$name/site" "$@" \
        ./scripts/build-web.sh) >"$scratch/$name.out" 2>&1
    echo $? >"$scratch/$name.rc"
}

run unreachable TWINLINK_WEB_CACHE="$scratch/unreachable/cache"
out="$scratch/unreachable.out"
[ "$(cat "$scratch/unreachable.rc")" != 0 ] || fail "the build succeeded without its libraries: $(cat "$out")"
grep -q "== apt-get update" "$out" || fail "no progress shown: $(cat "$out")"
grep -q "apt-get update fetched no source list from http://127.0.0.1:9/debian" "$out" ||
    fail "the failure does not say what failed: $(cat "$out")"
grep -Eq "(Could not|Unable to) connect to 127.0.0.1:9" "$out" || fail "apt's reason is not shown: $(cat "$out")"
[ ! -e "$scratch/unreachable/site" ] || fail "a page was written without libraries"

# Where the cache goes: table of XDG_CACHE_HOME values and the folder that must hold the apt lists.
while read -r name xdg where; do
    if [ "$xdg" = "-" ]; then run "$name"; else run "$name" XDG_CACHE_HOME="$xdg"; fi
    [ -f "$where/twinlink-web/apt/sources.list" ] ||
        fail "$name: the cache is not under $where: $(cd "$scratch/$name" && find . -name sources.list)"
done <<CASES
unset - $scratch/unset/home/.cache
absolute $scratch/absolute/xdg $scratch/absolute/xdg
relative $relative $scratch/relative/home/.cache
CASES
echo "ok"
