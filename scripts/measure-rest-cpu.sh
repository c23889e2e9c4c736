#!/usr/bin/env bash
# Measures what the game costs while it waits: CPU share of one core (user + system time from
# /proc/PID/stat) and frames presented per second over a window of SECONDS, in a real window under
# Xvfb. Each case reaches its screen with a script, lets it settle, writes a state dump, waits
# SECONDS of game time, writes a second dump and quits; the shell samples /proc when each dump
# appears. Frames presented come from the dumps ("presented"; older binaries present every frame,
# so "frame" stands in).
#
#   scripts/measure-rest-cpu.sh [SECONDS]            (default 10)
#   BIN=path/to/twinlink RENDERER=opengl scripts/measure-rest-cpu.sh
#   CASES="menu play-timer-only" scripts/measure-rest-cpu.sh     (only the cases named)
#
# Cases: the menu, the level list, the pause panel, the shop opened over the menu, the play screen
# with only the timer moving, and play with a pair removed every half second on 2 cores (taskset,
# the first two of the cores this script may run on).
# Without BIN it builds the Release binary in build/ (as run.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/cores.sh
TWO_CORES=$(allowed_cores 2)
SECONDS_MEASURED=${1:-10}
SETTLE=${SETTLE:-3}
RENDERER=${RENDERER:-}

if [ -z "${BIN:-}" ]; then
  ./scripts/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTWINLINK_TESTS=OFF > /dev/null
  cmake --build build -j2 --target twinlink > /dev/null
  BIN=./build/twinlink
fi
BIN=$(realpath "$BIN")
if ! command -v sqlite3 > /dev/null; then
  echo "sqlite3 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if ! command -v Xvfb > /dev/null; then
  echo "Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
cleanup() {
  if [ -n "$GAME_PID" ]; then kill "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r pidline <&3
XVFB_PID=${pidline#pid }
read -r display <&3
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

CLK_TCK=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# A number from a state dump (the dumps are small, flat JSON at the top level).
json_num() { sed -nE "s/^  \"$2\": ([0-9.eE+-]+),?$/\1/p" "$1" | head -1; }
wait_file() {
  local f=$1 pid=$2
  while [ ! -s "$f" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    sleep 0.02
  done
}

# run_case LABEL "SCRIPT BEFORE THE MEASURED WINDOW" "COMMANDS REPEATED DURING IT (or empty)" ARGS...
run_case() {
  local label=$1 prelude=$2 during=$3; shift 3
  if [ -n "${CASES:-}" ] && [[ " $CASES " != *" $label "* ]]; then return; fi
  local dir="$WORK/$label"
  mkdir -p "$dir"
  {
    echo "$prelude"
    echo "wait $SETTLE"
    echo "dump $dir/a.json"
    if [ -n "$during" ]; then
      local reps
      reps=$(awk -v s="$SECONDS_MEASURED" 'BEGIN {print int(s / 0.5)}')
      for _ in $(seq 1 "$reps"); do printf '%s\n' "$during"; done
    else
      echo "wait $SECONDS_MEASURED"
    fi
    echo "dump $dir/b.json"
    echo "quit"
  } > "$dir/script.txt"
  local pin=()
  if [ "$label" = "play-removals-2cores" ]; then pin=(taskset -c "$TWO_CORES"); fi
  local renderer=()
  if [ -n "$RENDERER" ]; then renderer=(--renderer "$RENDERER"); fi
  # A player who has been through the tutorial (the menu sends a new player there) and bought a
  # day without advertisements (a card would cover the screen being measured).
  mkdir -p "$dir/data"
  sqlite3 "$dir/data/save.db" "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
    INSERT OR REPLACE INTO kv VALUES ('tutorial', 0, 1);
    INSERT OR REPLACE INTO kv VALUES ('time_buy_remove_ads', 2, '$(date '+%Y-%m-%d %H:%M:%S')');
    INSERT OR REPLACE INTO kv VALUES ('time_remove_ads', 0, 1);"
  "${pin[@]}" "$BIN" --width 1280 --height 720 --seed 5 --data-dir "$dir/data" "${renderer[@]}" \
    --script "$dir/script.txt" "$@" > "$dir/log.txt" 2>&1 &
  GAME_PID=$!
  if ! wait_file "$dir/a.json" "$GAME_PID"; then
    echo "$label: the run ended before the first dump"; tail -5 "$dir/log.txt"; GAME_PID=""; return
  fi
  local c0 t0 c1 t1
  c0=$(cpu_ticks "$GAME_PID"); t0=$(date +%s%N)
  if ! wait_file "$dir/b.json" "$GAME_PID"; then
    echo "$label: the run ended before the second dump"; tail -5 "$dir/log.txt"; GAME_PID=""; return
  fi
  c1=$(cpu_ticks "$GAME_PID"); t1=$(date +%s%N)
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
  local fa fb
  fa=$(json_num "$dir/a.json" presented); fb=$(json_num "$dir/b.json" presented)
  if [ -z "$fa" ]; then fa=$(json_num "$dir/a.json" frame); fb=$(json_num "$dir/b.json" frame); fi
  local ua ub
  ua=$(json_num "$dir/a.json" frame); ub=$(json_num "$dir/b.json" frame)
  awk -v l="$label" -v c=$((c1 - c0)) -v hz="$CLK_TCK" -v ns=$((t1 - t0)) -v f=$((fb - fa)) -v u=$((ub - ua)) \
    'BEGIN {s = ns / 1e9; printf "%-24s %7.1f %%   %7.1f fps   %7.1f updates/s   (%.1f s)\n", l, 100 * c / hz / s, f / s, u / s, s}'
}

echo "binary $BIN, ${RENDERER:-default} renderer, ${SECONDS_MEASURED} s per case after ${SETTLE} s, 1280x720 under Xvfb"
printf '%-24s %9s   %11s   %17s\n' case "CPU" "presented" "loop"
run_case menu "" "" --scene Main
run_case level-list "" "" --scene LevelSence
run_case pause-panel "wait 2
tap PauseButton" "" --scene GamePlay --mode 0 --level 1
run_case shop-open "wait 2
tap ShopButton" "" --scene Main
run_case play-timer-only "" "" --scene GamePlay --mode 0 --level 1
run_case play-removals-2cores "" "tap PairCell1
tap PairCell2
wait 0.5" --scene GamePlay --mode 0 --level 1
