#!/usr/bin/env python3
"""Checks the includes of the source tree.

The compiler already refuses an include of a higher layer: every library and program is
compiled from an include root that holds only its own folder, and the libraries it links bring
the layers below (cmake/include_roots.cmake). This script keeps what the compiler cannot see:

- every #include "folder/..." of a file in src/ or resources/ names its own folder or one the
  table below lets it use (the table is narrower than what the libraries bring along);
- the folders' include graph has no cycle;
- no include anywhere (src/, resources/, tests/, bench/, fuzz/) climbs out with "../";
- a bare include ("name.h") in src/ or resources/ names a file beside the including one: a
  header of another folder is named with its folder.

- no include names a file by an absolute path ("/home/.../src/app/shell.h", "C:\\..."): it would
  reach past every include root;

and, given the objects of a build (--objects), what neither the compiler nor the linker refuses:

- every undefined symbol of an object file of src/ or resources/ is defined (if our code defines
  it at all) in an object of its own folder or of one the table lets it use. A declaration
  written by hand ("void DrawNavDisplay(Core&);" in guidance) compiles, and links wherever the
  higher layer is linked too; its symbol still points upward. Symbols that no object of ours
  defines (the C and C++ libraries, zlib, SDL) are not ours to check. The folder of an object is
  the path of its source in the include-root mirror (<build>/roots/<target>/<folder>/...).

Run from anywhere: python3 scripts/check-layers.py [source root], or
python3 scripts/check-layers.py --objects BUILD_DIR --nm NM for the symbols. Exits 1 and names
each file and line (or object and symbol) that breaks a rule. The table below is the design of
docs/architecture.md: change it only together with that drawing.
"""
import os
import re
import subprocess
import sys

# folder -> the folders it may include (besides itself). A folder is named by its path below
# src/; a file belongs to the longest folder of the table that holds it. resources/ holds the
# generated pictures of the display and counts as part of it.
LOWER_THAN_CDU = {"display", "guidance", "flightplan", "simlink", "navdata", "resources"}
MAY_USE = {
    "navdata": set(),
    "flightplan": {"navdata"},
    "simlink": {"navdata"},
    "guidance": {"flightplan", "simlink", "navdata"},
    "display": {"guidance", "flightplan", "simlink", "navdata", "resources"},
    "resources": {"display", "navdata"},
    "cdu": LOWER_THAN_CDU,
    "app": {"cdu"} | LOWER_THAN_CDU,
    # The programs around the core: the console host (with the stand-in in the process), the
    # native program (which carries out the console's commands) and the Windows shell.
    "app/console": {"app", "cdu", "simstub"} | LOWER_THAN_CDU,
    "app/sdl": {"app/console", "app", "cdu", "simstub"} | LOWER_THAN_CDU,
    "app/win32": {"app", "cdu"} | LOWER_THAN_CDU,
    # The stand-in simulator stands beside the link: it speaks the same protocol through the
    # link's platform pieces and byte order, and shares none of its tables. Its FS2000 runs the
    # wind module's own logic.
    "simstub": {"simlink", "navdata", "module"},
    "volnav": {"flightplan", "simlink", "navdata"},
    # The wind module is loaded into the simulator: it stands alone.
    "module": set(),
    "tools/pictures": {"display", "resources", "navdata"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]')
# A path from the root of a file system, or a drive or share of Windows.
ABSOLUTE = re.compile(r'^(/|\\|[A-Za-z]:)')
# Where the rules on "../" hold, and where bare includes must name a file beside the includer.
CLIMB_CHECKED = ("src", "resources", "tests", "bench", "fuzz")
LAYERED = ("src", "resources")


def folder_of_path(path):
    """The folder of the table that holds a path below src/ (or "resources/..."), or None."""
    best = None
    for folder in MAY_USE:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def scan(root):
    """Yields (file, line number, base folder, path below it, quote, included name)."""
    for base in CLIMB_CHECKED:
        top = os.path.join(root, base)
        for dirpath, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                below = os.path.relpath(path, top).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            yield base, below, number, m.group(1), m.group(2)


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


def check(root):
    """The problems found, one text each."""
    errors = []
    graph = {}
    for base, below, number, quote, included in scan(root):
        where = f"{base}/{below}:{number}"
        if ABSOLUTE.match(included):
            errors.append(f'{where}: "{included}" is an absolute path; name the file from its '
                          f'include root')
            continue
        if included.startswith("../") or "/../" in included or included == "..":
            errors.append(f'{where}: "{included}" climbs out of the folder; name the folder '
                          f'from its include root')
            continue
        if base not in LAYERED:
            continue  # tests, benchmarks and fuzz targets include what they test
        own = folder_of_path("resources/" + below if base == "resources" else below)
        if "/" not in included:
            here = os.path.join(root, base, os.path.dirname(below), included)
            if quote == '"' and not os.path.isfile(here):
                errors.append(f'{where}: "{included}" is not beside the file; name it with '
                              f'its folder')
            continue
        used = folder_of_path(included)
        if used is None:
            continue  # a system or library header (<windows.h>, <SDL.h>)
        if own is None:
            errors.append(f"{where}: the folder of {base}/{below} is not in the layer table")
            continue
        if used == own:
            continue
        graph.setdefault(own, set()).add(used)
        if used not in MAY_USE[own]:
            errors.append(f"{where}: {own} may not include {used}/ (a higher layer)")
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
    return errors


# nm's symbol types (POSIX output): defined where another object can reach it.
DEFINED_GLOBAL = set("TDBRGSCVWiu")
ROOTS_MARK = "/roots/"


def object_folder(path):
    """The layer table's folder of an object compiled in an include-root mirror, or None."""
    at = path.replace(os.sep, "/").rfind(ROOTS_MARK)
    if at < 0:
        return None
    below = path.replace(os.sep, "/")[at + len(ROOTS_MARK):].split("/", 1)
    return folder_of_path(below[1]) if len(below) == 2 else None


def read_symbols(nm, objects):
    """{object: (defined, undefined)} of the objects' global symbols, mangled, from nm."""
    symbols = {o: (set(), set()) for o in objects}
    for start in range(0, len(objects), 200):
        batch = objects[start:start + 200]
        out = subprocess.run([nm, "-P", "-A", *batch], check=True, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            where, _, rest = line.partition(": ")
            fields = rest.split()
            if len(fields) < 2 or where not in symbols:
                continue
            name, kind = fields[0], fields[1]
            if kind == "U":
                symbols[where][1].add(name)
            elif kind in DEFINED_GLOBAL:
                symbols[where][0].add(name)
    return symbols


def demangled(names):
    """The names as C++ declares them (c++filt beside nm, or the names as they are)."""
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), check=True,
                             capture_output=True, text=True).stdout.splitlines()
        return out if len(out) == len(names) else list(names)
    except OSError:
        return list(names)


