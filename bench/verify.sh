#!/usr/bin/env bash
# What a verified leaderboard costs the server: the bot plays games of 1, 3 and 5 levels with the
# recorder on (at a human pace, 0.4 s between taps), and each recording is replayed the way the
# server checks it (pairlink --headless --verify --script, in the game's own simulation), five
# times. Reported: the score each replay reached against the bot's own, CPU seconds per replay
# (user and system), replays per CPU second, and game seconds replayed per CPU second.
#   bench/verify.sh        (BENCH_REPEATS=5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$root/build/pairlink"
repeats="${BENCH_REPEATS:-5}"
[ -x "$game" ] || "$root/scripts/build.sh" "$root/build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

printf '%-8s %8s %8s %10s %12s %14s %16s\n' levels score replayed "game s" "cpu s/replay" \
  "replays/cpu s" "game s/cpu s"
for levels in 1 3 5; do
  out=$("$game" --headless --autoplay "$levels" --pace 0.4 --seed 5 --record "$work/r$levels.txt" \
    --data-dir "$work/d$levels" 2>/dev/null)
  score=$(sed -n 's/.*best score \([0-9]*\).*/\1/p' <<<"$out")
  game_s=$(sed -n 's/.* \([0-9.]*\) s of game time.*/\1/p' <<<"$out")
  grep -v '^dump$' "$work/r$levels.txt" >"$work/v$levels.txt"
  TIMEFORMAT='%U %S'
  cpu=$( { time (for _ in $(seq "$repeats"); do
      "$game" --headless --verify --script "$work/v$levels.txt" --data-dir "$work/e$levels" \
        2>/dev/null | tail -1 >"$work/best"
    done) ; } 2>&1 | awk '{print $1 + $2}')
  best=$(sed -n 's/{"best":\([0-9]*\)}/\1/p' "$work/best")
  awk -v l="$levels" -v s="$score" -v b="$best" -v g="$game_s" -v c="$cpu" -v n="$repeats" \
    'BEGIN {printf "%-8s %8s %8s %10.1f %12.3f %14.1f %16.0f\n", l, s, b, g, c / n, n / c, g * n / c}'
done
