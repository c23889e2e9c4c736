#!/usr/bin/env bash
# Measures start-up: time from process start, and from the window's creation, to the first
# presented frame (reported by the game when TWINLINK_STARTUP_REPORT is set), the wall time of a whole run
# of 4 frames (a frame that switches screens is not shown: a first start goes from the menu to the
# tutorial, so its first picture is the third frame), and the resident
# memory (VmRSS) after the first frame. Modes: headless software, headless OpenGL (Mesa), and a
# window under Xvfb (with the audio driver of the environment, and with SDL's dummy audio driver).
#
#   scripts/measure-startup.sh [RUNS]        (default 11 runs per mode; medians are printed)
#   BIN=path/to/twinlink scripts/measure-startup.sh
#
# Without BIN it builds the Release binary in build/ (as run.sh does). Every run starts with a
# fresh data folder, so the store is created as on a first start.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-11}

if [ -z "${BIN:-}" ]; then
  ./scripts/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTWINLINK_TESTS=OFF > /dev/null
  cmake --build build -j2 --target twinlink > /dev/null
  BIN=./build/twinlink
fi

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "n/a"; else if (NR % 2) print a[(NR+1)/2]; else printf "%.1f\n", (a[NR/2]+a[NR/2+1])/2}'; }

# run_mode LABEL ENV... -- ARGS...
run_mode() {
  local label=$1; shift
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  : > "$WORK/first.txt"; : > "$WORK/wall.txt"; : > "$WORK/rss.txt"; : > "$WORK/window.txt"
  local firstRun=""
  for i in $(seq 1 "$RUNS"); do
    local data="$WORK/data-$label-$i"
    local t0 t1 line
    t0=$(date +%s%N)
    line=$(env "${envs[@]}" TWINLINK_STARTUP_REPORT=1 "$BIN" --frames 4 --data-dir "$data" "$@" 2>&1 | grep '^startup:' || true)
    t1=$(date +%s%N)
    if [ -z "$line" ]; then echo "$label: run $i reported nothing" >&2; continue; fi
    local ms rss
    ms=$(sed -E 's/.*presented ([0-9.]+) ms.*/\1/' <<<"$line")
    rss=$(sed -E 's/.*VmRSS ([0-9]+) kB.*/\1/' <<<"$line")
    echo "$ms" >> "$WORK/first.txt"
    if [[ "$line" == *"after the window"* ]]; then
      sed -E 's/.*\(([0-9.]+) ms after the window\).*/\1/' <<<"$line" >> "$WORK/window.txt"
    fi
    echo $(( (t1 - t0) / 1000000 )) >> "$WORK/wall.txt"
    echo $(( rss / 1024 )) >> "$WORK/rss.txt"
    [ -z "$firstRun" ] && firstRun="$ms ms"
  done
  printf '%-28s first frame %7s ms (%7s ms after the window)   whole run %5s ms   VmRSS %4s MB   (first run: %s)\n' \
    "$label" "$(median < "$WORK/first.txt")" "$(median < "$WORK/window.txt")" "$(median < "$WORK/wall.txt")" \
    "$(median < "$WORK/rss.txt")" "$firstRun"
}

echo "$RUNS runs per mode, medians; binary $BIN"
run_mode headless-software SDL_AUDIODRIVER=dummy -- --headless
run_mode headless-opengl SDL_AUDIODRIVER=dummy -- --headless --renderer opengl

if command -v Xvfb > /dev/null; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r pidline <&3
  XVFB_PID=${pidline#pid }
  read -r display <&3
  run_mode window-xvfb "DISPLAY=:$display" "SDL_VIDEODRIVER=x11" -- --width 1280 --height 720
  run_mode window-xvfb-dummy-audio "DISPLAY=:$display" "SDL_VIDEODRIVER=x11" SDL_AUDIODRIVER=dummy -- \
    --width 1280 --height 720
  run_mode window-xvfb-opengl "DISPLAY=:$display" "SDL_VIDEODRIVER=x11" SDL_AUDIODRIVER=dummy -- \
    --renderer opengl --width 1280 --height 720
else
  echo "Xvfb is not installed (scripts/install-deps.sh installs it); window runs skipped"
fi
