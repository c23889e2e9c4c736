#!/usr/bin/env bash
# Builds the .deb of a configured build tree and runs lintian on it: an error fails the test; the
# warnings and notes are printed for review.
# Usage: lint-deb.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(ls "$scratch"/pkg/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack wrote no .deb"

set +e
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1
rc=$?
set -e
cat "$scratch/lintian.log"
if grep -q '^E: ' "$scratch/lintian.log" || [ $rc -ne 0 ]; then
  fail "lintian finds errors in $(basename "$deb") (exit $rc)"
fi
echo "lintian ok: $(basename "$deb"), $(grep -c '^[WIP]: ' "$scratch/lintian.log" || true) warnings and notes"
