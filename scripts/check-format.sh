#!/usr/bin/env bash
# Lists the C++ sources that differ from the project's .clang-format and fails
# when there is any (scripts/format-tree.sh formats them).
set -euo pipefail
cd "$(dirname "$0")/.."
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' |
  xargs -0 -r clang-format --dry-run 2>"$report"; then
  cat "$report" >&2
  echo "clang-format failed" >&2
  exit 1
fi
mapfile -t differ < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' "$report" | sort -u)
if [ ${#differ[@]} -gt 0 ]; then
  printf '%s\n' "${differ[@]}"
  echo "${#differ[@]} files differ from .clang-format: run scripts/format-tree.sh" >&2
  exit 1
fi
echo "format: every source follows .clang-format"
