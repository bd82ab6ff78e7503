#!/usr/bin/env python3
"""Writes the six rare-kanji dictionaries of the rare-kanji panel from the
Unihan database of the Debian package unicode-data (/usr/share/unicode).

Outputs (UTF-8, lines ended by CR LF), in OUTPUT_DIR:
  JinmeiGaijiIchiran.txt   the name kanji (jinmeiyo kanji), as one text
  YomiNoTaiou.txt          reading in hiragana "=" kanji with that reading
  BushuNoTaiou.txt         radical code "=" kanji under that radical
  BushuKakusuuNoTaiou.txt  radical stroke count "=" radical codes, ","-separated
  SoukakusuuNoTaiou.txt    total stroke count "=" kanji with that count
  ItaijiIchiran.txt        one group of variant kanji a line

The kanji taken are those of the Japanese character sets (JIS X 0208,
JIS X 0212, JIS X 0213, the IBM extension) and the joyo and jinmeiyo lists.
Unihan's variant links miss some of the old and new forms that names use;
NAME_VARIANTS adds them. A radical code is the Kangxi
radical number written with three digits (001 to 214); its glyph image is
"cd_efrad<code>.png" (tools/gaiji/render_radicals).

Usage: make_gaiji_dics.py OUTPUT_DIR [UNIHAN_DIR]
"""
import bz2
import collections
import os
import sys

# Kangxi radical numbers and their stroke counts: radicals first..last have
# the stroke count of their row.
RADICAL_STROKES = [
    (1, 6, 1), (7, 29, 2), (30, 60, 3), (61, 94, 4), (95, 117, 5), (118, 146, 6),
    (147, 166, 7), (167, 175, 8), (176, 186, 9), (187, 194, 10), (195, 200, 11),
    (201, 204, 12), (205, 208, 13), (209, 210, 14), (211, 211, 15), (212, 213, 16),
    (214, 214, 17),
]

# Old and new forms of kanji often met in names, joined into one group each.
NAME_VARIANTS = [
    '斎齋斉齊', '高髙', '崎﨑嵜', '辺邊邉', '沢澤', '浜濱', '桜櫻', '竜龍', '国國', '広廣',
    '恵惠', '真眞', '吉𠮷', '徳德', '富冨', '塚塚', '瀬瀨', '槙槇', '蔵藏', '実實',
    '栄榮', '豊豐', '礼禮', '寿壽', '亀龜', '来來', '円圓', '与與', '万萬', '条條',
    '島嶋嶌', '峰峯', '淵渕渊', '冨富', '隆隆', '祐祐', '福福', '神神', '祥祥',
]

HEPBURN = {}


def _hepburn():
    base = {
        'a': 'あ', 'i': 'い', 'u': 'う', 'e': 'え', 'o': 'お',
        'ka': 'か', 'ki': 'き', 'ku': 'く', 'ke': 'け', 'ko': 'こ',
        'sa': 'さ', 'shi': 'し', 'su': 'す', 'se': 'せ', 'so': 'そ',
        'ta': 'た', 'chi': 'ち', 'tsu': 'つ', 'te': 'て', 'to': 'と',
        'na': 'な', 'ni': 'に', 'nu': 'ぬ', 'ne': 'ね', 'no': 'の',
        'ha': 'は', 'hi': 'ひ', 'fu': 'ふ', 'he': 'へ', 'ho': 'ほ',
        'ma': 'ま', 'mi': 'み', 'mu': 'む', 'me': 'め', 'mo': 'も',
        'ya': 'や', 'yu': 'ゆ', 'yo': 'よ',
        'ra': 'ら', 'ri': 'り', 'ru': 'る', 're': 'れ', 'ro': 'ろ',
        'wa': 'わ', 'wi': 'ゐ', 'we': 'ゑ', 'wo': 'を',
        'ga': 'が', 'gi': 'ぎ', 'gu': 'ぐ', 'ge': 'げ', 'go': 'ご',
        'za': 'ざ', 'ji': 'じ', 'zu': 'ず', 'ze': 'ぜ', 'zo': 'ぞ',
        'da': 'だ', 'di': 'ぢ', 'du': 'づ', 'de': 'で', 'do': 'ど',
        'ba': 'ば', 'bi': 'び', 'bu': 'ぶ', 'be': 'べ', 'bo': 'ぼ',
        'pa': 'ぱ', 'pi': 'ぴ', 'pu': 'ぷ', 'pe': 'ぺ', 'po': 'ぽ',
    }
    small = {'a': 'ゃ', 'u': 'ゅ', 'o': 'ょ'}
    for head, kana in {'ky': 'き', 'sh': 'し', 'ch': 'ち', 'ny': 'に', 'hy': 'ひ', 'my': 'み',
                       'ry': 'り', 'gy': 'ぎ', 'j': 'じ', 'by': 'び', 'py': 'ぴ'}.items():
        for v, s in small.items():
            base[head + v] = kana + s
    base['she'] = 'しぇ'
    base['je'] = 'じぇ'
    base['che'] = 'ちぇ'
    HEPBURN.update(base)


def to_hiragana(romaji):
    """The hiragana of a Hepburn reading, or None when it does not parse."""
    if not HEPBURN:
        _hepburn()
    s = romaji.lower()
    out, i = [], 0
    while i < len(s):
        if s[i] == 'n' and (i + 1 == len(s) or s[i + 1] not in 'aiueoy'):
            out.append('ん')
            i += 1
            continue
        if i + 1 < len(s) and s[i] == s[i + 1] and s[i] not in 'aiueon':
            out.append('っ')
            i += 1
            continue
        if s.startswith('tch', i):
            out.append('っ')
            i += 1
            continue
        for n in (3, 2, 1):
            kana = HEPBURN.get(s[i:i + n])
            if kana:
                out.append(kana)
                i += n
                break
        else:
            return None
    return ''.join(out)


