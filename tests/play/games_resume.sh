#!/usr/bin/env bash
# Two runs of `match3 --games 3` on one data folder: each plays three levels
# in a row (a won level is followed by the next, a lost one is played again),
# and the second run starts where the first stopped.
# Usage: games_resume.sh MATCH3 DATA_DIR
set -u
program=$1
dir=$2
rm -rf "$dir"

# Checks that the lines follow each other from one level to the next; prints
# the level that would come after the last line.
follow() {
    local expected=$1 lines=$2 level outcome
    while read -r _ level outcome _; do
        if [ -n "$expected" ] && [ "$level" != "$expected" ]; then
            echo "level $level follows, where level $expected should" >&2
            return 1
        fi
        case $outcome in
            win) expected=$((level + 1)) ;;
            lose) expected=$level ;;
            *) echo "level $level ended with '$outcome'" >&2; return 1 ;;
        esac
    done <<< "$lines"
    echo "$expected"
}

for run in first second; do
    out=$("$program" --headless --autoplay --games 3 --seed 7 --data-dir "$dir") || { echo "the $run run failed"; exit 1; }
    echo "$run run:"
    echo "$out"
    [ "$(grep -c '^level [0-9]* ' <<< "$out")" -eq 3 ] || { echo "the $run run did not print three result lines"; exit 1; }
    next=$(follow "${next:-}" "$out") || exit 1
done
echo "next: level $next"
