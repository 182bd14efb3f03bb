#!/usr/bin/env bash
# Plays the game as a person would, in a real window on a virtual X display, with the mouse and
# the keys, from a fresh data folder: the tutorial, buildings, workers, three waves, every popup,
# the language, the quit; then starts it again and checks that the save came back.
#
#   scripts/play-check.sh [--game PROGRAM] [OUT]    (OUT: pictures, logs, saves; default /tmp/morvale-play-check)
#
# Every target is found where the game says it draws it (--view-file); see scripts/play_check.py.
# A picture of every step goes to OUT/NN-step.png: look at them. Exit status 0 when every step
# came about, 1 with a message naming the step that did not, 2 when a tool is missing.
#
# Needs Xvfb, xdotool, ImageMagick's import and python3 (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 scripts/play_check.py "$@"
