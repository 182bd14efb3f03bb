#!/usr/bin/env bash
# Headless start to the game scene (a run of a tenth of a second: the game scene is up by its
# third frame, on a fresh data folder each time) against a bare program that parses data.json
# whole (bench/bare_parse.cpp: nothing of the game linked) and against the game's own
# `--check-data`; median wall time of ROUNDS runs each (default 21):
#   bash bench/startup.sh [BINARY] [ROUNDS]
# The data folders are made under TMPDIR (default /tmp): on a disk the start includes the flushes
# of the save and the statistics at quit, on a tmpfs (TMPDIR=/dev/shm) it does not.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
binary="${1:-$here/../build/morvale}"
rounds="${2:-21}"
bare="$(dirname "$binary")/bare_parse"
[ -x "$bare" ] || bare="$here/../build/bare_parse"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$binary" "$rounds" "$here/../assets/data.json" "$work" "$bare" <<'PY'
import os, statistics, subprocess, sys, time
binary, rounds, data, work, bare = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
def timed(args):
    start = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start
start, check, parse = [], [], []
for r in range(rounds):
    start.append(timed([binary, "--headless", "--seconds", "0.1", "--data-dir", f"{work}/d{r}"]))
    check.append(timed([binary, "--check-data", data]))
    if os.access(bare, os.X_OK):
        parse.append(timed([bare, data]))
s, c = statistics.median(start), statistics.median(check)
line = f"headless start {1000 * s:.1f} ms, --check-data {1000 * c:.1f} ms ({s / c:.2f}x)"
if parse:
    p = statistics.median(parse)
    line += f", bare data.json parse {1000 * p:.1f} ms: {s / p:.2f}x"
print(line)
PY
