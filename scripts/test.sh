#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds and runs every test: the normal build,
# then the address + undefined-behaviour sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Every C++ file as the committed .clang-format has it.
scripts/check-format.sh
# The play command may have made build/ without the tests: ask for them.
scripts/build.sh build -DMORVALE_TESTS=ON -DMORVALE_BENCH=ON
(cd build && ctest --output-on-failure -j"$(nproc)")
# The desktop files through their validators, and the .deb.
scripts/check-package.sh build

# The real window, played with the mouse and the keys on a virtual display (MORVALE_SKIP_PLAY=1 skips it).
if [ "${MORVALE_SKIP_PLAY:-0}" != 1 ]; then
  scripts/play-check.sh build/play-check
fi

if [ "${MORVALE_SKIP_SANITIZE:-0}" != 1 ]; then
  # The window code too, drawn by the software renderer with no display and no sound card.
  # -O1, as the sanitizers advise: half the compile time of -O2, and clearer stacks.
  scripts/build.sh build-sanitize -DMORVALE_SANITIZE=ON -DMORVALE_BENCH=OFF -DMORVALE_WINDOW=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG"
  (cd build-sanitize && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc)")
  # The same play on the real X11 window, under the sanitizers. Leaks are left to the tests above:
  # the X11 and D-Bus libraries SDL loads keep a few allocations to the end, in modules unloaded
  # by then, which no suppression can name.
  if [ "${MORVALE_SKIP_PLAY:-0}" != 1 ]; then
    ASAN_OPTIONS=detect_leaks=0 scripts/play-check.sh --game build-sanitize/morvale build-sanitize/play-check
  fi
fi
