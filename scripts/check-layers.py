#!/usr/bin/env python3
"""Checks the layering from the include lines of engine/, game/, app/ and tools/.

Fails when the engine includes a game header, when SDL, Box2D or libcurl is
included outside engine/, or when two folders include each other (directly or
round a longer loop) and that include is not in scripts/folder-cycles.txt, the
list of cycles that stand today and are to be taken apart, or when a line of that
list no longer closes a cycle. Prints each fault with its file and line. Standard library only.
Run: python3 scripts/check-layers.py
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CHECKED = ("engine", "game", "app", "tools")
ALLOWED_CYCLES = os.path.join(ROOT, "scripts", "folder-cycles.txt")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PLATFORM = re.compile(r"^(SDL2?/|SDL[_.]|box2d/|curl/)")


def sources():
    for top in CHECKED:
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if name.endswith((".h", ".hpp", ".cpp", ".c")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, ROOT).replace(os.sep, "/"), path


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def strongly_connected(graph):
    """Tarjan's algorithm: the folder sets that reach each other."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == node:
                    break
            groups.append(group)

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def main():
    faults = []
    graph, where = {}, {}
    for rel, path in sources():
        folder = os.path.dirname(rel)
        for number, quote, target in includes(path):
            at = "%s:%d" % (rel, number)
            if rel.startswith("engine/") and target.startswith("game/"):
                faults.append("%s: the engine includes the game (%s)" % (at, target))
            if not rel.startswith("engine/") and PLATFORM.match(target):
                faults.append("%s: %s belongs inside engine/" % (at, target))
            if quote == '"' and target.startswith(CHECKED):
                to = os.path.dirname(target)
                if to and to != folder:
                    graph.setdefault(folder, set()).add(to)
                    where.setdefault((folder, to), at)
    allowed = set()
    if os.path.exists(ALLOWED_CYCLES):
        with open(ALLOWED_CYCLES) as f:
            for line in f:
                line = line.split("#", 1)[0].strip()
                if line:
                    a, b = (part.strip() for part in line.split("->"))
                    allowed.add((a, b))
    cyclic = set()
    for group in strongly_connected(graph):
        for a in group:
            for b in graph.get(a, ()):
                if b in group:
                    cyclic.add((a, b))
    for a, b in sorted(cyclic - allowed):
        faults.append("%s: %s -> %s closes a folder cycle" % (where[(a, b)], a, b))
    # The list only shrinks: an entry that no longer closes a cycle must go, so it
    # cannot quietly allow the cycle back.
    for a, b in sorted(allowed - cyclic):
        faults.append("%s: %s -> %s is no longer in a cycle; drop the line" % (os.path.relpath(ALLOWED_CYCLES, ROOT), a, b))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("layers: %d fault(s)" % len(faults), file=sys.stderr)
        return 1
    print("layers: no engine -> game include, no platform include outside engine/, %d known cyclic includes" % len(cyclic))
    return 0


if __name__ == "__main__":
    sys.exit(main())
