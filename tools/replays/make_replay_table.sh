#!/usr/bin/env bash
# The bot's replays: every shipped level with seeds 1 to 3, played headless,
# one result line each ("level N seed S: <the program's result line>").
#
#   make_replay_table.sh PROGRAM [TABLE]         writes the table (default: stdout)
#   make_replay_table.sh --check PROGRAM TABLE [LEVEL]
#                                               plays the table's runs (or one
#                                               level's) and compares each line
#
# The table in tests/replays/ guards play: a change that is meant to alter how
# the game plays regenerates it with this script and says so.
# PROGRAM is a built match3; MATCH3_REPLAY_JOBS sets how many run at once.
set -euo pipefail

SEEDS=(1 2 3)
jobs="${MATCH3_REPLAY_JOBS:-$(nproc)}"

usage() {
  sed -n '2,12p' "$0" >&2
  exit 2
}

# One run, on a data folder of its own so that no run sees another's progress.
play_one() {
  local program="$1" level="$2" seed="$3" dir line
  dir="$(mktemp -d "${TMPDIR:-/tmp}/match3-replay.XXXXXX")"
  line="$("$program" --headless --level "$level" --autoplay --seed "$seed" --data-dir "$dir" </dev/null 2>/dev/null |
          grep -E '^level [0-9]+ ' | tail -n 1 || true)"
  rm -rf "$dir"
  echo "level $level seed $seed: ${line:-no result line}"
}
export -f play_one

level_count() {
  local program="$1" dir out
  dir="$(mktemp -d "${TMPDIR:-/tmp}/match3-replay.XXXXXX")"
  # Asking for a level past the last names how many ship.
  out="$("$program" --headless --level 100000 --data-dir "$dir" </dev/null 2>&1 || true)"
  rm -rf "$dir"
  local n
  n="$(sed -n 's/.*: \([0-9][0-9]*\) levels ship.*/\1/p' <<<"$out" | head -n 1)"
  if [ -z "$n" ]; then
    echo "make_replay_table: cannot tell how many levels $program ships: $out" >&2
    exit 1
  fi
  echo "$n"
}

# "PROGRAM LEVEL SEED" lines to play, in the table's order.
play_all() {
  local program="$1"
  shift
  printf '%s\n' "$@" | xargs -P "$jobs" -L 1 bash -c 'play_one "$0" "$1" "$2"' "$program" |
    sort -t ' ' -k2,2n -k4,4n
}

if [ "${1:-}" = "--check" ]; then
  [ $# -ge 3 ] || usage
  program="$2" table="$3" only="${4:-}"
  runs=()
  while IFS= read -r entry; do
    [[ "$entry" =~ ^level\ ([0-9]+)\ seed\ ([0-9]+): ]] || continue
    [ -z "$only" ] || [ "${BASH_REMATCH[1]}" = "$only" ] || continue
    runs+=("${BASH_REMATCH[1]} ${BASH_REMATCH[2]}")
  done <"$table"
  if [ ${#runs[@]} -eq 0 ]; then
    echo "make_replay_table: $table holds no runs${only:+ of level $only}" >&2
    exit 1
  fi
  expected="$(grep -E "^level ${only:-[0-9]+} seed [0-9]+:" "$table" | sort -t ' ' -k2,2n -k4,4n)"
  actual="$(play_all "$program" "${runs[@]}")"
  if [ "$expected" != "$actual" ]; then
    echo "The bot's results differ from $table (- table, + now):" >&2
    diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' | sed 's/^</-/; s/^>/+/' >&2
    exit 1
  fi
  echo "${#runs[@]} replays as in the table"
  exit 0
fi

[ $# -ge 1 ] && [ $# -le 2 ] || usage
program="$1"
levels="$(level_count "$program")"
runs=()
for level in $(seq 1 "$levels"); do
  for seed in "${SEEDS[@]}"; do runs+=("$level $seed"); done
done
if [ $# -eq 2 ]; then
  play_all "$program" "${runs[@]}" >"$2"
else
  play_all "$program" "${runs[@]}"
fi
