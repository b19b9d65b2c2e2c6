#!/usr/bin/python3
"""A Square merchant on 127.0.0.1 over HTTPS, for the services tests.

Requests need "Authorization: Bearer <key>" (401 without), with the
throw-away CA of http_fake.py written into --tls-dir:

  GET /v2/locations                         {"locations": [...]}
  GET /v1/<location>/payments?begin_time=..&end_time=..
                                            the location's payments, 100 a
                                            page; a fuller list answers a
                                            Link header <...&batch_token=n>;rel='next'
  GET /v2/locations/<location>/transactions?begin_time=..&end_time=..
                                            {"transactions": [...]}
Records carry "location_id"; the answers leave it in.

Control routes (no credentials):
  POST /_fake/reset, /_fake/seed/<locations|payments|transactions>, /_fake/faults
  POST /_fake/bulk/payments                 {"count": n, "location_id": id}
  GET  /_fake/requests, /_fake/records/<kind>
"""
import json
import os
import sys
import threading

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402

PAGE = 100


class Merchant(fakeutil.Records):
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            fakeutil.Records.__init__(self, ("locations", "payments", "transactions"))
            self.log = []

    def add(self, kind, record):
        # Square's ids are text.
        rec = dict(record)
        self.records[kind].append(rec)
        return rec


MERCHANT = Merchant()


class Handler(fakeutil.JSONHandler):
    def handle_any(self):
        url, query, raw = self.read_request()
        if url.path.startswith("/_fake/"):
            return self.control_of(MERCHANT, url, raw, self.own_control)
        self.log_request_to(MERCHANT, url, query, raw)
        if self.headers.get("Authorization") != "Bearer " + self.key:
            return self.answer(401, {"errors": [{"category": "AUTHENTICATION_ERROR"}]})
        parts = [p for p in url.path.split("/") if p]
        with MERCHANT.lock:
            fault = MERCHANT.fault_for(self.command, self.path)
            if fault:
                return fakeutil.answer_fault(self.answer, fault, 500, "<html><body>Server Error</body></html>")
            if self.command != "GET":
                return self.answer(405, {"errors": [{"category": "INVALID_REQUEST_ERROR"}]})
            if parts == ["v2", "locations"]:
                return self.answer(200, {"locations": MERCHANT.records["locations"]})
            if len(parts) == 3 and parts[0] == "v1" and parts[2] == "payments":
                return self.payments(url, query, parts[1])
            if len(parts) == 4 and parts[:2] == ["v2", "locations"] and parts[3] == "transactions":
                if "begin_time" not in query or "end_time" not in query:
                    return self.answer(400, {"errors": [{"detail": "begin_time and end_time"}]})
                rows = [t for t in MERCHANT.records["transactions"] if t.get("location_id") == parts[2]]
                return self.answer(200, {"transactions": rows})
        return self.answer(404, {"errors": [{"category": "NOT_FOUND"}]})

    def payments(self, url, query, location):
        if "begin_time" not in query or "end_time" not in query:
            return self.answer(400, {"message": "begin_time and end_time are required"})
        rows = [p for p in MERCHANT.records["payments"] if p.get("location_id") == location]
        start = int(query.get("batch_token", "0"))
        page = rows[start:start + PAGE]
        headers = {}
        if start + PAGE < len(rows):
            host = self.headers.get("Host")
            nxt = "https://%s%s?begin_time=%s&end_time=%s&batch_token=%d" % (
                host, url.path, query["begin_time"], query["end_time"], start + PAGE)
            headers["Link"] = "<%s>;rel='next'" % nxt
        return fakeutil.answer(self, 200, json.dumps(page), headers=headers)

    def own_control(self, route, body):
        if route == "bulk/payments":
            for n in range(1, int(body["count"]) + 1):
                MERCHANT.add("payments", {"id": "PAY%05d" % n, "location_id": body["location_id"],
                                          "total_money": {"amount": 100 * n, "currency_code": "USD"},
                                          "tender": [{"type": "CASH", "total_money": {"amount": 100 * n}}],
                                          "itemizations": []})
            return {"ok": True}
        return None

    do_GET = do_POST = do_PATCH = do_DELETE = do_PUT = handle_any


if __name__ == "__main__":
    fakeutil.serve_keyed(Handler)
