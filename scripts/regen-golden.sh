#!/usr/bin/env bash
# Rewrites tests/cli/golden/*.csv from the command line's present output, for a change that is meant (review the diff).
set -euo pipefail; cd "$(dirname "$0")/.." && cmake --build build --target tst_golden && ZK_REGEN_GOLDEN=1 ctest --test-dir build -R '^tst_golden$' --output-on-failure
