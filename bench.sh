#!/usr/bin/env bash
# Builds Release with the benchmarks and runs every program of bench/. Extra arguments go to each.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTWINLINK_TESTS=OFF -DTWINLINK_BENCH=ON
cmake --build build-bench -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for src in bench/*.cpp; do
  name=$(basename "$src" .cpp)
  echo "== $name"
  ./build-bench/"$name" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
