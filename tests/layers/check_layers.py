#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the layering of the source tree: every project include must point to the same folder or
to a layer below it, no header declares a class of a layer it may not see (a forward declaration
hides an arrow from the include check), SDL headers appear only in platform/ (and in the
benchmarks' peer), mpg123's only in music/, the drawing core and the frame layer include no header
of files, streams or the locale (frames do no I/O), and every folder with C++ sources is a known
layer.
Prints the arrows between folders, then one line per violation.

Usage: check_layers.py [--expect-failures N] ROOT
Exit 0 when the tree is clean (or, with --expect-failures, when exactly N violations were found).
"""
import pathlib
import re
import sys

DRAWING = {"raster", "font", "scene", "overlays"}
FRAME = DRAWING | {"frame"}
# What each folder may include besides itself; tests and benchmarks sit beside the layers.
ALLOWED = {
    "raster": set(),
    "font": {"raster"},
    "scene": {"raster"},
    "overlays": {"raster", "font", "scene"},
    "frame": DRAWING,
    "music": set(),
    "platform": FRAME | {"music"},
    "app": FRAME | {"music", "platform"},
    "tools/scaling": FRAME,
    "tools/capture": FRAME | {"music", "platform", "tools/scaling"},
    "tools/icon": FRAME | {"tools/capture", "tools/scaling"},
    "tools/tune": set(),
    "tools/manual": {"app", "platform"},
    "web": FRAME,
    "tests": None,
    "bench": None,
}
# Headers a folder may include from a layer it may otherwise not see in full.
NARROW = {
    ("overlays", "scene"): {"scene/timeline.h"},
    # The capture tool builds without SDL: of the platform it reads only the user's locale and the
    # command line.
    ("tools/capture", "platform"): {"platform/numeric_locale.h", "platform/command_line.h"},
    # The manual's generator reads the program's table of options alone.
    ("tools/manual", "app"): {"app/options.h"},
    ("tools/manual", "platform"): {"platform/command_line.h"},
}
# Which folders may include a library's headers.
LIBRARY_HEADERS = [
    (re.compile(r'#\s*include\s*<SDL[^>]*>'), {"platform", "bench"}, "SDL header outside platform/"),
    (re.compile(r'#\s*include\s*<(mpg123|fmt123)\.h>'), {"music"}, "mpg123 header outside music/"),
    (re.compile(r'#\s*include\s*<(cstdio|stdio\.h|iostream|fstream|filesystem|clocale|locale|locale\.h|'
                r'unistd\.h|fcntl\.h)>'),
     set(ALLOWED) - FRAME, "I/O or locale header in the drawing core or the frame layer"),
]
PROJECT_INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')
CLASS_DEFINITION = re.compile(r'^\s*(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;{]*)?\{', re.M)
FORWARD_DECLARATION = re.compile(r'^\s*(?:class|struct)\s+(\w+)\s*;', re.M)


def layer_of(parts):
    """The layer of a file given as path parts: its top folder, or tools/NAME; None at the root."""
    if parts[0] == "tools" and len(parts) > 2:
        return "tools/" + parts[1]
    return parts[0] if len(parts) > 1 else None


def sources_of(root):
    """(relative path, layer, text) of every C++ source in a known place of the tree."""
    for path in sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file()):
        relative = path.relative_to(root)
        # Build trees, hidden folders and this check's own broken fixture are not sources.
        if relative.parts[0].startswith(("build", ".")) or relative.parts[:2] == ("tests", "layers"):
            continue
        folder = layer_of(relative.parts)
        if folder is not None:
            yield relative, folder, path.read_text(errors="replace")


def check(root):
    edges, violations = {}, []
    sources = list(sources_of(root))
    # The layer each class is defined in, to judge the forward declarations by.
    defined_in = {}
    for _, folder, text in sources:
        for name in CLASS_DEFINITION.findall(text):
            defined_in.setdefault(name, folder)
    for relative, folder, text in sources:
        if folder not in ALLOWED:
            violations.append(f"{relative}: folder {folder}/ is not a known layer")
            continue
        allowed = ALLOWED[folder]
        for match in FORWARD_DECLARATION.finditer(text):
            owner = defined_in.get(match.group(1))
            if allowed is not None and owner not in (None, folder) and owner not in allowed:
                number = text.count("\n", 0, match.start()) + 1
                violations.append(f"{relative}:{number}: {folder}/ declares {match.group(1)} of {owner}/ "
                                  f"(against the layers)")
        for number, line in enumerate(text.splitlines(), 1):
            for pattern, folders, message in LIBRARY_HEADERS:
                if pattern.search(line) and folder not in folders:
                    violations.append(f"{relative}:{number}: {message}")
            match = PROJECT_INCLUDE.search(line)
            if not match:
                continue
            to = layer_of(match.group(1).split("/"))
            if to is None or to == folder:
                continue
            edges.setdefault((folder, to), []).append(f"{relative}:{number}")
            if allowed is not None and to not in allowed:
                violations.append(f"{relative}:{number}: {folder}/ includes {match.group(1)} (against the layers)")
            elif match.group(1) not in NARROW.get((folder, to), {match.group(1)}):
                violations.append(f"{relative}:{number}: {folder}/ may include only "
                                  f"{', '.join(sorted(NARROW[(folder, to)]))} from {to}/")
    return edges, violations


def main(argv):
    expected = None
    if len(argv) > 2 and argv[0] == "--expect-failures":
        expected, argv = int(argv[1]), argv[2:]
    if len(argv) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    edges, violations = check(pathlib.Path(argv[0]).resolve())
    for (a, b), places in sorted(edges.items()):
        print(f"{a} -> {b} ({len(places)} includes)")
    for violation in violations:
        print("VIOLATION:", violation)
    if expected is not None:
        if len(violations) != expected:
            print(f"expected {expected} violations, found {len(violations)}", file=sys.stderr)
            return 1
        return 0
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
