#!/usr/bin/env python3
"""Checks the layers of src/: every #include "folder/..." of a file must name its own folder or a
folder it may use, and the folders' include graph must have no cycle.

Run from anywhere: python3 scripts/check-layers.py [source root]. Exits 1 and names each file and
line that breaks a rule. The table below is the design of docs/architecture.md: change it only
together with that drawing.
"""
import os
import re
import sys

# folder -> the folders it may include (besides itself). resources/ holds the generated pictures
# of the display and counts as part of it.
MAY_USE = {
    "navdata": set(),
    "flightplan": {"navdata"},
    "simlink": {"navdata"},
    "guidance": {"flightplan", "simlink", "navdata"},
    "display": {"guidance", "flightplan", "simlink", "navdata", "resources"},
    "resources": {"display", "navdata"},
    "cdu": {"display", "guidance", "flightplan", "simlink", "navdata", "resources"},
    "app": {"cdu", "display", "guidance", "flightplan", "simlink", "navdata", "resources",
            "simstub"},
    # The stand-in simulator stands beside the link: it speaks the same protocol through the
    # link's platform pieces and byte order, and shares none of its tables. Its FS2000 runs the
    # wind module's own logic.
    "simstub": {"simlink", "navdata", "module"},
    "volnav": {"flightplan", "simlink", "navdata"},
    "module": set(),
    "tools": {"display", "resources", "navdata"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def folder_of(root, path):
    rel = os.path.relpath(path, root)
    top = rel.split(os.sep)[0]
    return "resources" if top == "resources" else top


def scan(root):
    """Yields (file, line number, own folder, included folder) for every quoted include."""
    for base in ("src", "resources"):
        top = os.path.join(root, base)
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                own = folder_of(top, path) if base == "src" else "resources"
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            yield os.path.relpath(path, root), number, own, m.group(1)


def find_cycle(graph):
    """A list of folders that closes a cycle, or None."""
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt] if nxt in trail else [node, nxt]
            if nxt not in state:
                found = visit(nxt, trail + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    errors = []
    graph = {}
    for path, number, own, used in scan(root):
        if used == own:
            continue
        graph.setdefault(own, set()).add(used)
        if own not in MAY_USE:
            errors.append(f"{path}:{number}: folder {own} is not in the layer table")
        elif used not in MAY_USE[own]:
            errors.append(f"{path}:{number}: {own} may not include {used}/ (a higher layer)")
    # resources/ and display/ are one layer split over two folders; the rest must form no cycle.
    merged = {}
    for own, used in graph.items():
        a = "display" if own == "resources" else own
        merged.setdefault(a, set()).update("display" if u == "resources" else u for u in used)
    for a in merged:
        merged[a].discard(a)
    cycle = find_cycle(merged)
    if cycle:
        errors.append("include cycle between folders: " + " -> ".join(cycle))
    for e in errors:
        print(e)
    if errors:
        print(f"check-layers: {len(errors)} problem(s)")
        return 1
    print("check-layers: the folders include only lower layers, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
