#!/usr/bin/env bash
# Builds a Release tree and wraps it as a Debian package in build-release/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZK_BUILD_TESTS=OFF "${launcher[@]}" "$@" >/dev/null
cmake --build "$top/build-release"
(cd "$top/build-release" && cpack -G DEB)
ls "$top"/build-release/zokamo_*.deb
