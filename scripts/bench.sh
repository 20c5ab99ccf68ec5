#!/usr/bin/env bash
# Builds and runs the benchmarks of the core, the window, the file formats, the
# elevation rasters and the 3D view; extra
# arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
for bench in korvalen_bench korvalen_ui_bench korvalen_files_bench korvalen_raster_bench; do
  build/bench/$bench "$@"
done
# The 3D view draws with OpenGL: on X11 under Xvfb, with Mesa's software renderer.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  build/bench/korvalen_3d_bench "$@"
# The Python module's, against the batch's own code and a copy, in the same run.
PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py
