#!/usr/bin/env bash
# Builds the Debian package into build-package/packages/ (VP_BUILD_DIR for
# another folder): a Release build without the tests, hardened, its files'
# times those of the commit (SOURCE_DATE_EPOCH unless set). Arguments go to
# cmake --build (e.g. -j 6).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export VP_BUILD_DIR="${VP_BUILD_DIR:-$top/build-package}"
export VP_BUILD_TYPE=Release
export VP_CMAKE_ARGS="-DVP_BUILD_TESTS=OFF ${VP_CMAKE_ARGS:-}"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$top" log -1 --format=%ct)"
  export SOURCE_DATE_EPOCH
fi
"$top/scripts/build.sh" "$@" --target package
ls "$VP_BUILD_DIR"/packages/*.deb
