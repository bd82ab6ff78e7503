#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test through ctest.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
# Any compiler warning of the project's own code fails the build.
VP_CMAKE_ARGS="-DVP_WERROR=ON ${VP_CMAKE_ARGS:-}" "$top/scripts/build.sh"
# Classes that only tests reach show here for review.
echo "Headers no other production file includes:"
python3 "$top/scripts/unreached-headers.py" | sed 's/^/  /'
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen
. "$top/scripts/test-home.sh"
cd "${VP_BUILD_DIR:-$top/build}"
# A failing test counts; only those that start a real outside part get a
# second run, named in the summary when they needed it (ctest-run.sh).
. "$top/scripts/ctest-run.sh"
vp_run_ctest 600 "$@"
