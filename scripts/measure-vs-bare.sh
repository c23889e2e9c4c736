#!/usr/bin/env bash
# Measures the game side by side with a bare SDL program (bench/bare/BareSpriteLoop.cpp: a
# full-window background and 231 tiles, SDL and SDL_image only) in one run, every process pinned
# to 2 of the cores this script may run on, 1280x720 windows under Xvfb:
#   - launch -> first picture, from the moment the process is started (the shell's clock just
#     before it starts the process, the wall clock printed at the first present), for a returning
#     player (the menu) and a first start (the tutorial), and the resident memory (VmRSS) then;
#   - VmRSS after 10 levels won (pairs taken through the board's pair markers, Next after each win),
#     software renderer, against the bare program after as many frames;
#   - OpenGL frames while pairs are taken (each shown frame's update, drawing and present: the
#     game's TWINLINK_FRAME_TIMES), median and 99th percentile, against the bare program's frames;
#   - CPU at rest (scripts/measure-rest-cpu.sh: the menu, the shop over the menu, the play screen
#     with only its timer) for OpenGL and software, against the bare program waiting for events.
#
#   scripts/measure-vs-bare.sh [RUNS]          (default 3 runs of the start-up rows; medians)
#   BUILD=build-rel scripts/measure-vs-bare.sh (a Release build with TWINLINK_BENCH=ON already made)
#   ROWS="start levels frames rest" scripts/measure-vs-bare.sh   (only the rows named)
#
# Without BUILD it configures and builds build-rel (Release, benchmarks on).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/cores.sh
RUNS=${1:-3}
ROWS=${ROWS:-start levels frames rest}
TWO_CORES=$(allowed_cores 2)
PIN=(taskset -c "$TWO_CORES")

if [ -z "${BUILD:-}" ]; then
  ./scripts/install-deps.sh
  BUILD=build-rel
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTWINLINK_TESTS=OFF -DTWINLINK_BENCH=ON > /dev/null
  cmake --build "$BUILD" -j2 --target twinlink BareSpriteLoop > /dev/null
fi
GAME=$(realpath "$BUILD/twinlink")
BARE=$(realpath "$BUILD/BareSpriteLoop")
for tool in Xvfb sqlite3 taskset; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r pidline <&3
XVFB_PID=${pidline#pid }
read -r display <&3
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
SIZE=(--width 1280 --height 720)

median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "n/a"; else if (NR % 2) print a[(NR+1)/2]; else printf "%.1f\n", (a[NR/2]+a[NR/2+1])/2}'; }
percentile() { sort -n | awk -v p="$1" '{a[NR]=$1} END {if (NR == 0) {print "n/a"; exit} i = int(p * NR + 0.999999); if (i < 1) i = 1; printf "%.2f\n", a[i]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b + 0 == 0 || a == "n/a" || b == "n/a") print "n/a"; else printf "%.2fx", a / b}'; }
now_us() { echo "${EPOCHREALTIME/./}"; }
kb_to_mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

# A player who has been through the tutorial and bought a day without advertisements (a card
# would cover the screen being measured).
returning_player() {
  mkdir -p "$1"
  sqlite3 "$1/save.db" "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
    INSERT OR REPLACE INTO kv VALUES ('tutorial', 0, 1);
    INSERT OR REPLACE INTO kv VALUES ('time_buy_remove_ads', 2, '$(date '+%Y-%m-%d %H:%M:%S')');
    INSERT OR REPLACE INTO kv VALUES ('time_remove_ads', 0, 1);"
}

# start_once LABEL COMMAND...: one launch; appends the milliseconds from the start to the first
# present to $WORK/LABEL.ms and the VmRSS then to $WORK/LABEL.kb.
start_once() {
  local label=$1; shift
  local t0 line wall
  t0=$(now_us)
  line=$(TWINLINK_STARTUP_REPORT=1 "${PIN[@]}" "$@" 2>&1 | grep '^startup:' || true)
  wall=$(sed -nE 's/.*wall clock ([0-9]+) us.*/\1/p' <<<"$line")
  if [ -z "$wall" ]; then echo "$label: no startup line" >&2; return; fi
  awk -v a="$wall" -v b="$t0" 'BEGIN {printf "%.1f\n", (a - b) / 1000}' >> "$WORK/$label.ms"
  sed -nE 's/.*VmRSS ([0-9]+) kB.*/\1/p' <<<"$line" >> "$WORK/$label.kb"
}

measure_start() {
  for i in $(seq 1 "$RUNS"); do
    start_once bare "$BARE" "${SIZE[@]}"
    returning_player "$WORK/returning-$i"
    start_once returning "$GAME" "${SIZE[@]}" --frames 4 --data-dir "$WORK/returning-$i"
    start_once first "$GAME" "${SIZE[@]}" --frames 4 --data-dir "$WORK/first-$i"
  done
  local bare returning first
  bare=$(median < "$WORK/bare.ms"); returning=$(median < "$WORK/returning.ms"); first=$(median < "$WORK/first.ms")
  printf '%-52s %10s %22s\n' "" "bare loop" "Twinlink"
  printf '%-52s %7s ms %13s ms (%s)\n' "launch -> first picture, returning player" "$bare" "$returning" "$(ratio "$returning" "$bare")"
  printf '%-52s %7s ms %13s ms (%s)\n' "launch -> first picture, first start (tutorial)" "$bare" "$first" "$(ratio "$first" "$bare")"
  printf '%-52s %7s MB %8s / %s MB\n' "VmRSS at the first picture, menu / first start" \
    "$(kb_to_mb "$(median < "$WORK/bare.kb")")" "$(kb_to_mb "$(median < "$WORK/returning.kb")")" \
    "$(kb_to_mb "$(median < "$WORK/first.kb")")"
}

