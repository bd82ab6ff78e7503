#!/usr/bin/env bash
# Installs what is needed, builds VarnoPellik with everything it needs at run
# time (the target "runtime": its programs, tools, plugins and data) and starts it.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
"$top/scripts/build.sh" --target runtime
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
exec "${VP_BUILD_DIR:-$top/build}/bin/VarnoPellik" "$@"
