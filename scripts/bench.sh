#!/usr/bin/env bash
# Builds optimised and runs the benchmarks, times the program's headless
# start, and ends with one table of the figures that show a frame's cost,
# side by side with their goals. Extra arguments go to the benchmark program.
# MATCH3_START_RUNS sets how many whole runs of the program the start time is
# the median of (default 21).
set -euo pipefail
# A decimal point in the clock readings and numbers below, whatever the locale.
export LC_NUMERIC=C
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages jq
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMATCH3_TESTS=OFF -DMATCH3_BENCH=ON >/dev/null
cmake --build build/bench -j"$(nproc)" --target match3_bench match3

results=build/bench/bench-results.json
build/bench/bench/match3_bench --benchmark_out="$results" --benchmark_out_format=json "$@"

# The headless start: whole runs of the program (start-up, one frame, exit),
# on a data folder of its own so the player's real files stay untouched.
# Bash's own clock, so no helper process is timed with it.
runs=${MATCH3_START_RUNS:-21}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
start_ms=()
for ((i = 0; i < runs; i++)); do
  t0=$EPOCHREALTIME
  build/bench/match3 --headless --frames 1 --seed 1 --data-dir "$data" >/dev/null 2>&1
  t1=$EPOCHREALTIME
  start_ms+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) * 1000 }')")
done
start_median=$(printf '%s\n' "${start_ms[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')

# One counter of one benchmark from the results: the median when the run had
# repetitions (--benchmark_repetitions=N), else the run itself; "-" when the
# benchmark did not run.
counter() {
  jq -r --arg name "$1" --arg key "$2" '
    [.benchmarks[] | select(.run_name == $name)] as $runs
    | ([$runs[] | select(.aggregate_name == "median")] + [$runs[] | select(.run_type == "iteration")])[0][$key]
    | if type == "number" then (. * 100 | round / 100) else (. // "-") end' "$results"
}
all=BM_BotPlaysEveryShippedLevel/iterations:1
heavy_level=$(counter "$all" heaviest_level)
heavy_run=$(jq -r '[.benchmarks[] | select(.run_name | startswith("BM_HeaviestLevelFrames/")) | .run_name][0] // "-"' "$results")

echo
echo "Frame cost, side by side (CPU time of the benchmark thread; start time is wall time)"
printf '%-58s %14s  %s\n' "figure" "value" "goal"
row() { printf '%-58s %14s  %s\n' "$1" "$2" "$3"; }
row "bot turn, swap to rest, all levels (us)" "$(counter "$all" bot_turn_us)" ""
row "  the same turns until the next swap is taken (us)" "$(counter "$all" bot_turn_to_next_us)" ""
row "bare resolver turn, same run (us)" "$(counter "$all" bare_turn_us)" ""
row "bot turn / bare turn" "$(counter "$all" bot_over_bare)" "<= 200"
row "simulated s per CPU s, all levels" "$(counter "$all" sim_s_per_s)" ">= 2000"
row "mean frame of bot play, all levels (us)" "$(counter "$all" frame_us)" "<= 9"
row "heaviest level by mean frame in this run" "$heavy_level" ""
row "frames of level $(counter "$heavy_run" level), seeds 1-3: mean (us)" "$(counter "$heavy_run" mean_frame_us)" ""
row "frames of level $(counter "$heavy_run" level), seeds 1-3: worst (us)" "$(counter "$heavy_run" worst_frame_us)" "< 500"
row "  the worst: frame $(counter "$heavy_run" worst_frame_at) of seed $(counter "$heavy_run" worst_frame_seed), wall (us)" "$(counter "$heavy_run" worst_frame_wall_us)" ""
row "match3 --headless --frames 1, median of $runs runs (ms)" "$start_median" "< 10"
echo "(full results: $results)"
