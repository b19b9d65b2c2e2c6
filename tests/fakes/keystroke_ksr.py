#!/usr/bin/python3
"""Stands in for Keystroke's report runner in the tests.

Started detached by the product reader in the Keystroke folder, it notes its
argument list and working folder as one JSON line in calls.log there, then,
after a short delay, writes "Wexmora Matrix Export.txt" from a fixture. The
export appears whole (written beside and renamed), as a reader polling the
folder must never see half a file. With --never it writes nothing.

    keystroke_ksr.py --fixture FILE [--delay S] [--never] -- ARGS...
"""
import argparse
import json
import os
import shutil
import sys
import time

EXPORT = "Wexmora Matrix Export.txt"


def note(program, args):
    with open("calls.log", "a", encoding="utf-8") as log:
        log.write(json.dumps({"program": program, "cwd": os.getcwd(), "args": args}) + "\n")


def main(argv):
    own, _, passed = list(argv), None, []
    if "--" in own:
        cut = own.index("--")
        own, passed = own[:cut], own[cut + 1:]
    parser = argparse.ArgumentParser()
    parser.add_argument("--fixture")
    parser.add_argument("--delay", type=float, default=0.05)
    parser.add_argument("--never", action="store_true")
    opts = parser.parse_args(own)
    note("ksr", passed)
    if opts.never or not opts.fixture:
        return 0
    time.sleep(opts.delay)
    shutil.copyfile(opts.fixture, EXPORT + ".part")
    os.replace(EXPORT + ".part", EXPORT)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
