#!/usr/bin/env bash
# Drives the window with the monkey's random actions for SECONDS seconds (default 1800),
# seed after seed from SEED (default: from the clock), and tells the first failure: the
# seed and the shortest list of actions found that still fails. The monkey shortens a
# broken window itself; should the program crash instead, the shortest run of the
# seed's first actions that still crashes is searched for here, a process at a time.
#   scripts/soak.sh [SECONDS] [SEED]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
seed=${2:-$(date +%s)}
actions=2000
scripts/build.sh >/dev/null || exit 2
export QT_QPA_PLATFORM=offscreen
monkey=build/tests/monkey_tests
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "Soak: ${seconds} s from seed ${seed}."
"$monkey" --seed "$seed" --actions "$actions" --seconds "$seconds" 2>"$log"
status=$?
grep -v -e 'This plugin does not support' -e 'XDG_RUNTIME_DIR' "$log" | tail -n 60
[ "$status" -eq 0 ] && exit 0
[ "$status" -eq 1 ] && exit 1  # a broken window, shortened by the monkey above

# A crash: the seed it ran last, and the fewest of its first actions that still crash.
failed=$(grep -o 'ziarno [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
echo "Awaria przy ziarnie ${failed} (kod ${status}); szukam najkrótszego początku, który ją powtarza..."
low=1
high=$actions
while [ "$low" -lt "$high" ]; do
  middle=$(((low + high) / 2))
  if "$monkey" --seed "$failed" --actions "$middle" >/dev/null 2>&1; then
    low=$((middle + 1))
  else
    high=$middle
  fi
done
echo "Najkrótszy początek, który zawodzi: ${low} pierwszych akcji ziarna ${failed}:"
"$monkey" --seed "$failed" --actions "$low" --list 2>&1 | grep -e '^  [0-9]'
exit 1
