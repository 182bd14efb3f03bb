#!/usr/bin/env bash
# Checks that every C and C++ file of the repository is formatted as the committed .clang-format
# says; names each file that is not and fails. `clang-format -i FILE` puts one right.
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is missing: run scripts/install-deps.sh" >&2
  exit 1
fi
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.c' '*.cc' '*.cpp')
else
  mapfile -t files < <(find src tests bench fuzz packaging scripts -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) | sort)
fi
# A file removed but not yet committed is not there to check.
existing=()
for file in "${files[@]}"; do
  [ -f "$file" ] && existing+=("$file")
done
files=("${existing[@]}")
# One clang-format run over them all (a few seconds); it says file:line:col for each place that
# differs, and fails on any of them or on a style it cannot read.
status=0
output=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --style=file --dry-run --Werror 2>&1) || status=$?
mapfile -t differ < <(printf '%s\n' "$output" |
  sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differ[@]} -gt 0 ]; then
  echo "check-format: ${#differ[@]} file(s) differ from .clang-format ($(clang-format --version)):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  echo "check-format: format them with clang-format -i" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  printf '%s\n' "$output" >&2
  echo "check-format: clang-format failed" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
