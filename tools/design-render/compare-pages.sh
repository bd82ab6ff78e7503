#!/usr/bin/env bash
# Compares two PDFs page by page: each page's text (pdftotext) and its
# pixels at 150 dpi (pdftoppm), so that a change to the print path can be
# shown to leave what is printed as it was.
#
#   compare-pages.sh OLD.pdf NEW.pdf [FIRST LAST]
#
# Exit status 0 when every page matches, 1 with the differing pages listed.
set -euo pipefail
old="$1" new="$2"
pages=$(pdfinfo "$old" | awk '/^Pages:/ {print $2}')
newPages=$(pdfinfo "$new" | awk '/^Pages:/ {print $2}')
if [ "$pages" != "$newPages" ]; then
  echo "page counts differ: $pages and $newPages"
  exit 1
fi
first="${3:-1}" last="${4:-$pages}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for p in $(seq "$first" "$last"); do
  if ! cmp -s <(pdftotext -f "$p" -l "$p" "$old" -) <(pdftotext -f "$p" -l "$p" "$new" -); then
    echo "page $p: the text differs"
    status=1
  fi
done
# The pixels, a batch of pages at a time so that the folder stays small.
for ((from = first; from <= last; from += 50)); do
  to=$((from + 49 > last ? last : from + 49))
  pdftoppm -r 150 -f "$from" -l "$to" "$old" "$work/old"
  pdftoppm -r 150 -f "$from" -l "$to" "$new" "$work/new"
  for o in "$work"/old-*.ppm; do
    n="$work/new-${o##*/old-}"
    if ! cmp -s "$o" "$n"; then
      echo "page ${o##*/old-}: the pixels differ"
      status=1
    fi
  done
  rm -f "$work"/*.ppm
done
[ "$status" = 0 ] && echo "pages $first-$last: text and pixels identical"
exit "$status"
