#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
# Extra arguments go to ctest (e.g. -R Pools).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages

# The window tests draw into a real X display; without one, a virtual one serves.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  display=":$(( 90 + RANDOM % 400 ))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY="$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi

jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMATCH3_SANITIZE=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test -j"$jobs" --output-on-failure "$@"
