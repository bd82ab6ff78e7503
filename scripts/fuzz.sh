#!/usr/bin/env bash
# Runs the libFuzzer targets of tests/fuzz: scripts/fuzz.sh TARGET|all SECONDS
# Builds them first into build-fuzz (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer; VP_FUZZ_BUILD_DIR overrides). New inputs the
# fuzzer finds go to build-fuzz/fuzz/corpus/TARGET, faults to
# build-fuzz/fuzz/faults/TARGET; the exit status is non-zero when one was found.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:?usage: scripts/fuzz.sh TARGET|all SECONDS}"
seconds="${2:?usage: scripts/fuzz.sh TARGET|all SECONDS}"
build="${VP_FUZZ_BUILD_DIR:-$top/build-fuzz}"
jobs="${VP_FUZZ_JOBS:-6}"

if [ -z "${VP_FUZZ_NO_BUILD:-}" ]; then
  VP_COMPILER=clang VP_BUILD_DIR="$build" VP_BUILD_TYPE="${VP_BUILD_TYPE:-RelWithDebInfo}" \
    VP_CMAKE_ARGS="-DVP_BUILD_FUZZ=ON ${VP_CMAKE_ARGS:-}" "$top/scripts/build.sh" -j "$jobs" --target fuzz_all >/dev/null
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="suppressions=$top/scripts/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo

if [ "$target" = all ]; then
  targets=$(cd "$build/fuzz" && ls fuzz_* | grep -v '^fuzz_make_seeds$' | sed 's/^fuzz_//')
else
  targets="$target"
fi

status=0
for t in $targets; do
  corpus="$build/fuzz/corpus/$t" faults="$build/fuzz/faults/$t"
  mkdir -p "$corpus" "$faults"
  echo "== $t: ${seconds}s"
  # Dictionaries and stores are whole files: allow inputs as large as the seeds.
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
        -max_len=2000000 -print_final_stats=1 -artifact_prefix="$faults/" \
        "$corpus" "$build/fuzz/seeds/$t" 2>"$build/fuzz/$t.log"; then
    echo "!! $t found a fault: see $build/fuzz/$t.log and $faults/"
    tail -30 "$build/fuzz/$t.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/fuzz/$t.log" | tr '\n' ' '
    echo
  fi
done
exit $status
