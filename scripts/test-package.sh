#!/usr/bin/env bash
# Checks what ships and what scripts/run.sh gives a newcomer, each as built:
#  1. the Release package, made as scripts/package.sh makes it (in
#     build-package/, with ccache when it is installed), passes the package
#     test with that build's own tools: lintian without an error or warning,
#     every file under /usr and none naming a folder of the build, its
#     programs stripped and hardened with their debug information beside the
#     package, the packaged programs run from the unpacked package;
#  2. the same package made again in another folder without ccache has the
#     same bytes (its folder is removed afterwards);
#  3. the target "runtime" alone, built in a folder of its own as run.sh
#     builds it, gives the newcomer's first steps (tests/install/
#     FirstSteps_test.cpp): the fonts at the first start, a postal look-up in
#     the wizard, the shipped address sides offline and a card printed from
#     one (its folder is removed afterwards).
# VP_JOBS limits the build's jobs, as in scripts/build.sh.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${VP_JOBS:-$(nproc)}"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen
# The builds keep the caller's home (its ccache and npm caches); the tests
# give their programs homes of their own.
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
if command -v ccache > /dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
fi

release="${VP_PACKAGE_BUILD_DIR:-$top/build-package}"
echo "== The Release package in $release"
VP_BUILD_DIR="$release" "$top/scripts/package.sh" > "$logs/package.log" 2>&1 || { tail -n 60 "$logs/package.log"; exit 1; }
cmake --build "$release" -j "$jobs" --target make_design make_addressbook > /dev/null
bash "$top/tests/packaging/package_test.sh" "$release" "$release/bin/make_design" "$release/bin/make_addressbook"
deb="$(ls "$release"/packages/varnopellik_*.deb)"

again="$release-nocache"
echo "== The same package without ccache in $again"
rm -rf "$again"
VP_BUILD_DIR="$again" VP_CMAKE_ARGS="-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=" \
  "$top/scripts/package.sh" > "$logs/package-nocache.log" 2>&1 || { tail -n 60 "$logs/package-nocache.log"; exit 1; }
other="$(ls "$again"/packages/varnopellik_*.deb)"
if ! cmp -s "$deb" "$other"; then
  unpacked="$(mktemp -d)"
  dpkg-deb -R "$deb" "$unpacked/ccache"
  dpkg-deb -R "$other" "$unpacked/plain"
  diff -rq "$unpacked/ccache" "$unpacked/plain" || true
  rm -rf "$unpacked"
  echo "FAIL: the package built without ccache differs from the one built with it"
  exit 1
fi
rm -rf "$again"

runtime="$top/build-runtime"
echo "== The newcomer's first steps on the target runtime alone, in $runtime"
rm -rf "$runtime"
# With warnings as errors as scripts/test.sh builds (which changes no object),
# so that the objects come from the cache the test build filled.
export VP_CMAKE_ARGS="-DVP_WERROR=ON"
VP_BUILD_DIR="$runtime" "$top/scripts/build.sh" --target runtime > "$logs/runtime.log" 2>&1 \
  || { tail -n 60 "$logs/runtime.log"; exit 1; }
VP_BUILD_DIR="$runtime" "$top/scripts/build.sh" --target Install_FirstSteps_test >> "$logs/runtime.log" 2>&1 \
  || { tail -n 60 "$logs/runtime.log"; exit 1; }
env -u VARNO_RESOURCES "$runtime/tests/Install_FirstSteps_test"
rm -rf "$runtime"
echo "The package and the runtime build passed."
