#!/usr/bin/env bash
# Installs what playing needs (when it is missing), builds the game alone (no tests, no
# benchmarks) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
if [ -f build/CMakeCache.txt ]; then
  # A build folder of the test command: build only the program in it.
  cmake --build build -j"$(nproc)" --target morvale
else
  scripts/build.sh build -DMORVALE_TESTS=OFF -DMORVALE_BENCH=OFF
fi
exec build/morvale "$@"
