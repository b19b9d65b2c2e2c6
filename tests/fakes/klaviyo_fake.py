#!/usr/bin/python3
"""A Klaviyo account on 127.0.0.1 over HTTPS, for the services tests.

Every request needs the private key as the query parameter api_key (403
without), under /api/, with the throw-away CA of http_fake.py written into
--tls-dir (ca.pem is what the client trusts):

  GET    /api/V2/lists (or v2)     the lists, [{"list_id", "list_name"}, ...]
  GET    /api/V2/lists/<id>        one list, 404 when missing
  PUT    /api/V2/lists/<id>        merges the body's members: 204
  DELETE /api/list/<id>            204, 404 when missing
  GET    /api/v1/person/<id>       one person ({"id", "$email", ...}), 404 when missing
  PUT    /api/v1/person/<id>       merges the body's members: 204
Anything else answers 405. Lists are keyed by list_id, persons by id.

Control routes (no credentials):
  POST /_fake/reset                 empty account, log and faults
  POST /_fake/seed/<lists|persons>  body: list of records; answers the ids
  GET  /_fake/records/<kind>
  GET  /_fake/requests              the request log (method, path, query, headers, body)
  POST /_fake/faults                list of {"method", "path", "status", "kind", "body", "times"}
"""
import json
import os
import sys
import threading

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402

KEYS = {"lists": "list_id", "persons": "id"}


class Account(fakeutil.Records):
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            fakeutil.Records.__init__(self, KEYS)
            self.log = []

    def add(self, kind, record):
        rec = dict(record)
        rec["id"] = rec.get(KEYS[kind], rec.get("id"))
        self.records[kind].append(rec)
        return rec["id"]

    def common_control(self, route, body):
        if route.startswith("seed/"):
            return [self.add(route[5:], r) for r in body]
        return fakeutil.Records.common_control(self, route, body)


ACCOUNT = Account()


def shown(kind, record):
    rec = dict(record)
    if kind == "lists":
        rec.pop("id", None)
    return rec


class Handler(fakeutil.JSONHandler):
    def handle_any(self):
        url, query, raw = self.read_request()
        if url.path.startswith("/_fake/"):
            return self.control_of(ACCOUNT, url, raw, getattr(self, "own_control", None))
        self.log_request_to(ACCOUNT, url, query, raw)
        if query.get("api_key") != self.key:
            return self.answer(403, {"message": "The API key is missing or wrong."})
        parts = [p for p in url.path.split("/") if p]
        with ACCOUNT.lock:
            fault = ACCOUNT.fault_for(self.command, self.path)
            if fault:
                return fakeutil.answer_fault(self.answer, fault, 500, "<html><body>Server Error</body></html>")
            self.api(parts, raw)

    def api(self, parts, raw):
        if len(parts) < 2 or parts[0] != "api":
            return self.answer(404, {"message": "Not found"})
        route = [parts[1].lower()] + parts[2:]
        if route[0] == "list" and len(route) == 2 and self.command == "DELETE":
            record = ACCOUNT.find("lists", route[1])
            if record is None:
                return self.answer(404, {"message": "Not found"})
            ACCOUNT.records["lists"].remove(record)
            return self.answer(204)
        if route[:2] == ["v2", "lists"]:
            kind, tail = "lists", route[2:]
        elif route[:2] == ["v1", "person"]:
            kind, tail = "persons", route[2:]
        else:
            return self.answer(404, {"message": "Not found"})
        if not tail and kind == "lists" and self.command == "GET":
            return self.answer(200, [shown(kind, r) for r in ACCOUNT.records[kind]])
        if len(tail) != 1:
            return self.answer(405, {"message": "Method not allowed"})
        record = ACCOUNT.find(kind, tail[0])
        if record is None:
            return self.answer(404, {"message": "Not found"})
        if self.command == "GET":
            return self.answer(200, shown(kind, record))
        if self.command == "PUT":
            try:
                body = json.loads(raw)
            except ValueError:
                return self.answer(400, {"message": "The body is not JSON"})
            if not isinstance(body, dict):
                return self.answer(400, {"message": "The body must be an object"})
            record.update(body)
            return self.answer(204)
        return self.answer(405, {"message": "Method not allowed"})

    do_GET = do_POST = do_PATCH = do_DELETE = do_PUT = handle_any


if __name__ == "__main__":
    fakeutil.serve_keyed(Handler)
