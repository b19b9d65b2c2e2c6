"""Shared bits of the test fakes: they listen on 127.0.0.1 only, report
their ports on the first line of standard output, and end when the test
that started them goes away (standard input closes) or after a time limit."""
import os
import sys
import threading

LIFETIME_SECONDS = 600


def report(*ports):
    sys.stdout.write(" ".join(str(p) for p in ports) + "\n")
    sys.stdout.flush()


def exit_with_parent():
    def watch():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except Exception:
            pass
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    timer = threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
