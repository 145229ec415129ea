#!/usr/bin/env python3
"""Checks the direction of every quoted include in src/ and web/src/.

The model's layers, from the ground up, are text, physics, lattice, run and picture; documents
stands beside them on text alone. A layer includes its own headers and those of the layers below
it; a front end (desktop, cli, web) includes the model and its own folder, never another front
end. Quoted includes name a header from the layer's or front end's folder ("lattice/Cell.h");
a path that climbs out of its folder ("../") is refused, and so is a Qt header in the model.
The build refuses the same includes (each layer sees only the include folders of the layers
below it); this check names them all at once, and covers the web sources, which only the web
build compiles. Prints each fault and exits 1 when there is one.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# What each part may include, besides itself.
MODEL_BELOW = {
    "text": set(),
    "physics": {"text"},
    "lattice": {"text", "physics"},
    "run": {"text", "physics", "lattice"},
    "picture": {"text", "physics", "lattice", "run"},
    "documents": {"text"},
}
MODEL = set(MODEL_BELOW)
FRONT_ENDS = {"desktop", "cli", "web"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)


def part_of(path: pathlib.Path) -> str:
    rel = path.relative_to(ROOT).parts
    if rel[0] == "web":
        return "web"
    if rel[1] == "model":
        return rel[2]
    return rel[1]


def allowed(part: str) -> set:
    if part in MODEL:
        return MODEL_BELOW[part] | {part}
    return MODEL | {part}


def faults_of(path: pathlib.Path) -> list:
    part = part_of(path)
    if part not in MODEL and part not in FRONT_ENDS:
        return [f"{path.relative_to(ROOT)}: lies in no layer or front end ({part})"]
    found = []
    text = path.read_text(encoding="utf-8")
    for match in INCLUDE.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        where = f"{path.relative_to(ROOT)}:{line}"
        bracket, name = match.groups()
        if bracket == "<":
            if part in MODEL and re.match(r"Q[A-Za-z]*($|/)", name):
                found.append(f"{where}: the model includes Qt ({name})")
            continue
        if ".." in pathlib.PurePosixPath(name).parts:
            found.append(f'{where}: "{name}" climbs out of its folder')
            continue
        first = name.split("/")[0]
        if "/" not in name:
            # A header beside the file itself, as the web sources and the moc files have.
            if part == "web" or name.endswith(".moc"):
                continue
            found.append(f'{where}: "{name}" names no layer; write "{part}/{name}"')
        elif first not in allowed(part):
            found.append(f'{where}: {part} may not include "{name}"')
    return found


def main() -> int:
    sources = [p for folder in ("src", "web/src") for p in sorted((ROOT / folder).rglob("*"))
               if p.suffix in (".h", ".cpp", ".in")]
    faults = [f for p in sources for f in faults_of(p)]
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) run against the layers")
        return 1
    print(f"includes of {len(sources)} files follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
