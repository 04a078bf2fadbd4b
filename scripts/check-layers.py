#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a higher layer.

Layers, bottom to top; a layer may include its own headers and those of the
layers below it. Folders of the same height (the two drivers, the report
folders) do not include each other. Usage: check-layers.py [ROOT]
"""
import re
import sys
from pathlib import Path

# (folder under src/, height). A deeper folder is its own layer: db/sqlite is
# above db. Folders inside a layer's folder (db/sqlite/bridge/parsing,
# db/sqlite/oracle/dates) belong to that layer. Any folder under reports/ other than the kit is one report.
LAYERS = [
    ("db", 0),
    ("db/sqlite", 1),
    ("db/odbc", 1),
    ("hostdb", 2),
    ("data", 3),
    ("report", 4),
    ("forms", 5),
    ("search", 6),
    ("reports/kit", 7),
    ("reports/*", 8),
    ("json", 9),
    ("plugin", 10),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    """The layer folder a path under src/ belongs to, and its height."""
    parts = path.split("/")
    best = None
    for folder, height in LAYERS:
        pattern = folder.split("/")
        if len(parts) <= len(pattern):
            continue
        if all(p == "*" or p == q for p, q in zip(pattern, parts)):
            name = "/".join(parts[: len(pattern)])
            if best is None or len(pattern) > best[2]:
                best = (name, height, len(pattern))
    return (best[0], best[1]) if best else None


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    src = root / "src"
    faults = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        own = layer_of(file.relative_to(src).as_posix())
        if own is None:
            faults.append(f"{file.relative_to(root)}: not in any layer folder")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            if name.startswith("."):  # "../report/X.h": the path it names under src/
                name = (file.parent / name).resolve().relative_to(src.resolve()).as_posix()
            target = layer_of(name)
            if target is None or target[0] == own[0]:
                continue  # a header of the file's own folder, or a generated one
            if target[1] >= own[1]:
                faults.append(f"{file.relative_to(root)}:{number}: layer {own[0]} includes "
                              f'"{match.group(1)}" of layer {target[0]}, which is not below it')
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check-layers: {len(faults)} include(s) against the layer order", file=sys.stderr)
        return 1
    print("check-layers: every include points down or within its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
