#!/usr/bin/env bash
# Builds commit REV (default HEAD) beside the working tree, runs the same fixed clicks
# (tests/ui/record_run.cpp) in both, and compares what they wrote byte for byte: river
# files, maps, the flow map, the chart and the log. Says which files differ; exits 0
# only when none does.
#   scripts/compare_runs.sh [REV]
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:-HEAD}
scripts/build.sh >/dev/null
work=$(mktemp -d)
trap 'git worktree remove --force "$work/tree" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
git worktree add --detach "$work/tree" "$rev" >/dev/null 2>&1
cmake -S "$work/tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" --target record_run >/dev/null
"$work/build/tests/record_run" "$work/before" >/dev/null 2>&1
build/tests/record_run "$work/after" >/dev/null 2>&1
if diff -rq "$work/before" "$work/after"; then
  echo "Jednakowo: $(find "$work/after" -type f | wc -l) plików, $(git rev-parse --short "$rev") i drzewo robocze."
else
  exit 1
fi
