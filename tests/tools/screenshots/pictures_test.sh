#!/usr/bin/env bash
# Every picture a guide (README.md, docs/**/*.md) or the AppStream metainfo
# names is one the screenshot tool makes, and each is in docs/images.
set -euo pipefail
top="$1"
tool="$top/tools/screenshots/make-screenshots.sh"
made="$(bash "$tool" --list | sort -u)"
[ -n "$made" ] || { echo "FAIL: the screenshot tool lists no pictures"; exit 1; }
status=0
named="$(
  { grep -rhoE '\]\([^)]*images/[^)]+\.png\)' "$top/README.md" "$top/docs" --include='*.md' || true
    grep -hoE '/screenshots/[^<]+\.png' "$top/resources/linux/jp.co.tessaro.VarnoPellik.metainfo.xml" || true
  } | sed -E -e 's|.*images/([^)]+\.png)\)|\1|' -e 's|^/screenshots/||' | sort -u)"
[ -n "$named" ] || { echo "FAIL: no guide names a picture"; exit 1; }
for picture in $named; do
  if ! grep -qxF "$picture" <<< "$made"; then
    echo "FAIL: a guide names $picture, which the screenshot tool does not make"
    grep -rlF "images/$picture" "$top/README.md" "$top/docs" || true
    status=1
  fi
done
for picture in $made; do
  [ -s "$top/docs/images/$picture" ] || { echo "FAIL: docs/images/$picture is missing (run the screenshots target)"; status=1; }
done
# Nothing in docs/images that the tool does not make: old pictures go.
for file in "$top"/docs/images/*.png; do
  [ -e "$file" ] || continue
  grep -qxF "$(basename "$file")" <<< "$made" || { echo "FAIL: $file is not made by the screenshot tool"; status=1; }
done
[ "$status" = 0 ] && echo "pictures: $(wc -w <<< "$named") named, all made by the tool"
exit "$status"
