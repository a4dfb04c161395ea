#!/usr/bin/env bash
# Installs what is missing, builds the game optimised and plays it.
# Extra arguments go to the program (see `match3 --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMATCH3_TESTS=OFF -DMATCH3_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

if [ $# -eq 0 ]; then
  echo "The window does not show a level yet: a bot plays level 1 headless."
  set -- --headless --level 1 --autoplay --seed 1
fi
exec build/release/match3 "$@"
