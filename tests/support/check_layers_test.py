#!/usr/bin/python3
"""The layer check passes on the tree as it is and refuses what its table
does not allow, on a copy of the tree with a file planted in it."""
import io
import os
import shutil
import sys
import tempfile
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def check(root):
    out = io.StringIO()
    with redirect_stdout(out):
        rc = check_layers.main(root)
    return rc, out.getvalue()


def copy_tree(root, into):
    for part in ("libs", "source"):
        shutil.copytree(os.path.join(root, part), os.path.join(into, part),
                        ignore=shutil.ignore_patterns("*.o", "*.a"))


def plant(root, folder, name, text):
    path = os.path.join(root, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def main(root):
    faults = []
    rc, out = check(root)
    if rc != 0:
        faults.append("the tree itself does not pass:\n" + out)
    cases = [
        # (folder, planted include, refused, what the message names)
        ("source/webapi/api", "bkwSync.h", True, "includes bkwSync.h of sync, which webapi may not stand on"),
        ("source/sync/base", "bkWexmora.h", True, "includes bkWexmora.h of shell, which sync may not stand on"),
        ("source/catalog/base", "bkForm.h", True, "includes bkForm.h of ui, which catalog may not stand on"),
        ("source/sync/base", "bkQuickBooksXML.h", False, ""),
        ("source/backoffice/base", "bkwCursorAdapter.h", False, ""),
    ]
    for folder, header, refused, message in cases:
        with tempfile.TemporaryDirectory() as tmp:
            copy_tree(root, tmp)
            plant(tmp, folder, "planted.cpp", f'#include "{header}"\n')
            rc, out = check(tmp)
            if refused and (rc == 0 or message not in out):
                faults.append(f"{header} in {folder} passed: {out!r}")
            if not refused and rc != 0:
                faults.append(f"{header} in {folder} was refused: {out!r}")
    # A subsystem that links beyond its row.
    with tempfile.TemporaryDirectory() as tmp:
        copy_tree(root, tmp)
        path = os.path.join(tmp, "source", "catalog", "CMakeLists.txt")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("PUBLIC wexmora_data", "PUBLIC wexmora_data wexmora_webapi"))
        rc, out = check(tmp)
        if rc == 0 or "source/catalog/CMakeLists.txt" not in out:
            faults.append(f"a link beyond the row passed: {out!r}")
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
