#!/usr/bin/env bash
# scripts/unreached-headers.py over a small tree: a header only its own source
# and a test include is listed, one another source includes is not, one named
# in the allow-list is printed apart with its reason, an allow-list entry
# whose header is reached is stale, and the script always exits 0.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/src/A" "$work/tests"
cp "$script" "$work/scripts/unreached-headers.py"
touch "$work/src/A/Dead.h" "$work/src/A/Waiting.h" "$work/src/A/Used.h"
echo '#include "A/Dead.h"' > "$work/src/A/Dead.cpp"
echo '#include "A/Dead.h"' > "$work/tests/Dead_test.cpp"
echo '#include "A/Used.h"' > "$work/src/A/User.cpp"
cat > "$work/scripts/unreached-allowed.txt" <<'LIST'
# a comment

src/A/Waiting.h  # waits for: Later subsystem
src/A/Used.h  # waits for: Something built since
LIST

out="$(python3 "$work/scripts/unreached-headers.py" 2>"$work/err")"
fail() { echo "FAIL: $1"; echo "--- output:"; echo "$out"; exit 1; }
# The output goes to grep as a here-string, never through a pipe: grep -q
# stops at its first match, and under pipefail the writer that loses the rest
# of its lines (echo writes one line at a time) would fail a passing check.
[ "$(head -1 <<<"$out")" = "src/A/Dead.h" ] || fail "the unreached header comes first"
grep -qx '  src/A/Waiting.h  # waits for: Later subsystem' <<<"$out" || fail "allowed header with its reason"
grep -q '^Stale entries' <<<"$out" || fail "stale entries are named"
grep -qx '  src/A/Used.h' <<<"$out" || fail "the reached header is stale"
[ "$(grep -c 'Used.h' <<<"$out")" = 1 ] || fail "a reached header is not listed as unreached"
grep -q '^1 headers .* 1 more allowed' "$work/err" || fail "the summary counts both groups"

# Without an allow-list every unreached header is listed.
rm "$work/scripts/unreached-allowed.txt"
out="$(python3 "$work/scripts/unreached-headers.py" 2>/dev/null)"
[ "$out" = "$(printf 'src/A/Dead.h\nsrc/A/Waiting.h')" ] || fail "plain list without an allow-list"
echo "unreached-headers: all checks passed"
