#!/usr/bin/env bash
# Installs missing Debian packages, then configures and builds into build/
# (ZK_BUILD_DIR: another folder; ZK_BUILD_TARGETS: only these targets).
# Arguments are passed to the cmake configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${ZK_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh"
# A compiler cache, when the machine has one, makes rebuilds from fresh clones quick.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout are hashed relative to it, so a clone in another
  # folder reuses what an earlier build compiled. (The relaxed checks that let
  # ccache reuse precompiled headers are set by cmake/ZkGates.cmake.)
  export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=true
fi
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
read -r -a targets <<<"${ZK_BUILD_TARGETS:-all}"
cmake --build "$dir" --target "${targets[@]}"
