#!/usr/bin/python3
"""Writes a renamed copy of a free font for the font tests.

  make_renamed_font.py SOURCE OUTPUT FAMILY POSTSCRIPT [LANG:LOCALIZED]... [--keep TEXT]

The copy's family, full and PostScript names are FAMILY and POSTSCRIPT
(English); each LANG:LOCALIZED adds the family name in another language of
the name table (ja, zh-Hans, zh-Hant, ko). With --keep only the characters of
TEXT (and printable ASCII) are kept, which keeps the copy small. The font
source is one of the system's font packages; nothing is downloaded.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

WINDOWS_LANGUAGES = {"en": 0x0409, "ja": 0x0411, "ko": 0x0412, "zh-Hans": 0x0804, "zh-Hant": 0x0404}


def main(argv):
    keep = None
    if "--keep" in argv:
        i = argv.index("--keep")
        keep = argv[i + 1]
        argv = argv[:i] + argv[i + 2:]
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    source, output, family, postscript = argv[1:5]
    localized = [a.split(":", 1) for a in argv[5:]]
    font = TTFont(source, fontNumber=0)
    if keep is not None:
        options = subset.Options()
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        options.layout_features = ["*"]
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=keep + "".join(chr(c) for c in range(0x20, 0x7F)))
        subsetter.subset(font)
    name = font["name"]
    name.names = [r for r in name.names if r.nameID not in (1, 2, 3, 4, 6, 16, 17, 18)]
    for lang, localized_family in [("en", family)] + [tuple(p) for p in localized]:
        lid = WINDOWS_LANGUAGES[lang]
        name.setName(localized_family, 1, 3, 1, lid)
        name.setName("Regular", 2, 3, 1, lid)
        name.setName(localized_family, 4, 3, 1, lid)
    name.setName(postscript, 6, 3, 1, 0x0409)
    name.setName(postscript + ";test", 3, 3, 1, 0x0409)
    if "CFF " in font:
        font["CFF "].cff.fontNames = [postscript]
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
