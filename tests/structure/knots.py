#!/usr/bin/env python3
"""Fails when the toolkit's object files tie into a knot larger than one family.

A knot is a strongly connected component of the graph in which object A points to object B
when A needs a symbol that B alone defines: such objects can only be linked, understood and
changed together, so a change in any of them may reach all of them.

Usage: knots.py --nm NM --objects LIST [--limit N]
LIST holds one object file a line (CMake writes it from the libraries' object lists).

Which definitions make an edge (from `nm`'s symbol types):
- Strong global definitions (T, D, B, R, G, S, C, I, i, A) belong to their object: a
  reference to one from elsewhere is a dependency on that object.
- Weak definitions (W, V, and the GNU unique u) are what the compiler emits for inline
  functions, templates, implicit vtables and static locals of inline functions: every
  object that uses one carries its own copy, and the linker keeps any one of them. Such a
  copy ties no object to another, so a symbol that is only ever defined weakly makes an
  edge only where exactly one object carries it (then that object alone can satisfy the
  reference, as with an explicit instantiation).
- Local symbols (lower-case t, d, b, r) are invisible to the linker and make no edge.
- A symbol that no object of the toolkit defines (Qt, the standard library, libjpeg, the
  sanitizers' runtime) makes no edge.
- A class's typeinfo is defined strongly beside its first out-of-line virtual function, so
  a cast to the class, or (with the undefined-behaviour sanitizer's vptr check) a call on
  it, ties the user to the class's own file: a use of a class counts even where all its
  members used are inline. A build without that sanitizer sees fewer such ties, never more.
"""

import argparse
import os
import subprocess
import sys
from collections import defaultdict

STRONG = set("TDBRGSCIiA")
WEAK = set("WVu")


def read_symbols(nm, obj):
    """Returns (defined strongly, defined weakly, undefined) global symbol sets of one object."""
    out = subprocess.run([nm, "--portability", "--no-sort", obj], check=True, capture_output=True, text=True).stdout
    strong, weak, undefined = set(), set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        name, kind = parts[0], parts[1]
        if kind in ("U", "w", "v"):
            undefined.add(name)
        elif kind in STRONG:
            strong.add(name)
        elif kind in WEAK:
            weak.add(name)
    return strong, weak, undefined


def label(path, root):
    """A short name for an object file: its source path below the target's object folder."""
    name = os.path.relpath(path, root)
    marker = ".dir" + os.sep
    if marker in name:
        target, _, rest = name.partition(marker)
        name = os.path.basename(target) + ":" + rest
    return name[:-2] if name.endswith(".o") else name


def build_graph(nm, objects):
    root = os.path.commonpath(objects) if len(objects) > 1 else os.path.dirname(objects[0])
    names = [label(o, root) for o in objects]
    if len(set(names)) != len(names):
        sys.exit("two object files share a name; cannot tell them apart")
    strong_owner = defaultdict(list)
    weak_owner = defaultdict(list)
    needs = {}
    for name, obj in zip(names, objects):
        strong, weak, undefined = read_symbols(nm, obj)
        for s in strong:
            strong_owner[s].append(name)
        for s in weak:
            weak_owner[s].append(name)
        needs[name] = undefined
    graph = {n: defaultdict(set) for n in names}
    for name, undefined in needs.items():
        for s in undefined:
            owners = strong_owner.get(s)
            if not owners:
                weak = weak_owner.get(s, [])
                owners = weak if len(weak) == 1 else []
            for owner in owners:
                if owner != name:
                    graph[name][owner].add(s)
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm, iterative so that a deep chain cannot overflow the stack."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for succ in successors:
                if succ not in index:
                    index[succ] = low[succ] = counter
                    counter += 1
                    stack.append(succ)
                    on_stack.add(succ)
                    work.append((succ, iter(sorted(graph[succ]))))
                    advanced = True
                    break
                if succ in on_stack:
                    low[node] = min(low[node], index[succ])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                result.append(sorted(component))
    return result


def demangle(symbols):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(symbols), check=True, capture_output=True, text=True)
        return out.stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return list(symbols)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--objects", required=True, help="file with one object file a line")
    parser.add_argument("--limit", type=int, default=6, help="largest knot allowed")
    parser.add_argument("--ties", action="store_true", help="also print the symbols behind each tie in a knot")
    args = parser.parse_args()

    with open(args.objects) as f:
        objects = [line.strip() for line in f if line.strip()]
    if not objects:
        sys.exit("no object files listed")
    missing = [o for o in objects if not os.path.exists(o)]
    if missing:
        sys.exit("object files not built yet: " + ", ".join(missing))

    graph = build_graph(args.nm, objects)
    edges = sum(len(v) for v in graph.values())
    if edges == 0:
        sys.exit("no tie found between %d object files: the symbol reading is broken" % len(objects))
    knots = sorted((c for c in strongly_connected(graph) if len(c) > 1), key=lambda c: (-len(c), c))
    print("%d object files, %d ties, %d knots" % (len(objects), edges, len(knots)))
    for knot in knots:
        print("knot of %d: %s" % (len(knot), " ".join(knot)))
        if args.ties:
            members = set(knot)
            ties = [(a, b, sorted(graph[a][b])[:4], len(graph[a][b])) for a in knot for b in sorted(graph[a]) if b in members]
            names = iter(demangle([s for _, _, shown, _ in ties for s in shown]))
            for a, b, shown, count in ties:
                readable = [next(names) for _ in shown]
                print("    %s -> %s: %s" % (a, b, "; ".join(readable) + (" ..." if count > len(shown) else "")))
    largest = len(knots[0]) if knots else 1
    if largest > args.limit:
        print("FAIL: the largest knot has %d object files, more than %d" % (largest, args.limit))
        return 1
    print("largest knot: %d object files (at most %d allowed)" % (largest, args.limit))
    return 0


if __name__ == "__main__":
    sys.exit(main())
