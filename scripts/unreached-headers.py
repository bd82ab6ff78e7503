#!/usr/bin/env python3
"""Lists the headers under src/ that no production source includes, apart from
their own .cpp: classes only tests reach. A class whose source registers itself
(an item or managed-object class made by name when a file is read) counts as
reached. Prints the list and exits 0, so that it shows in the CI log for review."""
import os, re, sys
top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
src = os.path.join(top, 'src')
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
registers = re.compile(r'^[A-Z_]+_REGISTER_[A-Z_]+\(', re.M)
headers, includes, self_registered = {}, {}, set()
for d, _, files in os.walk(src):
    for f in files:
        p = os.path.join(d, f)
        if f.endswith(('.h', '.hpp')):
            headers[p] = f
        if f.endswith(('.h', '.hpp', '.cpp', '.c', '.mm')):
            with open(p, encoding='utf-8', errors='replace') as fh:
                text = fh.read()
            includes[p] = include.findall(text)
            if registers.search(text):
                self_registered.add(os.path.splitext(p)[0])
by_name = {}
for p, f in headers.items():
    by_name.setdefault(f, []).append(p)
reached = {h for h in headers if os.path.splitext(h)[0] in self_registered}
for p, incs in includes.items():
    stem = os.path.splitext(p)[0]
    for inc in incs:
        name = os.path.basename(inc)
        for h in by_name.get(name, []):
            if h == p or os.path.splitext(h)[0] == stem:
                continue  # a header's own source does not count
            if not inc.count('/') or h.endswith(inc):
                reached.add(h)
unreached = sorted(os.path.relpath(h, top) for h in headers if h not in reached)
for h in unreached:
    print(h)
print(f'{len(unreached)} headers under src/ that no other production file includes', file=sys.stderr)
