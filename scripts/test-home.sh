# Sourced by the test scripts: the tests run with a home folder of their own,
# removed afterwards, so that no test reads or overwrites the settings, fonts
# or caches of the person who runs them.
vp_test_home="$(mktemp -d "${TMPDIR:-/tmp}/vp-test-home.XXXXXX")"
trap 'rm -rf "$vp_test_home"' EXIT
export HOME="$vp_test_home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
# Nor the machine's print server: without one of its own a test finds no
# printer, whatever queues the machine has; a test that prints starts a
# private cupsd (tests/TestSupport/PrivateCups.h), which names itself here.
export CUPS_SERVER="$vp_test_home/no-print-server"
