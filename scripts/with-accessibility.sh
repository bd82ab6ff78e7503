#!/bin/sh
# Runs a program (a window benchmark, a test) with the desktop's
# accessibility layer really on, as with a screen reader running: on a
# private X server (Xvfb) with Qt's X11 platform, in a private D-Bus session
# whose accessibility bus is started before the program, and with Qt's
# bridge to that bus kept on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON). Under the offscreen platform Qt has no
# bridge: QAccessible::setActive(true) leaves QAccessible::isActive() false
# and the accessible path untried.
#
#   scripts/with-accessibility.sh build/bench/contactlist_window_bench
#
# Needs xvfb-run, dbus-run-session and at-spi2-core (its bus launcher).
set -eu
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2; exit 2; }
for tool in xvfb-run dbus-run-session dbus-send; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done
# The display's number comes from the process's own, so runs of several
# tests at once do not race for one.
exec xvfb-run -a -n $((300 + $$ % 600)) -s "-screen 0 1600x1000x24" dbus-run-session -- sh -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
        || { echo "the accessibility bus does not start (at-spi2-core missing?)" >&2; exit 1; }
    export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 VARNO_LIST_BENCH_ACCESSIBLE=1
    exec "$@"' sh "$@"
