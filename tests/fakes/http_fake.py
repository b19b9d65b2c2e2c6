#!/usr/bin/python3
"""HTTP test peer: echo, status, slow, download and cut routes, on plain
HTTP and, with --tls-dir, on HTTPS with a throw-away CA written there
(ca.pem is what the client must trust).

  /echo          JSON of method, path, headers and body
  /raw           the request body, unchanged
  /text?t=<s>    answers the text s (a document served by GET)
  /status/<n>    answers status n
  /slow?ms=<n>   waits n ms before answering
  /download/<n>  n bytes; ?nolength=1 sends no Content-Length
  /cut/<n>       announces n bytes, sends a quarter, drops the connection
  /endless       a body without end (no Content-Length)
  /huge          claims 10^12 bytes and sends for as long as it is read
  /drip?ms=<n>   claims 10^6 bytes and sends one every n ms
  /redirect?to=<url>&code=<n>  answers n (302 unless given) with Location url
  /connections   {"count": n}: connections that carried any other request
  /site/<name>   a file of --site-dir, as a download site serves it (404 when missing;
                 the status in <name>.status when that file is there)
"""
import argparse
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402


def make_ca(folder):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Wexmora Test CA",
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(folder, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                "basicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
    return os.path.join(folder, "server.pem"), os.path.join(folder, "server.key")


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that hang up are expected


def serve_https(handler, tls_dir):
    """Serves handler over TLS on 127.0.0.1 with a new CA in tls_dir, reports
    the port and runs until the test goes."""
    cert, key = make_ca(tls_dir)
    server = QuietServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    fakeutil.exit_with_parent()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    fakeutil.report(server.server_address[1])
    threading.Event().wait()


SITE_DIR = None
CONNECTIONS = {"count": 0}
COUNT_LOCK = threading.Lock()


def pattern(n):
    block = bytes(range(33, 127))
    return (block * (n // len(block) + 1))[:n]


class Handler(http.server.BaseHTTPRequestHandler):
    # An answer goes out as its head and then its body: with Nagle's rule
    # the body waits for the client's delayed acknowledgement of the head,
    # some 40 ms a request on a kept connection, which no real service adds.
    disable_nagle_algorithm = True
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def send(self, status, body, content_type="text/plain", length=True):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if status in (204, 304):
            pass
        elif length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if self.command != "HEAD" and status not in (204, 304):
            self.wfile.write(body)

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        parts = [p for p in url.path.split("/") if p]
        route = parts[0] if parts else ""
        if route != "connections" and not getattr(self, "counted", False):
            self.counted = True
            with COUNT_LOCK:
                CONNECTIONS["count"] += 1

        if route == "connections":
            with COUNT_LOCK:
                self.send(200, json.dumps(CONNECTIONS).encode(), "application/json")
        elif route == "echo":
            answer = {
                "method": self.command,
                "path": self.path,
                "headers": [[k, v] for k, v in self.headers.items()],
                "body": body.decode("utf-8", "replace"),
            }
            self.send(200, json.dumps(answer).encode(), "application/json")
        elif route == "raw":
            self.send(200, body, self.headers.get("Content-Type") or "application/octet-stream")
        elif route == "text":
            self.send(200, query.get("t", [""])[0].encode(), "application/json")
        elif route == "status" and len(parts) > 1:
            code = int(parts[1])
            self.send(code, ("status %d" % code).encode())
        elif route == "slow":
            time.sleep(int(query.get("ms", ["1000"])[0]) / 1000.0)
            self.send(200, b"slow")
        elif route == "download" and len(parts) > 1:
            self.send(200, pattern(int(parts[1])), "application/octet-stream",
                      length="nolength" not in query)
        elif route == "cut" and len(parts) > 1:
            n = int(parts[1])
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(n))
            self.end_headers()
            self.wfile.write(pattern(n // 4))
            self.wfile.flush()
            self.close_connection = True
        elif route in ("endless", "huge", "drip"):
            self.hostile(route, int(query.get("ms", ["400"])[0]) / 1000.0)
        elif route == "site" and len(parts) == 2 and SITE_DIR:
            path = os.path.join(SITE_DIR, os.path.basename(parts[1]))
            if os.path.isfile(path):
                # <name>.status beside the file: the status it is served with
                status = 200
                if os.path.isfile(path + ".status"):
                    with open(path + ".status") as f:
                        status = int(f.read().strip())
                with open(path, "rb") as f:
                    self.send(status, f.read(), "application/octet-stream")
            else:
                self.send(404, b"not found")
        elif route == "redirect":
            self.send_response(int(query.get("code", ["302"])[0]))
            self.send_header("Location", query["to"][0])
            self.send_header("Content-Length", "9")
            self.end_headers()
            self.wfile.write(b"moved on\n")
        else:
            self.send(404, b"not found")

    def hostile(self, route, pause):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if route == "huge":
            self.send_header("Content-Length", str(10 ** 12))
        elif route == "drip":
            self.send_header("Content-Length", str(10 ** 6))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        block = pattern(64 * 1024)
        try:
            while True:
                if route == "drip":
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(pause)
                else:
                    self.wfile.write(block)
        except OSError:
            pass  # the client gave up, as it should

    do_GET = do_POST = do_PUT = do_DELETE = do_OPTIONS = do_PATCH = do_HEAD = handle_any


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that hang up (time-out and cancel tests) are expected


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-dir")
    parser.add_argument("--site-dir")
    args = parser.parse_args()
    global SITE_DIR
    SITE_DIR = args.site_dir

    plain = Server(("127.0.0.1", 0), Handler)
    servers = [plain]
    if args.tls_dir:
        cert, key = make_ca(args.tls_dir)
        secure = Server(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        servers.append(secure)

    fakeutil.exit_with_parent()
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    fakeutil.report(*[s.server_address[1] for s in servers])
    threading.Event().wait()


if __name__ == "__main__":
    main()
