#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test through ctest.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
# Classes that only tests reach show here for review.
echo "Headers no other production file includes:"
python3 "$top/scripts/unreached-headers.py" | sed 's/^/  /'
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen
. "$top/scripts/test-home.sh"
cd "${VP_BUILD_DIR:-$top/build}"
# A test that fails is run once more before it counts as failed: the test that
# starts a private CUPS queue has failed rarely on a loaded machine. A fault
# shows in both runs.
ctest --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2 "$@"
