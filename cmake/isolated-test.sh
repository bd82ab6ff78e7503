#!/bin/sh
# Runs one test program with its own empty settings, data and state folders,
# so that no test reads what another test (or the user) left in ~/.config or
# ~/.local. A test that names its own folders keeps them.
dir=$(mktemp -d "${TMPDIR:-/tmp}/varno-test.XXXXXX") || exit 1
: "${VARNO_CONFIG_HOME:=$dir/config}"
: "${VARNO_DATA_HOME:=$dir/data}"
: "${VARNO_STATE_HOME:=$dir/state}"
export VARNO_CONFIG_HOME VARNO_DATA_HOME VARNO_STATE_HOME
"$@"
status=$?
rm -rf "$dir"
exit $status
