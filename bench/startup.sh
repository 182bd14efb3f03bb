#!/usr/bin/env bash
# Headless start to the game scene (a run of a tenth of a second: the game scene is up by its
# third frame) against a whole process that reads and checks data.json, median wall time of
# ROUNDS runs each (default 21):
#   bash bench/startup.sh [BINARY] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
binary="${1:-$here/../build/morvale}"
rounds="${2:-21}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$binary" "$rounds" "$here/../assets/data.json" "$work" <<'PY'
import statistics, subprocess, sys, time
binary, rounds, data, work = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def timed(args):
    start = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start
start, parse = [], []
for r in range(rounds):
    start.append(timed([binary, "--headless", "--seconds", "0.1", "--data-dir", f"{work}/d{r}"]))
    parse.append(timed([binary, "--check-data", data]))
s, p = statistics.median(start), statistics.median(parse)
print(f"headless start {1000 * s:.1f} ms, data.json parse (whole process) {1000 * p:.1f} ms: {s / p:.2f}x")
PY
