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

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0}"
export LSAN_OPTIONS="suppressions=$top/scripts/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$top/scripts/sanitizer/ubsan.supp"
export QT_QPA_PLATFORM=offscreen LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo

if [ "$target" = all ]; then
  targets=$(cd "$build/fuzz" && ls fuzz_* | grep -v '^fuzz_make_seeds$' | sed 's/^fuzz_//')
else
  targets="$target"
fi

# One target: its log in fuzz/TARGET.log, a line of figures or the fault.
run_one() {
  local t="$1" corpus="$build/fuzz/corpus/$1" faults="$build/fuzz/faults/$1"
  mkdir -p "$corpus" "$faults"
  # Dictionaries and stores are whole files: inputs may be as large as the seeds.
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
       -max_len=2000000 -print_final_stats=1 -artifact_prefix="$faults/" \
       "$corpus" $( [ -d "$build/fuzz/seeds/$t" ] && echo "$build/fuzz/seeds/$t" ) >"$build/fuzz/$t.log" 2>&1; then
    echo "== $t (${seconds}s): $(grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/fuzz/$t.log" | tr '\n' ' ')"
  else
    echo "!! $t found a fault: see $build/fuzz/$t.log and $faults/"
    tail -40 "$build/fuzz/$t.log"
    return 1
  fi
}

# VP_FUZZ_PARALLEL targets at a time (1 unless set).
parallel="${VP_FUZZ_PARALLEL:-1}"
status=0
pids=()
for t in $targets; do
  run_one "$t" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$parallel" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || status=1
done
exit $status
