#!/usr/bin/env bash
# The tests of the object store, the address-book window, the contact list's
# window and its print preview, and the CSV and vCard import windows under
# ThreadSanitizer: the code where a worker thread reads, deletes or imports
# into a book beside the window, or renders beside it. Builds with clang into
# build-tsan (VP_TSAN_BUILD_DIR overrides) only these test programs, chosen by
# target name (VP_TSAN_TARGETS, a regular expression, overrides), and runs
# their tests and no others through ctest. A data race, a lock-order
# inversion or a misused lock fails the test it comes from
# (TSAN_OPTIONS halt_on_error, exitcode). VP_TSAN_JOBS bounds the build's
# parallel jobs (all processors unless set); arguments go to ctest. Only
# reports that arise inside Qt's own code, which is not built for
# ThreadSanitizer and whose locks and atomics it cannot see, are suppressed
# (scripts/sanitizer/tsan.supp), each by a Qt library or function.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VP_TSAN_BUILD_DIR:-$top/build-tsan}"
pattern="${VP_TSAN_TARGETS:-^(Store_[A-Za-z]+_test|CMMainWindow_[A-Za-z]+_test|CMWindowPanes_[A-Za-z]+_test|CMListPrint_(PreviewWindow|PrintLayout|PrintValues)_test|ContactList_[A-Za-z]+Window_test|Exchange_(CSVWindow|VCardXMLWindow)_test)$}"
"$top/scripts/setup.sh"
tsan_build() {
  VP_COMPILER=clang VP_BUILD_DIR="$build" VP_CMAKE_ARGS="-DVP_SANITIZE_THREAD=ON ${VP_CMAKE_ARGS:-}" \
    "$top/scripts/build.sh" ${VP_TSAN_JOBS:+-j "$VP_TSAN_JOBS"} "$@"
}
# The store comes first; it also configures the folder, whose targets then
# name the test programs.
tsan_build --target PlatformStore
mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_]*\): .*/\1/p' | grep -E "$pattern" | sort -u)
if [ "${#targets[@]}" = 0 ]; then
  echo "No test program matches $pattern" >&2
  exit 1
fi
tsan_build --target "${targets[@]}"

# The tests each program has, by their suites (the programs list them, as
# ctest's discovery does when it runs); every other test of the folder
# belongs to a program not built here. The second-zone copies of a
# program's tests are left out: the same code again.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen
suites="$(for t in "${targets[@]}"; do
  program="$(find "$build" -type f -name "$t" -perm -u+x | head -n 1)"
  if [ -n "$program" ]; then
    "$program" --gtest_list_tests 2>/dev/null | sed -n 's/^\([A-Za-z0-9_/]*\)\.$/\1/p' || true
  fi
done | sort -u | paste -sd'|')"
if [ -z "$suites" ]; then
  echo "The test programs registered no tests" >&2
  exit 1
fi

# A report stops the program with exit code 66, so that its test fails.
# The memory that C library calls (memcpy, memset, malloc) touch is judged
# wherever the project's code makes them; only calls that a Qt library
# makes itself are passed over, by the suppressions, each with its reason.
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:exitcode=66:second_deadlock_stack=1:history_size=4}:suppressions=$top/scripts/sanitizer/tsan.supp"
. "$top/scripts/test-home.sh"
. "$top/scripts/ctest-run.sh"
(cd "$build" && vp_run_ctest 900 -R "^($suites)\." -E '\.UTC$' "$@")
