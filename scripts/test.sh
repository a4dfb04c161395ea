#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
# Extra arguments go to ctest (e.g. -R Pools).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages

jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMATCH3_SANITIZE=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test -j"$jobs" --output-on-failure "$@"
