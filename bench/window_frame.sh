#!/usr/bin/env bash
# The windowed game's cost a frame: CPU time and peak memory of a run of SECONDS (default 20)
# on a virtual X display (Xvfb, with Mesa's OpenGL on the processor), as SDL chooses its
# renderer there, or with SDL_RENDER_DRIVER set by the caller:
#   bash bench/window_frame.sh [BINARY] [SECONDS] [WxH]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
binary="${1:-$here/../build/morvale}"
seconds="${2:-20}"
size="${3:-1080x1920}"
work="$(mktemp -d)"
display=":$((200 + RANDOM % 500))"
Xvfb "$display" -screen 0 1920x2000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
DISPLAY="$display" SDL_AUDIODRIVER=dummy /usr/bin/time -f "%U %S %M" -o "$work/time" \
  "$binary" --seconds "$seconds" --window "$size" --data-dir "$work/data" --report "$work/report.json" >/dev/null
read -r user system peak <"$work/time"
frames=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['frames'])" "$work/report.json")
python3 -c "import sys; u,s,k,f=map(float,sys.argv[1:]); print(f'{f:.0f} frames: {1000*(u+s)/f:.2f} ms CPU a frame, peak {k/1024:.0f} MB')" \
  "$user" "$system" "$peak" "$frames"
