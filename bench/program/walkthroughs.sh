#!/bin/sh
# Plays every walkthrough headless with the release build in BUILD (default build/release),
# pinned to two cores, and prints per walkthrough the game time, the wall time, their ratio and
# the peak resident memory (wall and CPU time both; on a busy machine the CPU figure is steadier); with OUT set, keeps each run's final save, preferences and trace there
# (for comparing two builds with bench/program/compare_runs.py).
#   [REPEAT=N] [OUT=DIR] bench/program/walkthroughs.sh [BUILD] [CORES]
set -eu
BUILD=${1:-build/release}
CORES=${2:-2,3}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
# Saves are written durably (fdatasync); on a busy disk those waits would swamp the figure, so the
# data folders live in memory.
DATA=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$WORK" "$DATA"' EXIT
REPEAT=${REPEAT:-1}
# Start-up alone: one headless frame of the start scene (loading the program and its libraries,
# services, preferences and the first scene), the floor under every walkthrough's figure.
best=""
r=0
while [ "$r" -lt "$REPEAT" ]; do
    r=$((r + 1))
    mkdir -p "$DATA/start$r"
    /usr/bin/time -f "%e %U %S %M" -o "$WORK/start" taskset -c "$CORES" "$BUILD/app/tallowby" --headless \
        --content "$ROOT/content" --frames 1 --data-dir "$DATA/start$r" > /dev/null 2>&1
    line=$(cat "$WORK/start")
    if [ -z "$best" ] || awk -v a="$line" -v b="$best" 'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[2] + x[3] < y[2] + y[3]) }'; then best=$line; fi
done
echo "$best" | awk '{ printf "start-up      wall %6.3f s  cpu %6.3f s  peak RSS %5.1f MiB\n", $1, $2 + $3, $4 / 1024 }'
for n in 0 1 2 3 4; do
    # With REPEAT=N each walkthrough is played N times and the run with the least CPU time kept.
    best=""
    r=0
    while [ "$r" -lt "$REPEAT" ]; do
        r=$((r + 1))
        data="$DATA/data$n.$r"
        mkdir -p "$data"
        /usr/bin/time -f "%e %U %S %M" -o "$WORK/rss" taskset -c "$CORES" "$BUILD/app/tallowby" --headless \
            --content "$ROOT/content" --script "$ROOT/content/scripts/level$n.json" --data-dir "$data" \
            --trace "$WORK/trace$n.$r.jsonl" --seed 1 > "$WORK/out$n" 2>"$WORK/err$n"
        line=$(cat "$WORK/rss")
        if [ -z "$best" ] || awk -v a="$line" -v b="$best" 'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[2] + x[3] < y[2] + y[3]) }'; then
            best=$line
            kept=$r
        fi
    done
    echo "$best" > "$WORK/rss$n"
    data="$DATA/data$n.$kept"
    cp "$WORK/trace$n.$kept.jsonl" "$WORK/trace$n.jsonl"
    # The run's summary line goes to standard error.
    game=$(sed -n 's/.* frames, \([0-9.]*\) s of game time.*/\1/p' "$WORK/out$n" "$WORK/err$n" | head -n 1)
    # Wall time counts what other programs on the same cores took; CPU time does not.
    awk -v n="$n" -v g="$game" '{ w = $1; c = $2 + $3;
        printf "level%s.json  game %7.2f s  wall %6.3f s  %6.0fx real time  cpu %6.3f s  %6.0fx per cpu second  peak RSS %5.1f MiB\n",
               n, g, w, g / w, c, g / c, $4 / 1024 }' "$WORK/rss$n"
    if [ -n "${OUT:-}" ]; then
        mkdir -p "$OUT"
        cp "$WORK/trace$n.jsonl" "$OUT/trace$n.jsonl"
        "$BUILD/app/tallowby" save dump --data-dir "$data" > "$OUT/save$n.json"
        "$BUILD/app/tallowby" prefs dump --data-dir "$data" > "$OUT/prefs$n.json"
    fi
done
