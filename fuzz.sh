#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang-14, AddressSanitizer + UBSan) and runs each one.
#
#   ./fuzz.sh [SECONDS]          every target for SECONDS each (default 60), on the committed seed
#                                corpus and the regression inputs, with the target's dictionary
#   ./fuzz.sh --check [SECONDS]  what ./test.sh runs: every regression input and seed once, then
#                                SECONDS of fuzzing (default 20) from a scratch copy of the corpus
#
# Environment: FUZZ_TARGETS="level_file card_answer" runs only those; FUZZ_JOBS=N runs N targets at
# a time (default: half the processors, at least 1); FUZZ_BUILD_JOBS=N for the build.
#
# Fails when a target crashes, leaks, trips UBSan or breaks one of its properties; the input is
# left in fuzz/crashes/<target>/ (build-fuzz/crashes/<target>/ with --check). Copy it into
# fuzz/regressions/<target>/ so ./test.sh replays it once the fault is mended.
# New inputs that reach new code go to build-fuzz/corpus/<target>/, never into the committed seeds.
set -euo pipefail
cd "$(dirname "$0")"

CHECK=0
if [ "${1:-}" = "--check" ]; then
  CHECK=1
  shift
fi
SECONDS_EACH="${1:-$([ "$CHECK" = 1 ] && echo 20 || echo 60)}"
case "$SECONDS_EACH" in
  '' | *[!0-9]*) echo "usage: ./fuzz.sh [--check] [SECONDS]" >&2; exit 2 ;;
esac

./scripts/install-deps.sh
BUILD=build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWINLINK_FUZZ=ON \
  -DTWINLINK_TESTS=OFF >/dev/null
ALL_TARGETS=$(cd fuzz/targets && ls *.cpp | sed 's/\.cpp$//')
TARGETS="${FUZZ_TARGETS:-$ALL_TARGETS}"
cmake --build "$BUILD" -j"${FUZZ_BUILD_JOBS:-$(nproc)}" --target $(for t in $TARGETS; do echo "fuzz_$t"; done)

JOBS="${FUZZ_JOBS:-$(( $(nproc) / 2 ))}"
[ "$JOBS" -ge 1 ] || JOBS=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
LOGS="$BUILD/fuzz-logs"
mkdir -p "$LOGS"

# One target: regression inputs and seeds once each, then the timed run. Writes its log and a
# summary line; returns non-zero on a failure.
run_target() {
  local t="$1" bin="$BUILD/fuzz/fuzz_$t" log="$LOGS/$t.log"
  local crashes work
  if [ "$CHECK" = 1 ]; then crashes="$BUILD/crashes/$t"; else crashes="fuzz/crashes/$t"; fi
  work="$BUILD/corpus/$t"
  mkdir -p "$crashes" "$work"
  : >"$log"
  local dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  local inputs=()
  while IFS= read -r -d '' f; do inputs+=("$f"); done < <(find "fuzz/regressions/$t" "fuzz/corpus/$t" -type f \
    ! -name README.md -print0 2>/dev/null | sort -z)
  if [ ${#inputs[@]} -gt 0 ]; then
    if ! "$bin" -artifact_prefix="$crashes/" "${inputs[@]}" >>"$log" 2>&1; then
      echo "FAIL $t: a regression input or seed fails (log: $log, reproducer in $crashes/)"
      return 1
    fi
  fi
  if [ "$CHECK" = 1 ] && [ -d "fuzz/pending/$t" ] && [ -n "$(find "fuzz/pending/$t" -type f ! -name README.md)" ]; then
    echo "SKIP $t: fuzzing waits for the fixes named in fuzz/pending/$t/README.md (seeds and regressions passed)"
    return 0
  fi
  if [ "$CHECK" = 1 ]; then
    rm -rf "$work" && mkdir -p "$work"
  fi
  local status=0
  "$bin" -max_total_time="$SECONDS_EACH" -close_fd_mask=2 -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "${dict[@]}" "$work" "fuzz/corpus/$t" >>"$log" 2>&1 || status=$?
  local execs cov ft
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  if [ "$status" -ne 0 ]; then
    echo "FAIL $t after ${execs:-?} executions: see $log; reproducer: $(ls -t "$crashes" | head -1 | sed "s|^|$crashes/|")"
    grep -m3 -E '^==[0-9]+==ERROR|runtime error|fuzz property failed|uncaught exception' "$log" | sed 's/^/    /' || true
    return 1
  fi
  echo "ok   $t: ${SECONDS_EACH}s, ${execs:-?} executions, cov ${cov:-?}, ft ${ft:-?}"
}

names=()
for t in $TARGETS; do
  if [ ! -x "$BUILD/fuzz/fuzz_$t" ]; then echo "no fuzz target $t" >&2; exit 2; fi
  run_target "$t" >"$LOGS/$t.summary" 2>&1 &
  names+=("$t")
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
done
wait || true
failed=0
for t in "${names[@]}"; do
  cat "$LOGS/$t.summary"
  grep -q '^\(ok\|SKIP\) ' "$LOGS/$t.summary" || failed=1
done
exit "$failed"
