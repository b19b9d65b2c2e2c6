#!/usr/bin/python3
"""A B2B Wave store on 127.0.0.1 over HTTPS, for the services tests.

The store's REST API lives under /<subdomain>/api/ (tests point the API
address pattern there, so one fake serves any subdomain), with the throw-away
CA of http_fake.py written into --tls-dir (ca.pem is what the client trusts).
Requests need "Authorization: Bearer <key>" (401 without).

  GET    <resource>              the whole list; products paged by
                                 paginated=1&per_page=<n>&page=<n> (an empty
                                 list past the end); customers searched by a
                                 body {"email_eq": ...}; orders by
                                 submitted_at_gteq=<yyyy-mm-dd> or id_eq=<id>
  GET    <resource>/<id>         one record, 404 when missing; brands and
                                 orders have no read by id (404 always)
  POST   <resource>              body {"<noun>": {...}} without id: 201 and
                                 the record
  PATCH  <resource>/<id>         body {"<noun>": {...}}: 200 and the record,
                                 404 when missing
  DELETE <resource>/<id>         204 (404 when missing)

Customers, orders and order lines are wrapped both ways: {"customer": {..}},
{"order": {.., "order_products": [{"order_product": {..}}]}}. Errors are
{"error": .., "messages": [..]}.

Control routes (no credentials):
  POST /_fake/reset                 empty store, log, faults and counts
  POST /_fake/seed/<resource>       body: list of plain records; answers the ids
  GET  /_fake/records/<resource>
  GET  /_fake/requests              the request log (method, path, headers, body)
  GET  /_fake/connections           {"<key>": n}: TLS connections per key
  POST /_fake/faults                list of {"method", "path" (a part of the
                                    path), "status", "kind": json | text |
                                    empty | html, "body", "times"}
"""
import argparse
import http.server
import json
import os
import sys
import threading
import urllib.parse

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402
import http_fake  # noqa: E402

# The member a body is wrapped in, as the store's lower-case names spell it.
NOUNS = {
    "brands": "brand", "categories": "category", "customers": "customer", "orders": "order",
    "pricelists": "pricelist", "products": "product", "product_prices": "product_price",
    "status_products": "status_product", "sales_reps": "sales_rep",
}
WRAPPED = {"customers", "orders"}
NO_READ_BY_ID = {"brands", "orders"}


class Store(fakeutil.Records):
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            fakeutil.Records.__init__(self, NOUNS)
            self.log = []
            self.connections = {}


STORE = Store()
KEY = None


def shown(kind, record):
    """A record as the store answers it."""
    if kind == "orders":
        rec = dict(record)
        rec["order_products"] = [{"order_product": line} for line in record.get("order_products", [])]
        return {"order": rec}
    if kind in WRAPPED:
        return {NOUNS[kind]: record}
    return record


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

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

    def error(self, status, message, messages=None):
        payload = {"error": message}
        if messages is not None:
            payload["messages"] = messages
        self.answer(status, payload)

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        if url.path.startswith("/_fake/"):
            return self.control(url, raw)
        auth = self.headers.get("Authorization") or ""
        with STORE.lock:
            if not getattr(self, "counted", False):
                self.counted = True
                STORE.connections[auth] = STORE.connections.get(auth, 0) + 1
            STORE.log.append({"method": self.command, "path": self.path,
                              "headers": {k: v for k, v in self.headers.items()},
                              "body": raw.decode("utf-8", "replace")})
        parts = [p for p in url.path.split("/") if p]
        if len(parts) < 3 or parts[1] != "api":
            return self.error(404, "Not found")
        if auth != "Bearer " + KEY:
            return self.error(401, "Unauthorized")
        with STORE.lock:
            fault = STORE.fault_for(self.command, url.path + ("?" + url.query if url.query else ""))
        if fault:
            return fakeutil.answer_fault(self.answer, fault, 422,
                                         "<html><body><h1>502 Bad Gateway</h1></body></html>")
        try:
            body = json.loads(raw) if raw.strip() else None
        except ValueError:
            return self.error(400, "Invalid", ["The body is not JSON"])
        with STORE.lock:
            self.api(parts[2], parts[3:], urllib.parse.parse_qs(url.query), body)

    def api(self, kind, tail, query, body):
        if kind not in NOUNS:
            return self.error(404, "Not found")
        rows = STORE.records[kind]
        if not tail:
            if self.command == "GET":
                return self.list(kind, rows, query, body)
            if self.command == "POST":
                return self.write(kind, None, body)
        elif len(tail) == 1:
            record = STORE.find(kind, tail[0])
            if self.command == "GET":
                if record is None or kind in NO_READ_BY_ID:
                    return self.error(404, "Not found")
                return self.answer(200, shown(kind, record))
            if record is None:
                return self.error(404, "Not found")
            if self.command == "PATCH":
                return self.write(kind, record, body)
            if self.command == "DELETE":
                rows.remove(record)
                return self.answer(204)
        return self.error(405, "Method not allowed")

    def list(self, kind, rows, query, body):
        if kind == "customers" and isinstance(body, dict) and "email_eq" in body:
            rows = [r for r in rows if str(r.get("email", "")).lower() == str(body["email_eq"]).lower()]
        if kind == "orders":
            if "id_eq" in query:
                rows = [r for r in rows if str(r["id"]) == query["id_eq"][0]]
            if "submitted_at_gteq" in query:
                day = query["submitted_at_gteq"][0]
                rows = [r for r in rows if str(r.get("submitted_at", ""))[:10] >= day]
        if kind == "products" and query.get("paginated", ["0"])[0] == "1":
            per_page = int(query.get("per_page", ["100"])[0])
            page = int(query.get("page", ["1"])[0])
            rows = rows[(page - 1) * per_page:page * per_page]
        return self.answer(200, [shown(kind, r) for r in rows])

    def write(self, kind, record, body):
        noun = NOUNS[kind]
        if not isinstance(body, dict) or list(body.keys()) != [noun] or not isinstance(body[noun], dict):
            return self.error(422, "Invalid", ["The body must hold the member %s alone" % noun])
        fields = body[noun]
        if "id" in fields and (record is None or len(fields) > 1):
            return self.error(422, "Invalid", ["id cannot be written"])
        if record is None:
            saved = STORE.add(kind, fields)
            return self.answer(201, shown(kind, saved))
        record.update({k: v for k, v in fields.items() if k != "id"})
        return self.answer(200, shown(kind, record))

    def control(self, url, raw):
        body = json.loads(raw) if raw.strip() else None
        route = url.path[len("/_fake/"):]
        with STORE.lock:
            common = STORE.common_control(route, body)
            if common is not None:
                return self.answer(200, common)
            if route == "connections":
                return self.answer(200, {k[len("Bearer "):] if k.startswith("Bearer ") else k: v
                                         for k, v in STORE.connections.items()})
        return self.answer(404, text="no such control route", content_type="text/plain")

    do_GET = do_POST = do_PATCH = do_DELETE = do_PUT = handle_any


def main():
    global KEY
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-dir", required=True)
    parser.add_argument("--key", default="fake-key")
    args = parser.parse_args()
    KEY = args.key
    http_fake.serve_https(Handler, args.tls_dir)


if __name__ == "__main__":
    main()
