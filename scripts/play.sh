#!/usr/bin/env bash
# Installs what is missing, builds the game optimised and plays it.
# Extra arguments go to the program (see `match3 --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMATCH3_TESTS=OFF -DMATCH3_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

# The window needs a display; without one a bot shows a level played headless.
has_display() {
  [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null 2>&1; then
    xdpyinfo >/dev/null 2>&1
    return
  fi
  # A local display ":N" has its socket; a remote one is taken on trust.
  case "$DISPLAY" in
    :*) local n="${DISPLAY#:}"; [ -S "/tmp/.X11-unix/X${n%%.*}" ] ;;
    *) return 0 ;;
  esac
}
if [ $# -eq 0 ]; then
  if has_display; then
    echo "Opening the game window (drag a piece onto a neighbour to swap; Quit leaves or retries the level)."
  else
    echo "No display here: a bot plays level 1 headless instead of opening the window."
    # The bot's game is not the player's: it keeps its progress in a folder
    # of its own, so the player's next game still starts at their level.
    demo_dir="$(mktemp -d "${TMPDIR:-/tmp}/match3-demo.XXXXXX")"
    trap 'rm -rf "$demo_dir"' EXIT
    build/release/match3 --headless --level 1 --autoplay --seed 1 --data-dir "$demo_dir"
    exit
  fi
fi
exec build/release/match3 "$@"