# The script lines that take up to `rounds` pairs through the pair markers (they leave the screen
# when no pair is left, so the extra taps fall outside the window).
take_pairs() {
  local rounds=$1 wait=$2
  for _ in $(seq 1 "$rounds"); do printf 'tap PairCell1\nwait_frames 1\ntap PairCell2\nwait %s\n' "$wait"; done
}

measure_levels() {
  local dir="$WORK/levels" script="$WORK/levels/script.txt"
  returning_player "$dir/data"
  {
    echo "wait 1"
    for level in $(seq 1 10); do
      take_pairs 110 0.6
      echo "wait 1"
      echo "dump $dir/won-$level.json"
      if [ "$level" -lt 10 ]; then echo "tap NextButton"; echo "wait 1"; fi
    done
    echo "dump $dir/end.json"
    echo "wait 2"
    echo "quit"
  } > "$script"
  "${PIN[@]}" "$GAME" "${SIZE[@]}" --renderer software --dt 0.05 --seed 5 --data-dir "$dir/data" \
    --scene GamePlay --mode 0 --level 1 --script "$script" > "$dir/log.txt" 2>&1 &
  local pid=$! rss=""
  while kill -0 "$pid" 2>/dev/null; do
    if [ -s "$dir/end.json" ] && [ -z "$rss" ]; then rss=$(sed -nE 's/^VmRSS:[[:space:]]*([0-9]+) kB/\1/p' "/proc/$pid/status"); fi
    sleep 0.2
  done
  wait "$pid" || { echo "the ten levels' run failed:"; tail -5 "$dir/log.txt"; }
  local won=0
  for level in $(seq 1 10); do
    if grep -q '"mapState": 4' "$dir/won-$level.json" 2>/dev/null; then won=$((won + 1)); fi
  done
  local bareLine
  bareLine=$("${PIN[@]}" "$BARE" "${SIZE[@]}" --frames 3000 2>&1 | grep '^done:')
  printf '%-52s %7s MB %13s MB (%d of 10 levels won)\n' "VmRSS after 10 levels, software" \
    "$(kb_to_mb "$(sed -nE 's/.*VmRSS ([0-9]+) kB.*/\1/p' <<<"$bareLine")")" "$(kb_to_mb "${rss:-0}")" "$won"
}

measure_frames() {
  local dir="$WORK/frames"
  mkdir -p "$dir"
  returning_player "$dir/data"
  { echo "wait 2"; take_pairs 40 0.25; echo "quit"; } > "$dir/script.txt"
  TWINLINK_FRAME_TIMES="$dir/game.txt" "${PIN[@]}" "$GAME" "${SIZE[@]}" --renderer opengl --seed 5 \
    --data-dir "$dir/data" --scene GamePlay --mode 0 --level 1 --script "$dir/script.txt" > "$dir/log.txt" 2>&1 ||
    { echo "the OpenGL play run failed:"; tail -5 "$dir/log.txt"; }
  "${PIN[@]}" "$BARE" "${SIZE[@]}" --renderer opengl --frames 600 --frame-times "$dir/bare.txt" 2> /dev/null
  # The game's frames from the first pair taken on (the deal's frames before it are left out).
  local bare50 bare99 game50 game99
  bare50=$(percentile 0.5 < "$dir/bare.txt"); bare99=$(percentile 0.99 < "$dir/bare.txt")
  game50=$(tail -n +30 "$dir/game.txt" | percentile 0.5); game99=$(tail -n +30 "$dir/game.txt" | percentile 0.99)
  printf '%-52s %6s / %s ms %6s / %s ms (%s, %d frames)\n' "OpenGL play frame while pairs are taken, p50 / p99" \
    "$bare50" "$bare99" "$game50" "$game99" "$(ratio "$game50" "$bare50")" "$(wc -l < "$dir/game.txt")"
}

# The bare program's share of a core while it waits for events: 3 s to settle, 10 s measured.
bare_rest_cpu() {
  local hz; hz=$(getconf CLK_TCK)
  "${PIN[@]}" "$BARE" "${SIZE[@]}" --renderer "$1" --rest 14 2> /dev/null &
  local pid=$!
  sleep 3
  local c0 t0 c1 t1
  c0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t0=$(date +%s%N)
  sleep 10
  c1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t1=$(date +%s%N)
  wait "$pid" || true
  awk -v c=$((c1 - c0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {printf "%.2f %%\n", 100 * c / hz / (ns / 1e9)}'
}

measure_rest() {
  for renderer in opengl software; do
    local cases="menu shop-open play-timer-only"
    [ "$renderer" = software ] && cases="menu shop-open"
    echo "CPU at rest, $renderer: bare loop waiting $(bare_rest_cpu "$renderer"); Twinlink:"
    CASES="$cases" RENDERER=$renderer BIN="$GAME" "${PIN[@]}" scripts/measure-rest-cpu.sh 10 | tail -n +3
  done
}

echo "binary $GAME against $BARE, cores $TWO_CORES, 1280x720 under Xvfb, $RUNS start-up runs (medians)"
for row in $ROWS; do
  case "$row" in
    start) measure_start ;;
    levels) measure_levels ;;
    frames) measure_frames ;;
    rest) measure_rest ;;
    *) echo "unknown row $row (start, levels, frames, rest)" >&2; exit 1 ;;
  esac
done
