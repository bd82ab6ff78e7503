#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info by default).
# VP_COMPILER=clang builds with clang/clang++ (as CC=clang CXX=clang++ does);
# a build folder keeps the compiler it was first configured with.
# VP_JOBS limits the parallel compile jobs (default: the number of processors).
set -euo pipefail
if [ "${VP_COMPILER:-}" = clang ]; then
  export CC=clang CXX=clang++
fi
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VP_BUILD_DIR:-$top/build}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths inside the tree are hashed relative to it, so that a clone elsewhere
  # (a fresh CI checkout) reuses what other checkouts compiled.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}"
  # Debug information names the build folder, which ccache hashes by default:
  # without this no other folder would ever hit the cache.
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VP_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" ${VP_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "${VP_JOBS:-$(nproc)}" "$@"
