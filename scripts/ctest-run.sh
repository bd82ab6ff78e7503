# Sourced by the test scripts: vp_run_ctest TIMEOUT [ctest arguments...] runs
# the tests in the current build folder. A failure counts: only tests
# labelled "outside" (they start a real outside part, such as a private cupsd,
# which can be slow on a loaded machine) run once more when they fail, and
# every test that passed only on that second run is named at the end.
vp_run_ctest() {
  local timeout="$1"
  shift
  local status=0 outside=0
  ctest --output-on-failure -j "$(nproc)" --timeout "$timeout" -LE outside "$@" || status=$?
  # A folder with no outside test among those chosen (the sanitizer runs
  # choose a few programs) skips that pass instead of reporting no tests.
  if ctest -N -L outside "$@" 2>/dev/null | grep -q '^Total Tests: [1-9]'; then
    ctest --output-on-failure -j "$(nproc)" --timeout "$timeout" -L outside "$@" || outside=$?
  fi
  if [ "$outside" != 0 ]; then
    local failed=Testing/Temporary/LastTestsFailed.log first
    first="$(sed 's/^[0-9]*://' "$failed" 2>/dev/null | sort || true)"
    echo "Outside tests that failed, run once more: $(echo "$first" | paste -sd' ')"
    outside=0
    ctest --output-on-failure -j "$(nproc)" --timeout "$timeout" --rerun-failed "$@" || outside=$?
    local still=""
    [ "$outside" = 0 ] || still="$(sed 's/^[0-9]*://' "$failed" 2>/dev/null | sort || true)"
    local retried
    retried="$(comm -23 <(echo "$first") <(echo "$still") | paste -sd' ' || true)"
    [ -z "$retried" ] || echo "Tests that passed only on a retry: $retried"
  fi
  [ "$status" = 0 ] && [ "$outside" = 0 ]
}
