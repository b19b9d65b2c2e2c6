"""Shared bits of the test fakes: they listen on 127.0.0.1 only, report
their ports on the first line of standard output, and end when the test
that started them goes away (standard input closes) or after a time limit."""
import argparse
import http.server
import json
import os
import sys
import threading
import urllib.parse

# A fake never outlives a forgotten test run; a bench that runs longer says so.
LIFETIME_SECONDS = int(os.environ.get("WEXMORA_FAKE_LIFETIME_SECONDS", "600"))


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


class Records:
    """Records of several kinds with ids given from 1, and the faults a test
    asked for: {"method", "path" (a part of the request target), "times"
    (1 when not given), ...}."""

    def __init__(self, kinds):
        self.kinds = tuple(kinds)
        self.records = {k: [] for k in self.kinds}
        self.next_id = {k: 1 for k in self.kinds}
        self.faults = []

    def add(self, kind, record):
        rec = dict(record)
        if not rec.get("id"):
            rec["id"] = self.next_id[kind]
        self.next_id[kind] = max(self.next_id[kind], int(rec["id"])) + 1
        self.records[kind].append(rec)
        return rec

    def find(self, kind, rid):
        for r in self.records[kind]:
            if str(r["id"]) == str(rid):
                return r
        return None

    def common_control(self, route, body):
        """The control routes every such fake has (reset, seed/<kind>,
        records/<kind>, requests, faults): the answer's payload, or None for
        a route of the fake's own. The subclass gives reset() and log."""
        if route == "reset":
            self.reset()
            return {"ok": True}
        if route.startswith("seed/"):
            return [self.add(route[5:], r)["id"] for r in body]
        if route.startswith("records/"):
            return self.records[route[8:]]
        if route == "requests":
            return self.log
        if route == "faults":
            self.faults.extend(body)
            return {"ok": True}
        return None

    def fault_for(self, method, target):
        for f in self.faults:
            if f.get("method", method).upper() == method and f.get("path", "") in target and f.get("times", 1) > 0:
                f["times"] = f.get("times", 1) - 1
                return dict(f)
        return None


def answer_fault(answer, fault, status, page):
    """Answers a fault a test asked for through the handler's answer(status,
    payload, text, content_type): "json" with its body, "empty", "html" with
    its body or the page given, anything else its body as plain text."""
    kind = fault.get("kind", "json")
    status = int(fault.get("status", status))
    if kind == "json":
        return answer(status, fault.get("body", {}))
    if kind == "empty":
        return answer(status, text="")
    if kind == "html":
        return answer(status, text=fault.get("body") or page, content_type="text/html")
    return answer(status, text=fault.get("body", ""), content_type="text/plain")


class JSONHandler(http.server.BaseHTTPRequestHandler):
    """A handler of a JSON fake: quiet, HTTP/1.1, with answer() and the
    reading and logging of one request into a Records store's log. It sends
    at once rather than wait for the client's delayed acknowledgement."""
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, fmt, *args):
        pass

    def answer(self, status, payload=None, text=None, content_type="application/json"):
        body = json.dumps(payload).encode() if payload is not None else (text or "").encode()
        self.send_response(status)
        if status != 204:
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if status != 204:
            self.wfile.write(body)

    def read_request(self):
        """The split target, the query by name (first values) and the body."""
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        query = {k: v[0] for k, v in urllib.parse.parse_qs(url.query).items()}
        return url, query, raw

    def log_request_to(self, store, url, query, raw):
        with store.lock:
            store.log.append({"method": self.command, "path": url.path, "query": query,
                              "headers": {k: v for k, v in self.headers.items()},
                              "body": raw.decode("utf-8", "replace")})

    def control_of(self, store, url, raw, own=None):
        """The control routes: the common ones, then own(route, body) (None:
        no such route)."""
        body = json.loads(raw) if raw.strip() else None
        route = url.path[len("/_fake/"):]
        with store.lock:
            result = store.common_control(route, body)
            if result is None and own:
                result = own(route, body)
        if result is None:
            return self.answer(404, text="no such control route", content_type="text/plain")
        return self.answer(200, result)


def serve_keyed(handler):
    """Parses --tls-dir and --key and serves the handler over HTTPS until the
    test goes; the key becomes the handler class's attribute key."""
    import argparse
    import http_fake
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-dir", required=True)
    parser.add_argument("--key", default="fake-key")
    args = parser.parse_args()
    handler.key = args.key
    http_fake.serve_https(handler, args.tls_dir)


def login_args(*extra):
    """The account a supplier fake accepts: --user, --password and the
    fake's own required options."""
    parser = argparse.ArgumentParser()
    for name in extra + ("user", "password"):
        parser.add_argument("--" + name, required=True)
    return vars(parser.parse_args())


def serve_plain_http(handler):
    """Serves plain HTTP on 127.0.0.1 until the test goes away."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    exit_with_parent()
    report(server.server_address[1])
    server.serve_forever()
