#!/usr/bin/python3
"""Stands in for Keystroke's transaction import program in the tests.

Started detached by the order writer in the Keystroke folder with
"/FILENAME=<name>", it notes its argument list and working folder as one
JSON line in calls.log there, and after a short delay takes the file as the
real program does: it keeps a copy for the test (taken/1.txt, 2.txt, ...)
and renames the file to the same name with the extension ".tmp", which is
the writer's sign that the file was taken. With --never it takes nothing;
with --refuse TEXT it leaves a file that contains TEXT where it is.

    keystroke_imptrn.py [--delay S] [--never] [--refuse TEXT] -- ARGS...
"""
import argparse
import json
import os
import sys
import time


def note(program, args):
    with open("calls.log", "a", encoding="utf-8") as log:
        log.write(json.dumps({"program": program, "cwd": os.getcwd(), "args": args}) + "\n")


def keep_copy(data):
    os.makedirs("taken", exist_ok=True)
    n = 1
    while True:
        try:
            fd = os.open(os.path.join("taken", "%d.txt" % n), os.O_WRONLY | os.O_CREAT | os.O_EXCL)
        except FileExistsError:
            n += 1
            continue
        with os.fdopen(fd, "wb") as out:
            out.write(data)
        return


def main(argv):
    own, passed = list(argv), []
    if "--" in own:
        cut = own.index("--")
        own, passed = own[:cut], own[cut + 1:]
    parser = argparse.ArgumentParser()
    parser.add_argument("--delay", type=float, default=0.05)
    parser.add_argument("--never", action="store_true")
    parser.add_argument("--refuse", default=None)
    opts = parser.parse_args(own)
    note("imptrn", passed)
    names = [a[len("/FILENAME="):] for a in passed if a.startswith("/FILENAME=")]
    if opts.never or not names:
        return 0
    time.sleep(opts.delay)
    name = names[0]
    try:
        with open(name, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return 0
    if opts.refuse and opts.refuse.encode("cp1252") in data:
        return 0
    keep_copy(data)
    os.replace(name, os.path.splitext(name)[0] + ".tmp")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
