#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_TESTS=OFF -DQUORVEX_BENCH=OFF >/dev/null
cmake --build build --target quorvex quorvex-cloud
exec build/quorvex "$@"
