#!/usr/bin/python3
"""A store's WebDAV file share on 127.0.0.1 over HTTPS, for the image upload
tests, with the throw-away CA of http_fake.py written into --tls-dir (ca.pem
is what the client trusts).

The share lives under /dav/ and needs Basic authentication (--user,
--password; 401 without). Its protocol facts (Depth values, the status codes
of MKCOL, PUT and PROPFIND, the multi-status code) come from
tables/webdav_protocol.json, written by tools/peer_tables.py.

  PROPFIND  Depth 0 or 1 (infinity: 403): 207 with getcontentlength (files)
            and resourcetype (collection for folders); 404 when missing
  MKCOL     201; 405 when mapped; 409 without its parent; 415 with a body
  PUT       201 new, 204 replaced; 409 without its parent; 405 on a folder
  GET, HEAD the file; 404 when missing
  DELETE    204 (a folder with all below it); 404 when missing
  GET /content/<path>  the share's content/ folder without credentials, as
            the storefront's content host serves it

Control routes (no credentials):
  POST /_fake/reset      empty share (the /dav/ root and product_images/),
                         log and faults
  POST /_fake/seed       body: {"<path below /dav/>": "<text>"}; folders in
                         the path are made; a path ending in "/" is a folder
  GET  /_fake/files      {"<path>": length} of every file; folders as -1
  GET  /_fake/requests   the request log (method, path, depth, user, length)
  POST /_fake/faults     list of {"method", "path" (a part of the path),
                         "status" (answered instead), or "kind": "empty"
                         (a PUT stored with no bytes), "times"}
"""
import argparse
import base64
import http.server
import json
import os
import sys
import threading
import urllib.parse
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import http_fake  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PROTOCOL = json.load(open(os.path.join(HERE, "tables", "webdav_protocol.json"), encoding="utf-8"))
STATUS = PROTOCOL["status"]
ROOT = "/dav/"


class Share:
    def __init__(self):
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        # Folders end in "/", files do not; paths are below ROOT, decoded.
        self.items = {"": None, "product_images/": None}
        self.log = []
        self.faults = []

    def parent(self, path):
        trimmed = path[:-1] if path.endswith("/") else path
        cut = trimmed.rfind("/")
        return "" if cut < 0 else trimmed[:cut + 1]

    def make_parents(self, path):
        p = self.parent(path)
        while p not in self.items:
            self.items[p] = None
            p = self.parent(p)

    def fault_for(self, method, path):
        for f in self.faults:
            if f.get("times", 1) > 0 and f.get("method", method) == method and f.get("path", "") in path:
                f["times"] = f.get("times", 1) - 1
                return f
        return None


