#!/usr/bin/env bash
# Configures and builds everything into build/. Warnings are errors on CI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVALEN_WERROR="$werror" >/dev/null
cmake --build build
