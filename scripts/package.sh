#!/usr/bin/env bash
# Builds the Debian package into build-package/packages/ (VP_BUILD_DIR for
# another folder): a Release build without the tests, with Debian's own
# build flags (dpkg-buildflags: -g -O2, fortified calls, stack protection,
# format checks, read-only relocations bound at start), its programs and
# libraries stripped in the package and their debug information kept beside
# it in packages/debug/.build-id/, its files' times those of the commit
# (SOURCE_DATE_EPOCH unless set). Arguments go to cmake --build (e.g. -j 6).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export VP_BUILD_DIR="${VP_BUILD_DIR:-$top/build-package}"
export VP_BUILD_TYPE=Release
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$top" log -1 --format=%ct)"
  export SOURCE_DATE_EPOCH
fi
# Debian's flags, given to every configure of the folder (an initial cache
# that overrides), so that a folder configured before gets them too. The
# build maps its own folders out of the binaries (cmake/ReleaseFlags.cmake),
# so dpkg's mapping of the current folder is left out.
flag() {
  DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath" dpkg-buildflags --get "$1"
}
mkdir -p "$VP_BUILD_DIR"
flags="$VP_BUILD_DIR/debian-flags.cmake"
cat > "$flags" <<CMAKE
set(CMAKE_C_FLAGS "$(flag CPPFLAGS) $(flag CFLAGS)" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS "$(flag CPPFLAGS) $(flag CXXFLAGS)" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "" FORCE)
foreach(kind EXE SHARED MODULE)
  set(CMAKE_\${kind}_LINKER_FLAGS "$(flag LDFLAGS)" CACHE STRING "" FORCE)
endforeach()
CMAKE
export VP_CMAKE_ARGS="-C $flags -DVP_BUILD_TESTS=OFF ${VP_CMAKE_ARGS:-}"
"$top/scripts/build.sh" "$@" --target runtime package
ls "$VP_BUILD_DIR"/packages/*.deb
