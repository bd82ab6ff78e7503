#!/usr/bin/env python3
"""Lists the headers under src/ that no program reaches: classes only tests
reach. A header is reached when a reached file includes it; the program's
sources without a header of their own (main() and the like) are reached to
begin with, and a source is reached with its header. A header's own source
does not reach it, and a header that only unreached headers (or their
sources) include stays unreached.

The program's command-line tools under tools/ count as production; the test
fixture generators (tools/*-fixtures) do not. A class whose source registers
itself (an item or managed-object class made by name when a file is read)
counts as reached, and so does a plugin's root class (Q_PLUGIN_METADATA),
which the program's plugin loader makes.

A class that waits for a user not built yet is named in
scripts/unreached-allowed.txt, one header a line with its reason after a '#':
    src/Classes/Common/KTEmail.h  # waits for: Online print ordering and feedback
Those are printed apart, after the headers nothing reaches; an entry whose
header is reached now or no longer exists is printed as stale, so the list
shrinks as users are built. Exits 0, so that it shows in the CI log for review."""
import os
import re
import sys

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
registers = re.compile(r'^[A-Z_]+_REGISTER_[A-Z_]+\(|^\s*Q_PLUGIN_METADATA\(', re.M)
sources = ('.h', '.hpp', '.cpp', '.c')


def production_files():
    """(path, is under src/) of every production source file."""
    for d, _, files in os.walk(os.path.join(top, 'src')):
        for f in files:
            yield os.path.join(d, f), True
    tools = os.path.join(top, 'tools')
    for d, _, files in os.walk(tools):
        if os.path.relpath(d, tools).split(os.sep)[0].endswith('-fixtures'):
            continue
        for f in files:
            yield os.path.join(d, f), False


headers = {}          # header path -> file name
includes = {}         # source path -> the include paths it names
self_registered = set()
for path, in_src in production_files():
    if not path.endswith(sources):
        continue
    if in_src and path.endswith(('.h', '.hpp')):
        headers[path] = os.path.basename(path)
    with open(path, encoding='utf-8', errors='replace') as fh:
        text = fh.read()
    includes[path] = include.findall(text)
    if registers.search(text):
        self_registered.add(os.path.splitext(path)[0])

by_name = {}
for path, name in headers.items():
    by_name.setdefault(name, []).append(path)

def named_headers(path, inc):
    """The headers under src/ that an include written in path can name."""
    stem = os.path.splitext(path)[0]
    for h in by_name.get(os.path.basename(inc), []):
        if h == path or os.path.splitext(h)[0] == stem:
            continue  # a header's own source does not count
        if '/' not in inc or h.endswith(inc):
            yield h


header_stems = {os.path.splitext(h)[0] for h in headers}
sources_of = {}       # header stem -> the sources of that stem
for path in includes:
    if not path.endswith(('.h', '.hpp')):
        sources_of.setdefault(os.path.splitext(path)[0], []).append(path)

reached = {h for h in headers if os.path.splitext(h)[0] in self_registered}
# Walk from the sources that stand alone and the classes that register
# themselves: every file a reached file includes is reached, with its sources.
todo = [p for p in includes if not p.endswith(('.h', '.hpp')) and os.path.splitext(p)[0] not in header_stems]
for h in reached:
    todo.append(h)
    todo.extend(sources_of.get(os.path.splitext(h)[0], []))
done = set()
while todo:
    path = todo.pop()
    if path in done:
        continue
    done.add(path)
    for inc in includes.get(path, []):
        for h in named_headers(path, inc):
            if h not in reached:
                reached.add(h)
                todo.append(h)
                todo.extend(sources_of.get(os.path.splitext(h)[0], []))


def allowed_headers():
    """header path (relative to the top) -> the reason it is allowed."""
    allowed = {}
    path = os.path.join(top, 'scripts', 'unreached-allowed.txt')
    if not os.path.exists(path):
        return allowed
    with open(path, encoding='utf-8') as fh:
        for line in fh:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            header, _, reason = line.partition('#')
            allowed[header.strip()] = reason.strip()
    return allowed


allowed = allowed_headers()
unreached = sorted(os.path.relpath(h, top) for h in headers if h not in reached)
dead = [h for h in unreached if h not in allowed]
waiting = [h for h in unreached if h in allowed]
stale = sorted(h for h in allowed if h not in unreached)
for h in dead:
    print(h)
if waiting:
    print('Allowed for now (scripts/unreached-allowed.txt):')
    for h in waiting:
        print(f'  {h}  # {allowed[h]}')
if stale:
    print('Stale entries of scripts/unreached-allowed.txt (reached now or gone):')
    for h in stale:
        print(f'  {h}')
print(f'{len(dead)} headers under src/ that no program reaches, '
      f'{len(waiting)} more allowed for now', file=sys.stderr)
