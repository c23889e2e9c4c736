#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTWINLINK_TESTS=OFF
cmake --build build -j"$(nproc)" --target twinlink
exec ./build/twinlink "$@"
