#!/bin/sh
# The name-reading library's dynamic symbols: the functions of rupelo.h, and
# no other function or variable of its own.
set -eu
lib=$1
symbols=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBR]$/ {print $3}' | sort)
for wanted in Rupelo_Open Rupelo_Search Rupelo_Close HRupelo_Open HRupelo_Search HRupelo_Close; do
  echo "$symbols" | grep -qx "$wanted" || { echo "missing export: $wanted"; exit 1; }
done
declared=$(sed -n 's/^RUPELO_API [^(]*[ *]\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' "$(dirname "$0")/../../rupelo/rupelo.h" | sort)
extra=$(echo "$symbols" | grep -vxF "$declared" | grep -v '^_' || true)
if [ -n "$extra" ]; then
  echo "exported but not declared in rupelo.h:"; echo "$extra"; exit 1
fi
echo "rupelo exports: $(echo "$symbols" | wc -l) functions"
