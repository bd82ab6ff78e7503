#!/usr/bin/env python3
"""Builds the old-address conversion dictionary from a table of municipal
mergers and renamings.

Input: UTF-8 tab-separated lines (lines starting with '#' are comments)
    old address, postal code, prefecture, city, district, rest, kind, office
where the old address is written as it was before the change (prefecture,
municipality and, where the change split it, the district), the next five
columns are the current form, kind is 0 for an area postal code and 2 for a
business postal code of one office, and office is that office's name.

Output: the dictionary the converter reads: the line "VPPMCONV 1", then the
rows, checked, normalised (postal codes as 123-4567), de-duplicated and
sorted by old address.

    make_pmconv_dic.py mergers.tsv pmconv.dic
"""
import re
import sys
import unicodedata


def fail(line_no, text):
    sys.exit(f"line {line_no}: {text}")


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    rows = set()
    with open(argv[1], encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) != 8:
                fail(n, f"{len(cols)} columns, 8 expected")
            cols = [unicodedata.normalize("NFC", c.strip()) for c in cols]
            old, zip_code, pref, city, district, rest, kind, office = cols
            if not old or not pref or not city:
                fail(n, "old address, prefecture and city are required")
            digits = unicodedata.normalize("NFKC", zip_code).replace("-", "")
            if not re.fullmatch(r"\d{7}", digits):
                fail(n, f"postal code {zip_code!r}")
            if kind not in ("0", "2"):
                fail(n, f"kind {kind!r}")
            if kind == "2" and not office:
                fail(n, "a business postal code needs its office")
            if (pref + city + district).startswith(old):
                fail(n, "the current form must differ from the old address")
            rows.add((old, digits[:3] + "-" + digits[3:], pref, city, district, rest, kind, office))
    with open(argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write("VPPMCONV 1\n")
        for row in sorted(rows):
            out.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main(sys.argv)
