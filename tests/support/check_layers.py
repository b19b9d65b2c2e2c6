#!/usr/bin/python3
"""Fails when a file includes a header of a library it may not stand on.

The libraries are layered runtime <- db <- core <- data <- ui <- shell. The
application subsystems under source/ (catalog, webapi, backoffice, ...) stand
on data, and meet each other only through the factory or small interface
headers, never through each other's internals. The shell reaches them the
same way; only its entry program (main.cpp) names their registration headers.
"""
import os
import re
import sys

LIBS = ["runtime", "db", "core", "data", "ui"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
REGISTRATION = re.compile(r"^register\w*Classes\.h$")
# The application subsystems that stand on others besides data, and which.
STANDS_ON = {
    "services": {"catalog", "webapi"},
}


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
    # An application subsystem stands on data; windows of its own may use ui.
    return set(LIBS) | {unit} | STANDS_ON.get(unit, set())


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
        entry = unit == "shell" and os.path.basename(path) == "main.cpp"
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
    for line in faults:
        print(line)
    if not files:
        print("no library sources found under", root)
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
