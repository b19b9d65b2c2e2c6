#!/usr/bin/python3
"""Fails when a file of a library includes a header that belongs to a library
above it (or to no library below it): runtime <- db <- core <- data <- ui."""
import os
import re
import sys

LAYERS = ["runtime", "db", "core", "data", "ui"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def main(root):
    libs = os.path.join(root, "libs")
    owner = {}  # header file name -> library
    files = []
    for lib in LAYERS:
        for folder, _, names in os.walk(os.path.join(libs, lib)):
            for name in names:
                path = os.path.join(folder, name)
                if name.endswith(".h"):
                    owner[name] = lib
                if name.endswith((".h", ".cpp")):
                    files.append((lib, path))
    faults = []
    for lib, path in files:
        allowed = set(LAYERS[: LAYERS.index(lib) + 1])
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for header in INCLUDE.findall(text):
            name = os.path.basename(header)
            if name.endswith(".moc"):
                continue
            if "/" in header or name not in owner:
                faults.append(f"{os.path.relpath(path, root)}: include \"{header}\" is not a header of a library")
            elif owner[name] not in allowed:
                faults.append(f"{os.path.relpath(path, root)}: includes {name} of {owner[name]}, above {lib}")
    for line in faults:
        print(line)
    if not files:
        print("no library sources found under", libs)
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
