#!/usr/bin/env bash
# Builds and runs the benchmarks of the core, the window, the file formats and the
# elevation rasters; extra
# arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
for bench in korvalen_bench korvalen_ui_bench korvalen_files_bench korvalen_raster_bench; do
  build/bench/$bench "$@"
done
