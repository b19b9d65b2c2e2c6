#!/usr/bin/python3
"""The layer check lets services include the catalogue's and the web API's
headers and refuses a header of the sync engine, in a planted tree."""
import os
import subprocess
import sys
import tempfile


def plant(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run(check, files):
    with tempfile.TemporaryDirectory() as root:
        plant(root, files)
        done = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main(check):
    base = {
        "libs/data/bkBizObj.h": "",
        "source/catalog/bkwProducts.h": '#include "bkBizObj.h"\n',
        "source/webapi/bkAPIBizObj.h": '#include "bkBizObj.h"\n',
        "source/sync/bkwSyncWeb.h": "",
        "source/services/b2bwave/wxB2BWaveBizObj.h": '#include "bkAPIBizObj.h"\n#include "bkwProducts.h"\n',
    }
    code, out = run(check, base)
    if code != 0:
        print("a services header on catalog and webapi was refused:\n" + out)
        return 1
    planted = dict(base)
    planted["source/services/b2bwave/wxB2BWaveOrder.cpp"] = '#include "bkwSyncWeb.h"\n'
    code, out = run(check, planted)
    if code == 0 or "includes bkwSyncWeb.h of sync, which services may not stand on" not in out:
        print("an include of the sync engine from services passed:\n" + out)
        return 1
    # Nobody else gains what services stand on.
    other = dict(base)
    other["source/catalog/x.cpp"] = '#include "bkAPIBizObj.h"\n'
    code, out = run(check, other)
    if code == 0:
        print("catalog was let include a web API header")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
