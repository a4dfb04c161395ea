#!/usr/bin/env bash
# Builds optimised and runs the benchmarks. Extra arguments go to the benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMATCH3_TESTS=OFF -DMATCH3_BENCH=ON >/dev/null
cmake --build build/bench -j"$(nproc)" --target match3_bench
exec build/bench/bench/match3_bench "$@"
