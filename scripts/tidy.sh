#!/usr/bin/env bash
# Runs the clang-tidy profile (.clang-tidy) over src/ with the compile commands
# of build/ (scripts/build.sh makes them); fails on any finding.
set -euo pipefail
exec python3 "$(dirname "$0")/tidy.py" "$@"