def read_fields(unihan_dir, name, wanted):
    data = collections.defaultdict(dict)
    with bz2.open(os.path.join(unihan_dir, name), 'rt', encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            cp, field, value = line.rstrip('\n').split('\t', 2)
            if field in wanted:
                data[chr(int(cp[2:], 16))][field] = value
    return data


def codepoints(value):
    out = []
    for item in value.split():
        item = item.split('<')[0]
        if item.startswith('U+'):
            out.append(chr(int(item[2:], 16)))
    return out


def write(path, lines):
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write('\r\n'.join(lines) + '\r\n')


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    unihan = sys.argv[2] if len(sys.argv) == 3 else '/usr/share/unicode'
    os.makedirs(out_dir, exist_ok=True)

    maps = read_fields(unihan, 'Unihan_OtherMappings.txt.bz2',
                       {'kJis0', 'kJis1', 'kJIS0213', 'kIBMJapan', 'kJoyoKanji', 'kJinmeiyoKanji'})
    irg = read_fields(unihan, 'Unihan_IRGSources.txt.bz2',
                      {'kTotalStrokes', 'kRSUnicode', 'kCompatibilityVariant'})
    readings = read_fields(unihan, 'Unihan_Readings.txt.bz2', {'kJapaneseOn', 'kJapaneseKun'})
    variants = read_fields(unihan, 'Unihan_Variants.txt.bz2',
                           {'kZVariant', 'kSemanticVariant', 'kSpecializedSemanticVariant',
                            'kTraditionalVariant', 'kSimplifiedVariant'})

    kanji = sorted(c for c, f in maps.items() if f)
    universe = set(kanji)
    jinmei = [c for c in kanji if 'kJinmeiyoKanji' in maps[c]]

    # 0: the name kanji.
    write(os.path.join(out_dir, 'JinmeiGaijiIchiran.txt'), [''.join(jinmei)])

    # 1: readings.
    by_reading = collections.defaultdict(list)
    for c in kanji:
        seen = set()
        for field in ('kJapaneseKun', 'kJapaneseOn'):
            for r in readings.get(c, {}).get(field, '').split():
                kana = to_hiragana(r)
                if kana and kana not in seen:
                    seen.add(kana)
                    by_reading[kana].append(c)
    write(os.path.join(out_dir, 'YomiNoTaiou.txt'),
          [f'{r}={"".join(cs)}' for r, cs in sorted(by_reading.items())])

    # 2: radicals.
    by_radical = collections.defaultdict(list)
    for c in kanji:
        rs = irg.get(c, {}).get('kRSUnicode')
        if not rs:
            continue
        radical, _, rest = rs.split()[0].partition('.')
        radical = int(radical.rstrip("'").rstrip("'"))
        by_radical[radical].append((int(rest or 0), c))
    write(os.path.join(out_dir, 'BushuNoTaiou.txt'),
          [f'{r:03d}={"".join(c for _, c in sorted(cs))}' for r, cs in sorted(by_radical.items())])
    write(os.path.join(out_dir, 'BushuKakusuuNoTaiou.txt'),
          [f'{strokes}=' + ','.join(f'{r:03d}' for r in range(first, last + 1) if r in by_radical)
           for first, last, strokes in RADICAL_STROKES])

    # 3: total stroke counts.
    by_strokes = collections.defaultdict(list)
    for c in kanji:
        total = irg.get(c, {}).get('kTotalStrokes')
        if total:
            by_strokes[int(total.split()[0])].append(c)
    write(os.path.join(out_dir, 'SoukakusuuNoTaiou.txt'),
          [f'{n}={"".join(cs)}' for n, cs in sorted(by_strokes.items())])

    # 4: variant groups: kanji joined by their variant links, both ends Japanese.
    parent = {}

    def find(c):
        while parent.get(c, c) != c:
            c = parent[c]
        return c

    def union(a, b):
        ra, rb = find(a), find(b)
        if ra != rb:
            parent[max(ra, rb)] = min(ra, rb)

    for c in kanji:
        for field, value in variants.get(c, {}).items():
            for v in codepoints(value):
                if v in universe and v != c:
                    union(c, v)
    for c, fields in irg.items():
        target = codepoints(fields.get('kCompatibilityVariant', ''))
        if target and target[0] in universe and c in universe:
            union(c, target[0])
    for group in NAME_VARIANTS:
        for c in group:
            if c not in universe:
                universe.add(c)
                kanji.append(c)
                maps.setdefault(c, {})
            union(group[0], c)
    groups = collections.defaultdict(list)
    for c in kanji:
        groups[find(c)].append(c)
    common = {c for c in kanji if 'kJoyoKanji' in maps[c] or 'kJinmeiyoKanji' in maps[c]}
    lines = []
    for members in groups.values():
        if len(members) < 2 or len(members) > 12:
            continue
        # The commonly used forms first, so that they are the line's key.
        members.sort(key=lambda c: (c not in common, c))
        lines.append(''.join(members))
    lines.sort()
    write(os.path.join(out_dir, 'ItaijiIchiran.txt'), lines)


if __name__ == '__main__':
    main()
