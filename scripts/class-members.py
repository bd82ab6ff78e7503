#!/usr/bin/env python3
"""Prints how many members and bases each class of a header tree has.

A member is every declaration in the class body: functions (signals and
overrides included), fields (each declarator of a multi-field line),
constants, type aliases, friends and nested types. Bases are the entries of
the class head's base list. The reading is lexical (comments, strings and
preprocessor lines are dropped first), which is enough for this tree.

    scripts/class-members.py src/Classes/DesignEditor          # every class
    scripts/class-members.py --over 60 src/Classes/DesignEditor # only the large
"""
import argparse
import os
import re
import sys

HEAD = re.compile(r'\b(class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)'
                  r'(?:\s+final)?\s*(:[^;{]*)?\{')
LABEL = re.compile(r'^\s*(public|private|protected|signals|Q_SIGNALS)'
                   r'(\s+(slots|Q_SLOTS))?\s*:(?!:)')
MACROS = re.compile(r'\b(Q_OBJECT|Q_GADGET)\b|\b(Q_PROPERTY|Q_ENUM|Q_FLAG|Q_INTERFACES|Q_DECLARE_FLAGS)\s*\([^)]*\)')


def strip(text):
    """Comments, string and character literals and preprocessor lines out."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
            out.append(' ')
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    lines = [l for l in ''.join(out).split('\n') if not l.lstrip().startswith('#')]
    return '\n'.join(lines)


def match_brace(text, i):
    """Index just past the brace that closes the one at i."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == '{':
            depth += 1
        elif text[j] == '}':
            depth -= 1
            if depth == 0:
                return j + 1
    return len(text)


def top_level_commas(s):
    depth = 0
    count = 0
    for c in s:
        if c in '(<[{':
            depth += 1
        elif c in ')>]}':
            depth = max(0, depth - 1)
        elif c == ',' and depth == 0:
            count += 1
    return count


def count_statement(stmt):
    stmt = MACROS.sub(' ', stmt).strip()
    while True:
        m = LABEL.match(stmt)
        if not m:
            break
        stmt = stmt[m.end():].strip()
    if not stmt:
        return 0
    if '(' in stmt or stmt.startswith(('using ', 'friend ', 'typedef ', 'template')):
        return 1
    head = stmt.split('=', 1)[0]
    return 1 + top_level_commas(head)


def members(body):
    """Counts the declarations of a class body (text between its braces)."""
    total = 0
    stmt = ''
    i, n = 0, len(body)
    while i < n:
        c = body[i]
        if c == ';':
            total += count_statement(stmt)
            stmt = ''
            i += 1
        elif c == '{':
            end = match_brace(body, i)
            head = MACROS.sub(' ', stmt)
            if re.search(r'\b(class|struct|union|enum)\b', head) and '(' not in head:
                # A nested type: one member; its own body is counted apart.
                total += 1
                j = body.find(';', end)
                i = n if j < 0 else j + 1
                stmt = ''
            elif re.search(r'\)\s*(const|override|final|noexcept|volatile|&|\s)*(->[^{]*)?$', head) \
                    or re.search(r'\)\s*:', head):
                # An inline function body (or a constructor's initializer list).
                total += 1
                stmt = ''
                i = end
            else:
                # A brace initializer of a field.
                stmt += ' {} '
                i = end
        else:
            stmt += c
            i += 1
    total += count_statement(stmt)
    return total


def classes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = strip(f.read())
    for m in HEAD.finditer(text):
        before = text[max(0, m.start() - 12):m.start()]
        if re.search(r'\benum\s*$', before):
            continue
        open_brace = m.end() - 1
        end = match_brace(text, open_brace)
        bases = m.group(3)
        nbases = 0 if not bases else 1 + top_level_commas(bases[1:])
        yield m.group(2), members(text[open_brace + 1:end - 1]), nbases


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('roots', nargs='+', help='header files or folders')
    ap.add_argument('--over', type=int, default=None, help='only classes with more members than this')
    args = ap.parse_args()
    rows = []
    for root in args.roots:
        paths = [root] if os.path.isfile(root) else [
            os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.endswith(('.h', '.hpp'))]
        for p in sorted(paths):
            for name, count, nbases in classes(p):
                if args.over is None or count > args.over:
                    rows.append((count, nbases, name, p))
    for count, nbases, name, p in sorted(rows, key=lambda r: (-r[0], r[2])):
        print(f'{count:5d} members {nbases:2d} bases  {name}  ({p})')
    return 0


if __name__ == '__main__':
    sys.exit(main())
