#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, then the
# address + undefined-behaviour sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The play command may have made build/ without the tests: ask for them.
scripts/build.sh build -DMORVALE_TESTS=ON -DMORVALE_BENCH=ON
(cd build && ctest --output-on-failure -j"$(nproc)")
# The desktop files through their validators, and the .deb.
scripts/check-package.sh build
if [ "${MORVALE_SKIP_SANITIZE:-0}" != 1 ]; then
  scripts/build.sh build-sanitize -DMORVALE_SANITIZE=ON -DMORVALE_BENCH=OFF -DMORVALE_WINDOW=OFF
  (cd build-sanitize && ctest --output-on-failure -j"$(nproc)")
fi
