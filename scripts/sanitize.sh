#!/usr/bin/env bash
# Builds the libraries, the command line and the tests of data, ledger,
# maintenance and the command line with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/, and runs those tests on both
# back ends. The window tests are left out: they drive the same domain code
# through widgets, and building the user interface a second time with the
# sanitizers would double the time of a CI run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folders=(data ledger maintenance cli)
ZK_BUILD_DIR="$top/build-asan" ZK_BUILD_TARGETS="zokamo-cli ${folders[*]/#/tests_}" \
  "$top/scripts/build.sh" -DZK_SANITIZE=ON -DZK_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
cd "$top/build-asan"
labels=$(IFS='|'; echo "^(${folders[*]})\$")
QT_QPA_PLATFORM=offscreen "$top/scripts/with-pg.sh" ctest --output-on-failure -j 2 -L "$labels" "$@"
