#!/usr/bin/env bash
# The save benchmarks side by side with Mono's BinaryFormatter on the same wave-170 save:
#   bash bench/save_against_mono.sh [BUILD_DIR]      (needs mono-mcs and mono-runtime)
# prints both timings and how many times Mono's speed ours is (read, write, together).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mcs -nologo -main:MonoSaveBench -out:"$work/Morvale.exe" "$here/../tests/data/fixtures/morvale_fixtures.cs" \
  "$here/mono_save_bench.cs"
MORVALE_SAVE_BENCH_FILE="$work/save.dat" "$build/save_format_bench" --benchmark_filter='BM_Save(Read|Write)$' \
  --benchmark_repetitions=7 --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/ours.json"
read -r _ mono_read _ mono_write _ bytes < <(mono "$work/Morvale.exe" "$work/save.dat")
python3 - "$work/ours.json" "$mono_read" "$mono_write" "$bytes" <<'PY'
import json, sys
runs = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
read, write = runs["BM_SaveRead"], runs["BM_SaveWrite"]
mono_read, mono_write, size = float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
print(f"save of {size} bytes: ours read {read:.1f} us, write {write:.1f} us; Mono read {mono_read:.1f} us, write {mono_write:.1f} us")
print(f"times Mono: read {mono_read / read:.1f}x, write {mono_write / write:.1f}x, together {(mono_read + mono_write) / (read + write):.1f}x")
PY