def check_symbols(build_dir, nm):
    """The upward symbol references among the objects below build_dir/src, and a summary."""
    objects = []
    for dirpath, dirs, files in os.walk(os.path.join(build_dir, "src")):
        dirs.sort()
        objects += [os.path.join(dirpath, f) for f in sorted(files)
                    if f.endswith((".o", ".obj")) and object_folder(os.path.join(dirpath, f))]
    if not objects:
        return [f"no objects of ours below {build_dir}/src: build first"], ""
    symbols = read_symbols(nm, objects)
    owners = {}
    for o, (defined, _) in symbols.items():
        for name in defined:
            owners.setdefault(name, set()).add(object_folder(o))
    problems, resolved = [], {}
    for o, (defined, undefined) in sorted(symbols.items()):
        own = object_folder(o)
        for name in sorted(undefined - defined):
            where = owners.get(name)
            if not where:
                continue  # not defined by our code
            if own in where:
                continue
            if where & MAY_USE[own]:
                resolved[own] = resolved.get(own, 0) + 1
                continue
            problems.append((o, own, name, sorted(where)))
    names = demangled([p[2] for p in problems])
    errors = [f"{os.path.relpath(o, build_dir)}: {own} uses {shown}, defined only in "
              f"{', '.join(where)} (not below it)"
              for (o, own, _, where), shown in zip(problems, names)]
    # What was read must be what the check is for: every layer above the bottom one uses symbols
    # of lower layers. A reading that finds none has read nothing.
    for folder in ("flightplan", "simlink", "guidance", "display", "cdu", "app"):
        if folder in {object_folder(o) for o in objects} and not resolved.get(folder):
            errors.append(f"{folder}: its objects use no symbol of a lower folder; is {nm} "
                          f"reading them?")
    summary = ", ".join(f"{f} {n}" for f, n in sorted(resolved.items()))
    return errors, f"{len(objects)} objects; symbols of lower folders used: {summary}"


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--objects":
        if len(sys.argv) != 5 or sys.argv[3] != "--nm":
            print("usage: check-layers.py --objects BUILD_DIR --nm NM")
            return 2
        errors, summary = check_symbols(os.path.abspath(sys.argv[2]), sys.argv[4])
        for e in errors:
            print(e)
        if errors:
            print(f"check-layers: {len(errors)} problem(s) in the symbols")
            return 1
        print(f"check-layers: every symbol of ours resolves in its folder or below ({summary})")
        return 0
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    errors = check(os.path.abspath(root))
    for e in errors:
        print(e)
    if errors:
        print(f"check-layers: {len(errors)} problem(s)")
        return 1
    print("check-layers: the folders include only lower layers, no cycle, no climbing or "
          "absolute includes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
