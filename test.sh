#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD=build-test
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DTWINLINK_SANITIZE=ON -DTWINLINK_TESTS=ON
cmake --build "$BUILD" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$BUILD" --output-on-failure -j2

# The browser build and its suite in Debian's chromium (phone emulation, real touches).
web_start=$(date +%s)
./scripts/build-web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test --test-concurrency=1 run.js)
echo "browser build and suite: $(( $(date +%s) - web_start )) s"
