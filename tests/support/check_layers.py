#!/usr/bin/python3
"""Fails when a file includes a header of a library it may not stand on.

The libraries are layered runtime <- db <- core <- data <- ui <- shell. The
application subsystems under source/ stand on runtime, db, core and data,
and on what their row of the table below names: ui where they have windows,
and the subsystems below them, whose public headers they include. A
subsystem's CMakeLists links exactly its row. Everything else meets through
the factory, the class registry or small interface headers in a lower
library. The shell reaches the subsystems the same way; only its entry
program (main.cpp, and registerSubsystems.cpp, which it and the tests of
the whole program call) names their registration headers.

The table is the architecture page's "subsystem (folder) | stands on": a
library that comes adds its row here, its links and its registration, only
downward (no circle).
"""
import os
import re
import sys

ENTRY_FILES = ("main.cpp", "registerSubsystems.cpp")

LIBS = ["runtime", "db", "core", "data", "ui"]
# Every subsystem stands on these.
BASE = {"runtime", "db", "core", "data"}
STANDS_ON = {
    "catalog": ["data"],
    "webapi": ["data", "catalog"],
    "backoffice": ["data", "catalog", "webapi"],
    "sync": ["catalog", "webapi", "backoffice"],
    "editors": ["ui", "catalog"],
    "exchange": ["ui", "catalog"],
    "services": ["catalog", "webapi"],
    "dropship": ["ui", "catalog", "webapi", "backoffice"],
    "forms": ["ui", "catalog", "editors", "webapi", "dropship"],
    "maintenance": ["catalog", "webapi", "exchange", "dropship"],
    "options": ["ui", "catalog"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
REGISTRATION = re.compile(r"^register\w*Classes\.h$")
LINKS = re.compile(r"target_link_libraries\s*\(\s*wexmora_(\w+)([^)]*)\)", re.S)
LINKED = re.compile(r"\bwexmora_(\w+)\b")


def units(root):
    """(name, folder) of every library and subsystem, bottom up."""
    found = [(lib, os.path.join(root, "libs", lib)) for lib in LIBS]
    source = os.path.join(root, "source")
    if os.path.isdir(source):
        for sub in sorted(os.listdir(source)):
            if sub != "shell" and os.path.isdir(os.path.join(source, sub)):
                found.append((sub, os.path.join(source, sub)))
        if os.path.isdir(os.path.join(source, "shell")):
            found.append(("shell", os.path.join(source, "shell")))
    return [(n, f) for n, f in found if os.path.isdir(f)]


def allowed_for(unit):
    if unit in LIBS:
        return set(LIBS[: LIBS.index(unit) + 1])
    if unit == "shell":
        return set(LIBS) | {"shell"}
    return BASE | set(STANDS_ON.get(unit, [])) | {unit}


def link_faults(root):
    """A subsystem of the table whose CMakeLists links other than its row."""
    faults = []
    for unit, row in STANDS_ON.items():
        path = os.path.join(root, "source", unit, "CMakeLists.txt")
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        linked = set()
        for target, rest in LINKS.findall(text):
            if target == unit:
                linked |= set(LINKED.findall(rest))
        if linked != set(row):
            faults.append(
                f"source/{unit}/CMakeLists.txt: links {', '.join(sorted(linked)) or 'nothing'}, "
                f"its row stands on {', '.join(row)}"
            )
    return faults


def main(root):
    owner = {}  # header file name -> unit
    files = []
    for unit, folder in units(root):
        for here, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(here, name)
                if name.endswith(".h"):
                    owner[name] = unit
                if name.endswith((".h", ".cpp")):
                    files.append((unit, path))
    faults = []
    for unit, path in files:
        allowed = allowed_for(unit)
        entry = unit == "shell" and os.path.basename(path) in ENTRY_FILES
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for header in INCLUDE.findall(text):
            name = os.path.basename(header)
            if name.endswith(".moc"):
                continue
            rel = os.path.relpath(path, root)
            if "/" in header or name not in owner:
                faults.append(f'{rel}: include "{header}" is not a header of a library')
            elif owner[name] not in allowed and not (entry and REGISTRATION.match(name)):
                faults.append(f"{rel}: includes {name} of {owner[name]}, which {unit} may not stand on")
    faults += link_faults(root)
    for line in faults:
        print(line)
    if not files:
        print("no library sources found under", root)
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
