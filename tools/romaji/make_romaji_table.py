#!/usr/bin/env python3
"""Writes the romaji conversion table "romanji-hiragana.tsv".

Each line is romaji <TAB> hiragana, and a third field "1" marks a doubled
consonant (kk, ss, ...) that converts to a small tsu and advances by one
letter, so that its second letter starts the next syllable.

Usage: make_romaji_table.py OUTPUT
"""
import sys

ROWS = {
    '': 'あいうえお',
    'k': 'かきくけこ', 's': 'さしすせそ', 't': 'たちつてと', 'n': 'なにぬねの',
    'h': 'はひふへほ', 'm': 'まみむめも', 'r': 'らりるれろ',
    'g': 'がぎぐげご', 'z': 'ざじずぜぞ', 'd': 'だぢづでど', 'b': 'ばびぶべぼ',
    'p': 'ぱぴぷぺぽ',
}
VOWELS = 'aiueo'
# Rows whose i-column combines with small ya, yu, yo (kya, sha, ...).
YOON = {
    'ky': 'き', 'sy': 'し', 'sh': 'し', 'ty': 'ち', 'ch': 'ち', 'cy': 'ち', 'ny': 'に',
    'hy': 'ひ', 'my': 'み', 'ry': 'り', 'gy': 'ぎ', 'zy': 'じ', 'jy': 'じ', 'j': 'じ',
    'dy': 'ぢ', 'by': 'び', 'py': 'ぴ',
}
SMALL_Y = {'a': 'ゃ', 'u': 'ゅ', 'o': 'ょ'}
SMALL_V = {'a': 'ぁ', 'i': 'ぃ', 'u': 'ぅ', 'e': 'ぇ', 'o': 'ぉ'}


def rows():
    out = {}
    for c, kana in ROWS.items():
        for v, k in zip(VOWELS, kana):
            out[c + v] = k
    out.update({
        'shi': 'し', 'chi': 'ち', 'tsu': 'つ', 'fu': 'ふ', 'ji': 'じ', 'zi': 'じ',
        'ya': 'や', 'yu': 'ゆ', 'yo': 'よ', 'yi': 'い', 'ye': 'いぇ',
        'wa': 'わ', 'wi': 'うぃ', 'wu': 'う', 'we': 'うぇ', 'wo': 'を',
        'n': 'ん', 'nn': 'ん', "n'": 'ん', 'xn': 'ん',
        'ca': 'か', 'ci': 'し', 'cu': 'く', 'ce': 'せ', 'co': 'こ',
        'qa': 'くぁ', 'qi': 'くぃ', 'qu': 'く', 'qe': 'くぇ', 'qo': 'くぉ',
        'la': 'ぁ', 'li': 'ぃ', 'lu': 'ぅ', 'le': 'ぇ', 'lo': 'ぉ',
        'xa': 'ぁ', 'xi': 'ぃ', 'xu': 'ぅ', 'xe': 'ぇ', 'xo': 'ぉ',
        'xya': 'ゃ', 'xyu': 'ゅ', 'xyo': 'ょ', 'lya': 'ゃ', 'lyu': 'ゅ', 'lyo': 'ょ',
        'xtu': 'っ', 'ltu': 'っ', 'xtsu': 'っ', 'xwa': 'ゎ', 'lwa': 'ゎ',
        'xka': 'ゕ', 'xke': 'ゖ',
        'tsa': 'つぁ', 'tsi': 'つぃ', 'tse': 'つぇ', 'tso': 'つぉ',
        'thi': 'てぃ', 'thu': 'てゅ', 'dhi': 'でぃ', 'dhu': 'でゅ',
        'twu': 'とぅ', 'dwu': 'どぅ', 'whi': 'うぃ', 'whe': 'うぇ', 'who': 'うぉ',
        'she': 'しぇ', 'che': 'ちぇ', 'je': 'じぇ', 'jye': 'じぇ',
        '-': 'ー', ',': '、', '.': '。', '[': '「', ']': '」', '~': '〜',
    })
    for v in VOWELS:
        out['f' + v] = ('ふ' + SMALL_V[v]) if v != 'u' else 'ふ'
        out['v' + v] = ('ゔ' + SMALL_V[v]) if v != 'u' else 'ゔ'
    for prefix, base in YOON.items():
        for v, small in SMALL_Y.items():
            out[prefix + v] = base + small
    out['hu'] = 'ふ'
    out['ti'] = 'ち'
    out['tu'] = 'つ'
    out['si'] = 'し'
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    table = rows()
    lines = [f'{k}\t{v}' for k, v in sorted(table.items())]
    # Doubled consonants: every consonant letter but n.
    for c in sorted('bcdfghjklmpqrstvwxyz'):
        lines.append(f'{c}{c}\tっ\t1')
    lines.append('tc\tっ\t1')  # tchi: っち
    assert all(len(line.split('\t')[0]) <= 4 for line in lines)
    with open(sys.argv[1], 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
