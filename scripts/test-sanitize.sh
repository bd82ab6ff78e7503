#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer:
# builds with clang into build-asan (VP_ASAN_BUILD_DIR overrides), the fuzz
# targets included, runs every test through ctest, then runs each fuzz target
# for VP_FUZZ_SECONDS (15 unless set; 0 skips the pass), all at once.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VP_ASAN_BUILD_DIR:-$top/build-asan}"
"$top/scripts/setup.sh"
VP_COMPILER=clang VP_BUILD_DIR="$build" VP_CMAKE_ARGS="-DVP_BUILD_FUZZ=ON ${VP_CMAKE_ARGS:-}" "$top/scripts/build.sh"

# Only faults of outside libraries are suppressed (scripts/sanitizer/*.supp).
# Full stacks (Qt has no frame pointers), so suppressions can name Qt functions.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0}"
export LSAN_OPTIONS="suppressions=$top/scripts/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$top/scripts/sanitizer/ubsan.supp"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen
. "$top/scripts/test-home.sh"
# Failures count as in scripts/test.sh: only outside tests get a second run.
. "$top/scripts/ctest-run.sh"
(cd "$build" && vp_run_ctest 900 "$@")

seconds="${VP_FUZZ_SECONDS:-15}"
if [ "$seconds" != 0 ]; then
  VP_FUZZ_BUILD_DIR="$build" VP_FUZZ_NO_BUILD=1 VP_FUZZ_PARALLEL="$(nproc)" "$top/scripts/fuzz.sh" all "$seconds"
fi
