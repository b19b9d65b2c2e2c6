#!/usr/bin/python3
"""A FastBound account on 127.0.0.1 over HTTPS, for the services tests.

The account's API lives under /<accountNum>/api/ (any account number), with
the throw-away CA of http_fake.py written into --tls-dir (ca.pem is what the
client trusts). Requests need "Authorization: Basic " + base64(":" + key)
(401 without).

  GET  Items?take=<n>&skip=<n>     {"items": [...], "records": <all>}; skip
                                   defaults to 0, take to 100
  GET  Items/<id>                  the item, 404 when missing
  PUT  Items/<id>                  needs Content-Type application/json-patch+json
                                   and a non-empty X-AuditUser (400 else);
                                   merges the body's members, answers 204
  GET  Dispositions[?take&skip]    {"dispositions": [...], "records": <all>}
  GET  Dispositions/only4473s      the same, of those with "only4473": true
  GET  Dispositions/<id>           the disposition with its contact nested as
                                   "disposedToContact", 404 when missing
Anything else answers 405.

Control routes (no credentials):
  POST /_fake/reset                 empty account, log and faults
  POST /_fake/seed/<Items|Dispositions>  body: list of records; answers the ids
  POST /_fake/bulk/Items            {"count": n}: items 1..n
  POST /_fake/options               {"records": false} leaves "records" out of
                                    list answers
  GET  /_fake/records/<kind>
  GET  /_fake/requests              the request log (method, path, query, headers, body)
  POST /_fake/faults                list of {"method", "path" (a part of the
                                    target), "status", "kind": json | text |
                                    empty | html, "body", "times"}
"""
import base64
import json
import os
import sys
import threading

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402

KINDS = ("Items", "Dispositions")


class Account(fakeutil.Records):
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            fakeutil.Records.__init__(self, KINDS)
            self.log = []
            self.with_records = True


ACCOUNT = Account()


class Handler(fakeutil.JSONHandler):
    def handle_any(self):
        url, query, raw = self.read_request()
        if url.path.startswith("/_fake/"):
            return self.control_of(ACCOUNT, url, raw, getattr(self, "own_control", None))
        self.log_request_to(ACCOUNT, url, query, raw)
        parts = [p for p in url.path.split("/") if p]
        if len(parts) < 3 or parts[1] != "api":
            return self.answer(404, {"message": "Not found"})
        expected = "Basic " + base64.b64encode((":" + self.key).encode()).decode()
        if self.headers.get("Authorization") != expected:
            return self.answer(401, {"message": "Unauthorized"})
        with ACCOUNT.lock:
            fault = ACCOUNT.fault_for(self.command, self.path)
            if fault:
                return fakeutil.answer_fault(self.answer, fault, 500,
                                             "<html><body><h1>Server Error</h1></body></html>")
            self.api(parts[2], parts[3:], query, raw)

    def listing(self, kind, rows, query):
        skip = int(query.get("skip", "0"))
        take = int(query.get("take", "100"))
        payload = {kind.lower(): rows[skip:skip + take]}
        if ACCOUNT.with_records:
            payload["records"] = len(rows)
        return self.answer(200, payload)

    def api(self, kind, tail, query, raw):
        if kind not in KINDS:
            return self.answer(404, {"message": "Not found"})
        rows = ACCOUNT.records[kind]
        if self.command == "GET" and not tail:
            return self.listing(kind, rows, query)
        if kind == "Dispositions" and self.command == "GET" and tail == ["only4473s"]:
            return self.listing(kind, [r for r in rows if r.get("only4473")], query)
        if len(tail) != 1:
            return self.answer(405, {"message": "Method not allowed"})
        record = ACCOUNT.find(kind, tail[0])
        if record is None:
            return self.answer(404, {"message": "Not found"})
        if self.command == "GET":
            shown = dict(record)
            if kind == "Dispositions":
                shown["disposedToContact"] = shown.pop("contact", {})
            return self.answer(200, shown)
        if self.command == "PUT" and kind == "Items":
            if self.headers.get("Content-Type") != "application/json-patch+json":
                return self.answer(400, {"message": "Content-Type must be application/json-patch+json"})
            if not (self.headers.get("X-AuditUser") or "").strip():
                return self.answer(400, {"message": "X-AuditUser is required"})
            try:
                body = json.loads(raw)
            except ValueError:
                return self.answer(400, {"message": "The body is not JSON"})
            if not isinstance(body, dict) or "id" in body:
                return self.answer(400, {"message": "The body must be an object without id"})
            record.update(body)
            return self.answer(204)
        return self.answer(405, {"message": "Method not allowed"})

    def own_control(self, route, body):
        if route == "bulk/Items":
            for n in range(1, int(body["count"]) + 1):
                ACCOUNT.add("Items", {"id": n, "serial": "SN%05d" % n, "manufacturer": "Maker",
                                      "model": "M%d" % n, "cost": None})
            return {"ok": True}
        if route == "options":
            ACCOUNT.with_records = bool(body.get("records", True))
            return {"ok": True}
        return None

    do_GET = do_POST = do_PATCH = do_DELETE = do_PUT = handle_any


if __name__ == "__main__":
    fakeutil.serve_keyed(Handler)
