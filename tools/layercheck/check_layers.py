#!/usr/bin/env python3
"""Checks that the folders of src/ depend downward and that no files form a circle.

The layers are listed in src/layers.txt, from the bottom up. A folder may include its own files and
those of the folders listed before it, never one listed after it; a folder marked `std` includes
only its own files and the standard library. Only the folder marked `system` includes the headers
of the system libraries (SDL, SQLite, curl, OpenSSL).

Files form a circle when their includes lead from one back to itself. A header and the sources that
implement it are one unit: `Map.h` with `Map.cpp`, `MapFill.cpp` and every other `Map*.cpp` of its
folder that has no header of its own.

A fault named in the pending list (--pending FILE: one fault a line, as the check prints it without
the line number after the file) is a known one still to be mended: it is reported and does not fail
the check; a line there that no longer occurs fails it, so the list only shrinks.

Usage: check_layers.py [--root DIR] [--pending FILE] [--graph]. Exit code 0 when all is well, 1 with
one line per fault otherwise, 2 when a list cannot be read.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
# Headers of the libraries that only the system layer may include.
SYSTEM_LIBRARY = re.compile(r"^(SDL2?/|SDL[_.]|sqlite3|curl/|openssl/|emscripten)")


class ListError(Exception):
    pass


class Fault:
    """One fault: `where` names the file and line, `key` the same without the line number."""

    def __init__(self, where, key, text):
        self.where, self.key, self.text = where, key, text

    def line(self):
        return f"{self.where}: {self.text}" if self.where else self.text

    def pending_form(self):
        return f"{self.key}: {self.text}" if self.key else self.text


def read_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.readlines()
    except OSError as e:
        raise ListError(f"{path}: cannot be read: {e.strerror}")


def read_layers(path):
    """The layers from the bottom up, as (name, marks) pairs."""
    layers = []
    for number, line in enumerate(read_lines(path), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        name, marks = words[0], set(words[1:])
        unknown = marks - {"std", "system"}
        if unknown:
            raise ListError(f"{path}:{number}: unknown mark {' '.join(sorted(unknown))} (std, system)")
        if any(name == known for known, _ in layers):
            raise ListError(f"{path}:{number}: {name} is listed twice")
        layers.append((name, marks))
    if not layers:
        raise ListError(f"{path}: lists no layer")
    return layers


def source_files(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")


def includes_of(src, rel):
    with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == "<", m.group(2)


def unit_of(rel, headers):
    """The unit a file belongs to: its header's path without the suffix."""
    stem, suffix = os.path.splitext(rel)
    if suffix in (".h", ".hpp") or stem in headers:
        return stem
    folder, base = os.path.split(stem)
    owners = [h for h in headers if os.path.dirname(h) == folder and base.startswith(os.path.basename(h))]
    return max(owners, key=len) if owners else stem


def check(root):
    """The faults of the tree under root, and the includes between units."""
    src = os.path.join(root, "src")
    layers = read_layers(os.path.join(src, "layers.txt"))
    rank = {name: i for i, (name, _) in enumerate(layers)}
    marks = dict(layers)
    files = list(source_files(src))
    headers = {os.path.splitext(f)[0] for f in files if f.endswith((".h", ".hpp"))}
    known = set(files)
    faults = []
    edges = {}  # unit -> {unit: (where, target) of the first include}

    for rel in files:
        if "/" not in rel:
            continue
        folder = rel.split("/", 1)[0]
        if folder not in rank:
            faults.append(Fault("", f"src/{rel}", f"src/{rel}: the folder {folder} is not in src/layers.txt"))
            continue
        unit = unit_of(rel, headers)
        for number, angled, target in includes_of(src, rel):
            where, key = f"src/{rel}:{number}", f"src/{rel}"
            if angled:
                if "std" in marks[folder] and ("." in target or "/" in target):
                    faults.append(Fault(where, key, f"{folder} includes only the standard library, not <{target}>"))
                elif SYSTEM_LIBRARY.match(target) and "system" not in marks[folder]:
                    faults.append(Fault(where, key, f"only the system layer includes <{target}>"))
                continue
            if target not in known:
                # Every quoted include names a file of src/ by its folder, so the check sees it.
                faults.append(Fault(where, key, f'"{target}" is no file of src/ (write it as "folder/File.h")'))
                continue
            to = target.split("/", 1)[0]
            if to != folder and to in rank:
                if "std" in marks[folder]:
                    faults.append(Fault(where, key, f'{folder} includes only itself and the standard library, '
                                                    f'not "{target}"'))
                elif rank[to] > rank[folder]:
                    faults.append(Fault(where, key, f'{folder} includes "{target}" of {to}, a layer above it'))
            other = unit_of(target, headers)
            if other != unit:
                edges.setdefault(unit, {}).setdefault(other, (where, target))

    for group, circle in circles(edges):
        steps = []
        for a, b in zip(circle, circle[1:] + circle[:1]):
            where, target = edges[a][b]
            steps.append(f'{where} includes "{target}"')
        faults.append(Fault("", "", f"circle of files: {', '.join(group)} (for one: " + "; ".join(steps) + ")"))
    return faults, edges


def circles(edges):
    """Each group of units that reach one another (Tarjan), with one shortest circle through it."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(max(10000, sys.getrecursionlimit()))
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return [(group, shortest_circle(edges, group)) for group in sorted(groups)]


def shortest_circle(edges, group):
    members, start = set(group), group[0]
    previous, frontier = {start: None}, [start]
    while frontier:
        following = []
        for v in frontier:
            for w in sorted(edges.get(v, {})):
                if w == start:
                    path = [v]
                    while previous[path[-1]] is not None:
                        path.append(previous[path[-1]])
                    return list(reversed(path))
                if w in members and w not in previous:
                    previous[w] = v
                    following.append(w)
        frontier = following
    return group


def circle_key(text):
    """A circle is named by its members alone: the example after them may take another way."""
    return text.split(" (for one: ", 1)[0]


def read_pending(path):
    if not path:
        return []
    entries = []
    for line in read_lines(path):
        line = line.strip()
        if line and not line.startswith("#"):
            entries.append(circle_key(line))
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."),
                        help="the top of the tree (holds src/)")
    parser.add_argument("--pending", help="the faults still to be mended, one a line")
    parser.add_argument("--graph", action="store_true", help="also print how many units of each folder "
                                                             "include units of each other folder")
    args = parser.parse_args()
    try:
        faults, edges = check(args.root)
        pending = read_pending(args.pending)
    except ListError as e:
        print(f"layer check: {e}", file=sys.stderr)
        return 2
    if args.graph:
        counts = {}
        for a, targets in edges.items():
            for b in targets:
                pair = (a.split("/")[0], b.split("/")[0])
                if pair[0] != pair[1]:
                    counts[pair] = counts.get(pair, 0) + 1
        for (a, b), n in sorted(counts.items()):
            print(f"{a} -> {b}: {n} unit(s)")
    failing, seen = 0, set()
    for fault in faults:
        form = circle_key(fault.pending_form())
        if form in pending:
            seen.add(form)
            print(f"pending: {fault.line()}")
        else:
            failing += 1
            print(fault.line())
    for entry in pending:
        if entry not in seen:
            failing += 1
            print(f"{args.pending}: no longer occurs, strike it from the list: {entry}")
    if failing:
        print(f"layer check: {failing} fault(s); the layers are in src/layers.txt", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
