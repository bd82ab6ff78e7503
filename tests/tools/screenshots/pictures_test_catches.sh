#!/usr/bin/env bash
# The pictures check fails on a small tree whose guide names a picture the
# screenshot tool does not make, and passes once the guide names a made one.
set -euo pipefail
top="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools/screenshots" "$work/docs/images" "$work/resources/linux"
cp "$top/tools/screenshots/make-screenshots.sh" "$work/tools/screenshots/"
for p in $(bash "$top/tools/screenshots/make-screenshots.sh" --list); do echo png > "$work/docs/images/$p"; done
echo '<component/>' > "$work/resources/linux/jp.co.tessaro.VarnoPellik.metainfo.xml"
echo '![a window](docs/images/no-such-window.png)' > "$work/README.md"
if bash "$top/tests/tools/screenshots/pictures_test.sh" "$work" > "$work/out.txt"; then
  echo "FAIL: a guide naming no-such-window.png passed"; exit 1
fi
grep -q 'no-such-window.png' "$work/out.txt" || { cat "$work/out.txt"; echo "FAIL: the picture is not named"; exit 1; }
echo "![a window](docs/images/$(bash "$top/tools/screenshots/make-screenshots.sh" --list | head -n 1))" > "$work/README.md"
bash "$top/tests/tools/screenshots/pictures_test.sh" "$work" || { echo "FAIL: a made picture was refused"; exit 1; }