SHARE = Share()
USER = PASSWORD = None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in two writes: without this a kept-alive
    # client waits out its delayed acknowledgement on every answer.
    disable_nagle_algorithm = True

    def log_message(self, fmt, *args):
        pass

    def answer(self, status, body=b"", content_type="text/plain", head=False):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        if status == 401:
            self.send_header("WWW-Authenticate", 'Basic realm="dav"')
        if status not in (204, 304):
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if status not in (204, 304) and not head:
            self.wfile.write(data)

    def user(self):
        auth = self.headers.get("Authorization") or ""
        if not auth.startswith("Basic "):
            return None, None
        try:
            user, _, password = base64.b64decode(auth[6:]).decode().partition(":")
        except ValueError:
            return None, None
        return user, password

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        if url.path.startswith("/_fake/"):
            return self.control(url.path[len("/_fake/"):], raw)
        path = urllib.parse.unquote(url.path)
        if path.startswith("/content/") and self.command in ("GET", "HEAD"):
            with SHARE.lock:
                data = SHARE.items.get(path[1:])
            if data is None:
                return self.answer(404, "Not found")
            return self.answer(200, data, "application/octet-stream", self.command == "HEAD")
        user, password = self.user()
        with SHARE.lock:
            SHARE.log.append({"method": self.command, "path": url.path, "depth": self.headers.get("Depth"),
                              "user": user, "length": len(raw)})
        if not path.startswith(ROOT) and path + "/" != ROOT:
            return self.answer(404, "Not found")
        if user != USER or password != PASSWORD:
            return self.answer(401, "Unauthorized")
        with SHARE.lock:
            fault = SHARE.fault_for(self.command, path)
            if fault and "status" in fault:
                return self.answer(int(fault["status"]), "Refused")
            self.dav(path[len(ROOT):] if path.startswith(ROOT) else "", raw, fault)

    def dav(self, path, raw, fault):
        folder = path if path.endswith("/") or path == "" else path + "/"
        file = path.rstrip("/")
        if self.command == "PROPFIND":
            depth = self.headers.get("Depth", "infinity")
            if depth not in PROTOCOL["depth"]:
                return self.answer(400, "Bad Depth")
            if depth == "infinity":
                return self.answer(STATUS["PROPFIND"]["Forbidden"], "propfind-finite-depth")
            if folder in SHARE.items:
                found = [folder]
                if depth == "1":
                    found += sorted(p for p in SHARE.items if p != folder and SHARE.parent(p) == folder)
            elif file in SHARE.items:
                found = [file]
            else:
                return self.answer(404, "Not found")
            return self.answer(PROTOCOL["multistatus"], self.multistatus(found), "application/xml; charset=utf-8")
        if self.command == "MKCOL":
            if raw:
                return self.answer(STATUS["MKCOL"]["Unsupported Media Type"], "No body")
            if folder in SHARE.items or file in SHARE.items:
                return self.answer(STATUS["MKCOL"]["Method Not Allowed"], "Mapped")
            if SHARE.parent(folder) not in SHARE.items:
                return self.answer(STATUS["MKCOL"]["Conflict"], "No parent")
            SHARE.items[folder] = None
            return self.answer(STATUS["MKCOL"]["Created"], "")
        if self.command == "PUT":
            if path.endswith("/") or folder in SHARE.items:
                return self.answer(405, "A folder")
            if SHARE.parent(file) not in SHARE.items:
                return self.answer(STATUS["PUT"]["Conflict"], "No parent")
            existed = file in SHARE.items
            SHARE.items[file] = b"" if fault and fault.get("kind") == "empty" else raw
            return self.answer(204 if existed else 201)
        if self.command in ("GET", "HEAD"):
            data = SHARE.items.get(file)
            if data is None:
                return self.answer(404, "Not found")
            return self.answer(200, data, "application/octet-stream", self.command == "HEAD")
        if self.command == "DELETE":
            if folder in SHARE.items:
                for p in [p for p in SHARE.items if p.startswith(folder)]:
                    del SHARE.items[p]
                return self.answer(204)
            if file not in SHARE.items:
                return self.answer(404, "Not found")
            del SHARE.items[file]
            return self.answer(204)
        return self.answer(405, "Method not allowed")

    def multistatus(self, paths):
        out = ['<?xml version="1.0" encoding="utf-8"?>', '<D:multistatus xmlns:D="DAV:">']
        for p in paths:
            href = urllib.parse.quote(ROOT + p)
            out.append("<D:response><D:href>%s</D:href><D:propstat><D:prop>" % escape(href))
            if p == "" or p.endswith("/"):
                out.append("<D:resourcetype><D:collection/></D:resourcetype>")
            else:
                out.append("<D:resourcetype/><D:getcontentlength>%d</D:getcontentlength>" % len(SHARE.items[p]))
            out.append("</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>")
        out.append("</D:multistatus>")
        return "\n".join(out)

    def control(self, route, raw):
        body = json.loads(raw) if raw.strip() else None
        with SHARE.lock:
            if route == "reset":
                SHARE.reset()
                return self.answer(200, "{}", "application/json")
            if route == "seed":
                for p, text in body.items():
                    SHARE.make_parents(p)
                    SHARE.items[p] = None if p.endswith("/") else text.encode()
                return self.answer(200, "{}", "application/json")
            if route == "files":
                return self.answer(200, json.dumps({p: (-1 if v is None else len(v)) for p, v in SHARE.items.items()}),
                                   "application/json")
            if route == "requests":
                return self.answer(200, json.dumps(SHARE.log), "application/json")
            if route == "faults":
                SHARE.faults.extend(body)
                return self.answer(200, "{}", "application/json")
        return self.answer(404, "no such control route")

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = handle_any

    def __getattr__(self, name):
        if name in ("do_PROPFIND", "do_MKCOL"):
            return self.handle_any
        raise AttributeError(name)


def main():
    global USER, PASSWORD
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-dir", required=True)
    parser.add_argument("--user", default="dav-user")
    parser.add_argument("--password", default="dav-secret")
    args = parser.parse_args()
    USER, PASSWORD = args.user, args.password
    http_fake.serve_https(Handler, args.tls_dir)


if __name__ == "__main__":
    main()
