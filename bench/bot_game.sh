#!/usr/bin/env bash
# Two-hour bot games of the program, side by side for two builds: the report's simulated
# seconds over its wall seconds, the median of ROUNDS runs each (default 5), in turns so that
# the machine's load falls on both alike. The reports must agree apart from wall_seconds.
#   bash bench/bot_game.sh NEW_BINARY [OLD_BINARY] [ROUNDS]
set -euo pipefail
new="$1"
old="${2:-}"
rounds="${3:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {  # binary label round
  mkdir -p "$work/$2-$3"
  "$1" --headless --autoplay --seed 1 --seconds 7200 --report "$work/$2-$3.json" --data-dir "$work/$2-$3"
}
for round in $(seq "$rounds"); do
  run "$new" new "$round"
  if [ -n "$old" ]; then run "$old" old "$round"; fi
done
python3 - "$work" "$rounds" "$([ -n "$old" ] && echo yes)" <<'PY'
import json, statistics, sys
work, rounds, both = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "yes"
def load(label):
    reports = [json.load(open(f"{work}/{label}-{r}.json")) for r in range(1, rounds + 1)]
    return reports, statistics.median(r["simulated_seconds"] / r["wall_seconds"] for r in reports)
new, new_speed = load("new")
print(f"new: {new_speed:.0f}x real time")
if both:
    old, old_speed = load("old")
    same = all({k: v for k, v in a.items() if k != "wall_seconds"} == {k: v for k, v in b.items() if k != "wall_seconds"}
               for a, b in zip(new, old))
    print(f"old: {old_speed:.0f}x real time; new / old = {new_speed / old_speed:.2f}; reports agree: {same}")
PY
