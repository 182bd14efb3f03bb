#!/usr/bin/env bash
# Plays the game as a person would, on a virtual X display, with the mouse and the keys, and
# checks the save written at quit.
#
#   scripts/play-check.sh [OUT]      (OUT: where the shots and the save go; default /tmp/morvale-play-check)
#
# It starts Xvfb on a display number of its own, opens build/morvale in a 540 x 960 window on a
# fresh data folder, and then: drags the view, taps a free spot and builds a tower, waits for it,
# opens its popup and adds a worker, starts the first wave with the button and speeds the game up,
# buys the workers upgrade in the troops popup and builds two towers more, starts the next waves
# with Space, tries the library, opens the settings and switches to German, and quits with Escape -> "Quit the game?".
# A shot is taken after every step (OUT/NN-step.png): look at them. At the end the save is read
# back by a headless run of the game (--dump-scene) and checked: the tower with its two workers,
# the bought worker, the waves played. The exit status is 0 when the checks hold.
#
# Needs Xvfb, xdotool, ImageMagick's import and python3 (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/morvale
out=${1:-/tmp/morvale-play-check}
[ -x "$game" ] || { echo "play-check: build the game first (bash scripts/build.sh build)" >&2; exit 2; }
for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null || { echo "play-check: $tool is missing" >&2; exit 2; }
done
rm -rf "$out"
mkdir -p "$out"
data="$out/data"

# A display number nobody uses.
display=
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=:$n
        break
    fi
done
[ -n "$display" ] || { echo "play-check: no free display number" >&2; exit 2; }

xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1080x1920x24 >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --window 540x960 --seed 7 >"$out/game.log" 2>&1 &
game_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^Morvale$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "play-check: the window did not open (see $out/game.log)" >&2; exit 1; }
sleep 3

step=0
# shot NAME: a picture of the window as it is now.
shot() {
    step=$((step + 1))
    import -window "$window" "$out/$(printf %02d "$step")-$1.png"
}
# tap X Y [WAIT]: a click at a point of the 540 x 960 window.
tap() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.15
    xdotool mousedown 1
    sleep 0.08
    xdotool mouseup 1
    sleep "${3:-0.8}"
}
# drag X0 Y0 X1 Y1: a finger pulled across the battlefield.
drag() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    for i in $(seq 1 12); do
        xdotool mousemove --window "$window" $(($1 + ($3 - $1) * i / 12)) $(($2 + ($4 - $2) * i / 12))
        sleep 0.03
    done
    xdotool mouseup 1
    sleep 0.8
}
# press KEY [WAIT]
press() {
    xdotool key --window "$window" "$1"
    sleep "${2:-0.6}"
}
# A place away from every button, so that no tooltip covers the shot.
rest() { xdotool mousemove --window "$window" 300 470; sleep 0.3; }

shot start
drag 450 650 450 300
shot dragged-up
drag 450 300 450 800
shot dragged-down

# The free spot left of the road, and the tower of its build menu.
tap 125 608
shot build-menu
tap 64 485 0.5
shot tower-placed
sleep 15
shot tower-built

# The tower's popup: one more worker.
tap 130 600 1.2
shot tower-popup
tap 175 362 1.0
shot worker-added
press Escape 1.0

# The first wave by the button: with idle workers the first press asks, the second starts.
tap 270 810 0.4
tap 270 810 1.5
rest
shot wave-1
# The game speed: x2, x4, x8.
press f 0.3
press f 0.3
press f 1.0
shot speed-x8
sleep 12
rest
shot wave-1-over

# The troops popup (open after wave 1): the first row's upgrade, the workers.
tap 55 910 1.2
shot troops
tap 437 251 1.2
shot troops-bought
press Escape 0.8
press Escape 0.8

# The two workers more build towers on the spots right of the road: one tower alone does not
# hold wave 3.
tap 414 608
shot build-menu-right
tap 268 485 0.5
tap 270 608
shot build-menu-middle
tap 166 485 0.5
sleep 15
rest
shot three-towers
# A drag up and down the strip: the view follows it once the strip is taller than the screen.
drag 450 400 450 800
shot strip-dragged-down
drag 450 800 450 300
shot strip-dragged-up

# Waves 2 and 3 by Space (twice: the first press asks about idle workers).
for wave in 2 3; do
    press space 0.4
    press space 1.5
    rest
    shot "wave-$wave"
    sleep 20
    shot "wave-$wave-over"
done
press f 0.3
shot speed-x1

# The library (open after wave 3): its first upgrade, when the wallet allows it.
press l 1.2
shot library
tap 434 246 1.2
shot library-bought
press Escape 0.8
press Escape 0.8

# Settings: the language list, German.
tap 507 37 1.2
shot settings
tap 380 544 1.0
shot languages
tap 376 646 1.0
shot german
press Escape 1.0
rest
shot german-hud

# Escape with no popup open asks first; "Quit" saves and ends the game.
press Escape 1.0
shot quit-asked
tap 370 558 0.5
for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
    echo "play-check: the game did not quit from the quit popup" >&2
    exit 1
fi
wait "$game_pid" || { echo "play-check: the game ended with status $?" >&2; exit 1; }
game_pid=

# The save, read back by the game itself, from a copy so that the check leaves it as it was.
cp -r "$data" "$out/reread"
"$game" --headless --data-dir "$out/reread" --seconds 1 --dump-scene "$out/save.json" 2>>"$out/game.log"
python3 - "$out/save.json" <<'EOF'
import json, sys
scene = json.load(open(sys.argv[1]))
towers = [b for b in scene["buildings"] if b["type"] == "Tower"]
print("wave", scene["wave"]["wave"], "| wallet", scene["wallet"], "| workers", len(scene["workers"]),
      "| towers", [(t["slot"], t["state"], t["workers"], t["health"]) for t in towers])
faults = []
if not any(t["workers"] >= 2 for t in towers):
    faults.append("no tower with the two workers it was given")
if len(scene["workers"]) < 4:
    faults.append("the worker bought in the troops popup is missing")
if scene["wave"]["wave"] < 3:
    faults.append("fewer than the three waves played")
for fault in faults:
    print("play-check:", fault, file=sys.stderr)
sys.exit(1 if faults else 0)
EOF
# The game started again on that save reads in the language chosen before the quit.
step=$((step + 1))
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --data-dir "$out/reread" --seconds 3 --window 540x960 \
    --screenshot "$out/$(printf %02d "$step")-started-again.png" 2>>"$out/game.log"
echo "play-check: the save holds what was played; the shots are in $out"
