#!/usr/bin/python3
"""An Axis back office's REST API on 127.0.0.1 over HTTPS, for the back-office
tests (the throw-away CA of http_fake.py in --tls-dir; ca.pem is what the
client trusts).

  POST /token                    the password grant: "Authorization: Basic"
                                 of --client-id:--client-secret, a form body
                                 username=..&password=..&grant_type=password
                                 (read as a form: "+" is a blank); 200
                                 {"access_token", "expires_in"} for the
                                 account of --user/--password, else 400
  GET  /api/Ecomm/GetProducts?<JSON>
                                 the query is one percent-encoded JSON object
                                 read as a form value (so a raw "+" arrives as
                                 a blank): take, skip, filter {logic "and",
                                 filters [{field, operator eq|gte, value}]};
                                 {"axisContent": {"data": [..], "total": n}}
  POST /api/Ecomm/SalesOrder     {"error": null, "axisContent": true}, or for
                                 a refused number {"error": "Validation
                                 failed", "axisContent": {"<field>": [msg]}}
  PUT  /api/Ecomm/SalesOrder/<id>
API requests need "Authorization: Bearer <token>" of a token given (401).

Control routes (no credentials):
  POST /_fake/reset                 empty store, log, faults, tokens
  POST /_fake/seed/products         body: list of products
  GET  /_fake/records/orders        the sales orders taken
  GET  /_fake/requests              the log: method, path, query (the raw
                                    query text), parms (the decoded JSON),
                                    form (a token request's form), headers,
                                    body
  POST /_fake/faults                list of {"method", "path", "status",
                                    "kind": json | text | empty | html,
                                    "body", "times", "delay" (seconds before
                                    answering at all)}
  POST /_fake/options               {"expires_in": s, "no_total": bool,
                                     "refuse": [salesOrderNumber, ..]}
"""
import argparse
import base64
import datetime
import http.server
import json
import os
import sys
import threading
import time
import urllib.parse

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402
import http_fake  # noqa: E402

ACCOUNT = {}


class Store(fakeutil.Records):
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            fakeutil.Records.__init__(self, ("products", "orders"))
            self.log = []
            self.tokens = set()
            self.issued = 0
            self.options = {"expires_in": 3600, "no_total": False, "refuse": []}


STORE = Store()


def parse_time(text):
    try:
        return datetime.datetime.fromisoformat(str(text))
    except ValueError:
        return None


def matches(product, flt):
    field, op, value = flt.get("field"), flt.get("operator"), flt.get("value")
    have = product.get(field)
    if op == "eq":
        return have == value
    if op == "gte":
        a, b = parse_time(have), parse_time(value)
        if a is None or b is None:
            return False
        if (a.tzinfo is None) != (b.tzinfo is None):
            return False
        return a >= b
    return False


class Handler(fakeutil.JSONHandler):
    def handle_any(self):
        url, _query, raw = self.read_request()
        if url.path.startswith("/_fake/"):
            return self.control_of(STORE, url, raw, self.own_control)
        form = {}
        parms = None
        if url.path == "/token":
            form = {k: v[0] for k, v in urllib.parse.parse_qs(raw.decode("utf-8", "replace")).items()}
        elif url.query:
            try:
                parms = json.loads(urllib.parse.unquote_plus(url.query))
            except ValueError:
                parms = None
        with STORE.lock:
            STORE.log.append({"method": self.command, "path": url.path, "query": url.query, "parms": parms,
                              "form": form, "headers": {k: v for k, v in self.headers.items()},
                              "body": raw.decode("utf-8", "replace")})
            fault = STORE.fault_for(self.command, url.path + ("?" + url.query if url.query else ""))
        if fault and fault.get("delay"):
            # Slower than the client waits: it has given up before this answer.
            time.sleep(float(fault["delay"]))
            if "status" not in fault:
                fault = None
        if fault:
            return fakeutil.answer_fault(self.answer, fault, 500, "<HTML><BODY>Server Error</BODY></HTML>")
        if url.path == "/token" and self.command == "POST":
            return self.token(form)
        auth = self.headers.get("Authorization") or ""
        with STORE.lock:
            known = auth.startswith("Bearer ") and auth[len("Bearer "):] in STORE.tokens
        if not known:
            return self.answer(401, {"message": "Authorization has been denied for this request."})
        try:
            body = json.loads(raw) if raw.strip() else None
        except ValueError:
            return self.answer(400, {"message": "The request is invalid."})
        with STORE.lock:
            return self.api(url.path, parms, body)

    def token(self, form):
        pair = (ACCOUNT["client_id"] + ":" + ACCOUNT["client_secret"]).encode()
        expected = "Basic " + base64.b64encode(pair).decode()
        if self.headers.get("Authorization") != expected:
            return self.answer(401, {"error": "invalid_client"})
        if (form.get("username") != ACCOUNT["user"] or form.get("password") != ACCOUNT["password"]
                or form.get("grant_type") != "password"):
            return self.answer(400, {"error": "invalid_grant"})
        with STORE.lock:
            STORE.issued += 1
            token = "axis-token-%d" % STORE.issued
            STORE.tokens.add(token)
            expires = STORE.options["expires_in"]
        return self.answer(200, {"access_token": token, "token_type": "bearer", "expires_in": expires})

    def api(self, path, parms, body):
        parts = [p for p in path.split("/") if p]
        if parts[:3] == ["api", "Ecomm", "GetProducts"] and self.command == "GET":
            if not isinstance(parms, dict):
                return self.answer(400, {"message": "The request is invalid."})
            rows = STORE.records["products"]
            flt = parms.get("filter")
            if flt:
                for f in flt.get("filters", []):
                    rows = [r for r in rows if matches(r, f)]
            take, skip = int(parms.get("take", 0)), int(parms.get("skip", 0))
            content = {"data": rows[skip:skip + take]}
            if not STORE.options["no_total"]:
                content["total"] = len(rows)
            return self.answer(200, {"axisContent": content})
        if parts[:3] == ["api", "Ecomm", "SalesOrder"] and self.command in ("POST", "PUT"):
            # The client writes member names in lower case; Axis reads them
            # without regard to case.
            body = {k.lower(): v for k, v in body.items()} if isinstance(body, dict) else body
            if not isinstance(body, dict) or "id" in body:
                return self.answer(400, {"message": "The request is invalid."})
            if self.command == "PUT" and (len(parts) != 4 or STORE.find("orders", parts[3]) is None):
                return self.answer(404, {"message": "No such sales order."})
            number = body.get("salesordernumber")
            if number in STORE.options["refuse"]:
                return self.answer(200, {"error": "Validation failed",
                                         "axisContent": {"salesOrderNumber": ["The number %s is taken" % number]}})
            if self.command == "POST":
                STORE.add("orders", body)
            else:
                STORE.find("orders", parts[3]).update(body)
            return self.answer(200, {"error": None, "axisContent": True})
        return self.answer(404, {"message": "No such resource."})

    def own_control(self, route, body):
        if route == "options":
            STORE.options.update(body or {})
            return {"ok": True}
        return None

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-dir", required=True)
    for name in ("user", "password", "client-id", "client-secret"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    ACCOUNT.update(user=args.user, password=args.password, client_id=args.client_id,
                   client_secret=args.client_secret)
    http_fake.serve_https(Handler, args.tls_dir)


if __name__ == "__main__":
    main()
