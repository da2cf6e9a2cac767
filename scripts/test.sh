#!/usr/bin/env bash
# Installs, builds (warnings are errors, the benchmarks are compiled too) and
# runs every test. A throw-away PostgreSQL cluster is started for the server
# tests and stopped afterwards, also when tests fail.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" -DZK_WERROR=ON -DZK_BUILD_BENCH=ON
cd "$top/build"
QT_QPA_PLATFORM=offscreen "$top/scripts/with-pg.sh" ctest --output-on-failure -j 2 "$@"
