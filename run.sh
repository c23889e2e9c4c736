#!/usr/bin/env bash
# Installs what is missing, builds the game and the level checker (Release) and starts the game.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTWINLINK_TESTS=OFF
cmake --build build -j"$(nproc)" --target twinlink levelcheck
exec ./build/twinlink "$@"
