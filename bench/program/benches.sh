#!/bin/sh
# The benchmarks behind docs/performance.md, for the release build in BUILD, pinned to two cores.
#   bench/program/benches.sh [BUILD] [CORES]
set -eu
BUILD=${1:-build/release}
CORES=${2:-2,3}
B="$BUILD/bench"
run() { taskset -c "$CORES" "$@" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_median|_mean" | grep median; }
run "$B/core/engine_core_bench" --benchmark_filter='BM_TimedWakeUps10kOnManyOwners|BM_BareHeapTimedWakeUps10k|BM_UpdateLoopFourTypes10k|BM_BareVirtualLoopFourTypes10k|BM_LoadScene5000Objects'
run "$B/physics/engine_physics_bench" --benchmark_filter='BM_IdleInteractablesFrame|BM_FixedStepOverStaticBoxes/forcedAabbs:0'
run "$B/ui/ui_bench" --benchmark_filter='BM_UiPass500Controls200Tweens|BM_Layout500ControlsStill'
run "$B/player/player_bench" --benchmark_filter='BM_HeadlessMinuteOfWalkingAndLooking'
taskset -c "$CORES" "$B/heist/heist_bench" --benchmark_filter='BM_LoadAndUnloadLevel4WithExtraInteractables' 2>/dev/null | grep BM_
