#!/bin/sh
# Measures the river networks of an ensemble of runs for every generator, and writes each
# ensemble's summary as JSON: the terrain as the rains left it ("as-is"), measured with its
# depressions filled ("measured-filled"), and filled before the rains as well as before the
# measure ("filled-first").
#   scripts/network_ensemble.sh OUTDIR [WIDTH HEIGHT RUNS RAINS THRESHOLD]
# KORVALEN_BATCH names another build of the command; GENERATORS and VARIANTS choose
# fewer (the fill changes nothing on a terrain without depressions).
set -eu
out=${1:?output folder}
width=${2:-300}
height=${3:-200}
runs=${4:-8}
rains=${5:-500}
threshold=${6:-50}
root=$(cd "$(dirname "$0")/.." && pwd)
batch=${KORVALEN_BATCH:-"$root/build/batch/korvalen-batch"}
jobs=$(nproc)
[ "$jobs" -gt "$runs" ] && jobs=$runs
mkdir -p "$out"
for generator in ${GENERATORS:-linear parabolic trigonometric fractal}; do
  for fill in ${VARIANTS:-as-is measured-filled filled-first}; do
    name="$generator-$fill-${width}x$height"
    set -- --generate "$generator" --width "$width" --height "$height" --seed 1 \
      --runs "$runs" -j "$jobs" --rain "$rains" --channel-threshold "$threshold" \
      --stats-summary "$out/$name.json" -q
    [ "$fill" = as-is ] || set -- "$@" --stats-filled
    [ "$fill" = filled-first ] && set -- "$@" --fill-depressions
    "$batch" "$@"
    echo "$name"
  done
done
