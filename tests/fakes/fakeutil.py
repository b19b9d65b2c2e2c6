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


def answer(handler, status, body, content_type="application/json", headers=None):
    """One whole HTTP/1.1 answer, never cached."""
    data = body.encode() if isinstance(body, str) else body
    handler.send_response(status)
    handler.send_header("Content-Type", content_type)
    handler.send_header("Content-Length", str(len(data)))
    handler.send_header("Cache-Control", "no-store")
    for name, value in (headers or {}).items():
        handler.send_header(name, value)
    handler.end_headers()
    handler.wfile.write(data)
