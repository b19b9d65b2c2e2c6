#!/usr/bin/python3
"""A QuickBooks Online company on 127.0.0.1 over HTTPS, for the back-office
tests, with the throw-away CA of http_fake.py written into --tls-dir (ca.pem
is what the client trusts). One company, --realm; every API request needs
"Authorization: Bearer <token>" with a token the fake accepts (a token set
through the control routes, or one beginning with --token-prefix) and not
marked stale: 401 otherwise.

  GET  /v3/company/<realm>/query?query=<statement>&minorversion=<n>
       select * from <Entity> [where <cond> [and <cond> ...]]
       [StartPosition <n>] [MaxResults <n>]; a condition is
       <Property> = <value> or <Property> like '<pattern>' (% the only
       wildcard); a text value is in single quotes, a quote inside it
       escaped by a backslash (an unescaped one is a parse error, 400);
       true, false and numbers stand bare. Properties compare without
       regard to case. The answer is {"QueryResponse": {"<Entity>": [..],
       "startPosition", "maxResults"}} with the page, or
       {"QueryResponse": {}} for a page without entities.
  POST /v3/company/<realm>/salesreceipt?minorversion=<n>
       a new receipt (no Id): CustomerRef, every line's
       SalesItemLineDetail.ItemRef and PaymentMethodRef must name existing
       entities (400 ValidationFault otherwise); 200 with
       {"SalesReceipt": {.., "Id", "SyncToken": "0", "TotalAmt"}}.
       With Id and "sparse": true, the receipt's members are updated. A
       member that the API's types do not have (tables/qbo_entities.json)
       is refused, 400.
  Errors are {"Fault": {"Error": [{"Message", "Detail", "code"}], "type"}}.

Control routes (no credentials):
  POST /_fake/reset                 no entities, log, faults or tokens
  POST /_fake/seed/<Entity>         body: list of entities; answers the ids
  GET  /_fake/records/<Entity>
  GET  /_fake/requests              the request log (method, path, query,
                                    headers, body)
  POST /_fake/tokens                body: list of accepted tokens
  POST /_fake/stale                 body: list of tokens answered 401
  POST /_fake/faults                list of {"method", "path" (a part of the
                                    path and query), "status", "body", "times"}
"""
import argparse
import http.server
import json
import os
import re
import sys
import threading
import urllib.parse

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402
import http_fake  # noqa: E402

ENTITIES = ["CompanyInfo", "Customer", "Item", "PaymentMethod", "SalesReceipt"]
# Per complex type of the API, its JSON members and their types
# (tests/fakes/tools/peer_tables.py).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "tables", "qbo_entities.json")) as _f:
    MEMBERS = json.load(_f)


def unknown_member(value, type_name, path=""):
    """The path of the first member the type does not have, or None."""
    members = MEMBERS.get(type_name)
    if members is None:
        return None
    if isinstance(value, list):
        for i, item in enumerate(value):
            found = unknown_member(item, type_name, "%s[%d]." % (path.rstrip("."), i))
            if found:
                return found
        return None
    if not isinstance(value, dict):
        return None
    for key, item in value.items():
        if key not in members:
            return path + key
        found = unknown_member(item, members[key], path + key + ".")
        if found:
            return found
    return None


class Company:
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            self.records = {k: [] for k in ENTITIES}
            self.next_id = 1
            self.log = []
            self.faults = []
            self.tokens = set()
            self.stale = set()

    def add(self, kind, record):
        rec = dict(record)
        if not rec.get("Id"):
            rec["Id"] = str(self.next_id)
        rec["Id"] = str(rec["Id"])
        rec.setdefault("SyncToken", "0")
        try:
            self.next_id = max(self.next_id, int(rec["Id"])) + 1
        except ValueError:
            self.next_id += 1
        self.records[kind].append(rec)
        return rec

    def find(self, kind, rid):
        for r in self.records[kind]:
            if str(r.get("Id")) == str(rid):
                return r
        return None

    def fault_for(self, method, path):
        for f in self.faults:
            if f.get("method", method).upper() == method and f.get("path", "") in path and f.get("times", 1) > 0:
                f["times"] = f.get("times", 1) - 1
                return dict(f)
        return None


COMPANY = Company()
ARGS = None


class QueryError(Exception):
    pass


def read_value(text):
    """The value at the start of text and the rest after it."""
    text = text.lstrip()
    if text.startswith("'"):
        out, i = [], 1
        while i < len(text):
            c = text[i]
            if c == "\\" and i + 1 < len(text):
                out.append(text[i + 1])
                i += 2
                continue
            if c == "'":
                return "".join(out), text[i + 1:]
            out.append(c)
            i += 1
        raise QueryError("unterminated text value")
    m = re.match(r"(true|false|-?\d+(?:\.\d+)?)", text, re.I)
    if not m:
        raise QueryError("a value was expected at: " + text[:20])
    word = m.group(1)
    value = word.lower() == "true" if word.lower() in ("true", "false") else float(word)
    return value, text[m.end():]


def parse_query(statement):
    m = re.match(r"\s*select\s+\*\s+from\s+(\w+)\s*(.*)$", statement, re.I | re.S)
    if not m:
        raise QueryError("only select * from <Entity> is understood")
    entity, rest = m.group(1), m.group(2)
    conditions = []
    if re.match(r"where\s", rest, re.I):
        rest = rest[5:]
        while True:
            cm = re.match(r"\s*([\w.]+)\s*(=|like)\s*", rest, re.I)
            if not cm:
                raise QueryError("a condition was expected at: " + rest[:20])
            value, rest = read_value(rest[cm.end():])
            conditions.append((cm.group(1), cm.group(2).lower(), value))
            am = re.match(r"\s+and\s+", rest, re.I)
            if not am:
                break
            rest = rest[am.end():]
    start, size = 1, 100
    for word, attr in (("startposition", "start"), ("maxresults", "size")):
        wm = re.match(r"\s*" + word + r"\s+(\d+)", rest, re.I)
        if wm:
            if attr == "start":
                start = int(wm.group(1))
            else:
                size = int(wm.group(1))
            rest = rest[wm.end():]
    if rest.strip():
        raise QueryError("unexpected text at: " + rest.strip()[:20])
    return entity, conditions, start, size


def member(record, name):
    at = record
    for part in name.split("."):
        if not isinstance(at, dict):
            return None
        key = next((k for k in at if k.lower() == part.lower()), None)
        if key is None:
            return None
        at = at[key]
    return at


def matches(record, conditions):
    for name, op, value in conditions:
        have = member(record, name)
        if have is None:
            return False
        if op == "=":
            if isinstance(value, bool):
                if bool(have) != value:
                    return False
            elif isinstance(value, float):
                try:
                    if float(have) != value:
                        return False
                except (TypeError, ValueError):
                    return False
            elif str(have).lower() != value.lower():
                return False
        else:
            pattern = "^" + ".*".join(re.escape(p) for p in str(value).split("%")) + "$"
            if not re.match(pattern, str(have), re.I | re.S):
                return False
    return True


def fault(kind, message, detail, code):
    return {"Fault": {"Error": [{"Message": message, "Detail": detail, "code": code}], "type": kind},
            "time": "2026-12-27T10:00:00.000-08:00"}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def answer(self, status, payload):
        fakeutil.answer(self, status, json.dumps(payload))

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        if url.path.startswith("/_fake/"):
            return self.control(url, raw)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        auth = self.headers.get("Authorization") or ""
        with COMPANY.lock:
            COMPANY.log.append({"method": self.command, "path": url.path, "query": query,
                                "headers": {k: v for k, v in self.headers.items()},
                                "body": raw.decode("utf-8", "replace")})
        parts = [p for p in url.path.split("/") if p]
        if len(parts) != 4 or parts[:2] != ["v3", "company"]:
            return self.answer(404, fault("SystemFault", "Not found", "No such resource", "404"))
        token = auth[len("Bearer "):] if auth.startswith("Bearer ") else ""
        with COMPANY.lock:
            known = token in COMPANY.tokens or (ARGS.token_prefix and token.startswith(ARGS.token_prefix))
            if not token or not known or token in COMPANY.stale:
                return self.answer(401, fault("AUTHENTICATION", "message=AuthenticationFailed; errorCode=003200; "
                                              "statusCode=401", "Token expired", "3200"))
        if parts[2] != ARGS.realm:
            return self.answer(403, fault("AuthorizationFault", "Authorization Failure",
                                          "The company is not this token's", "120"))
        with COMPANY.lock:
            f = COMPANY.fault_for(self.command, url.path + "?" + url.query)
            if f:
                return self.answer(int(f.get("status", 400)), f.get("body", fault("ValidationFault", "Fault",
                                                                                  "An injected fault", "2000")))
            resource = parts[3].lower()
            if self.command == "GET" and resource == "query":
                return self.query(query.get("query", ""))
            if self.command == "POST" and resource == "salesreceipt":
                try:
                    body = json.loads(raw)
                except ValueError:
                    return self.answer(400, fault("ValidationFault", "Request has invalid or unsupported "
                                                  "property", "The body is not JSON", "2010"))
                return self.save_receipt(body)
        return self.answer(400, fault("ValidationFault", "Unsupported Operation", "Operation not supported", "500"))

    def query(self, statement):
        try:
            entity, conditions, start, size = parse_query(statement)
        except QueryError as e:
            return self.answer(400, fault("ValidationFault", "Error parsing query", "QueryParserError: " + str(e),
                                          "4000"))
        if entity not in COMPANY.records:
            return self.answer(400, fault("ValidationFault", "Error parsing query",
                                          "QueryParserError: unknown entity " + entity, "4000"))
        rows = [r for r in COMPANY.records[entity] if matches(r, conditions)]
        page = rows[start - 1:start - 1 + size]
        body = {}
        if page:
            body = {entity: page, "startPosition": start, "maxResults": len(page)}
        self.answer(200, {"QueryResponse": body, "time": "2026-12-27T10:00:00.000-08:00"})

    def invalid(self, detail):
        self.answer(400, fault("ValidationFault", "Invalid Reference Id", detail, "2500"))

    def save_receipt(self, body):
        if not isinstance(body, dict):
            return self.invalid("The body is not an object")
        unknown = unknown_member(body, "SalesReceipt")
        if unknown:
            return self.answer(400, fault("ValidationFault", "Request has invalid or unsupported property",
                                          "Property Name:" + unknown + " specified is unsupported or invalid",
                                          "2010"))
        if body.get("Id"):
            record = COMPANY.find("SalesReceipt", body["Id"])
            if record is None or not body.get("sparse"):
                return self.invalid("Only a sparse update of an existing receipt is understood")
            record.update({k: v for k, v in body.items() if k not in ("Id", "sparse")})
            record["SyncToken"] = str(int(record.get("SyncToken", "0")) + 1)
            return self.answer(200, {"SalesReceipt": record})
        customer = member(body, "CustomerRef.value")
        if customer is None or COMPANY.find("Customer", customer) is None:
            return self.invalid("Invalid Reference Id : Customer " + str(customer))
        method = member(body, "PaymentMethodRef.value")
        if method is not None and COMPANY.find("PaymentMethod", method) is None:
            return self.invalid("Invalid Reference Id : PaymentMethod " + str(method))
        lines = body.get("Line")
        if not isinstance(lines, list) or not lines:
            return self.answer(400, fault("ValidationFault", "Required param missing", "Line", "2020"))
        total = 0.0
        for line in lines:
            if line.get("DetailType") != "SalesItemLineDetail":
                return self.invalid("DetailType " + str(line.get("DetailType")))
            item = member(line, "SalesItemLineDetail.ItemRef.value")
            if item is None or COMPANY.find("Item", item) is None:
                return self.invalid("Invalid Reference Id : Item " + str(item))
            total += float(line.get("Amount") or 0)
        saved = COMPANY.add("SalesReceipt", {k: v for k, v in body.items() if k != "sparse"})
        saved["TotalAmt"] = round(total, 2)
        self.answer(200, {"SalesReceipt": saved, "time": "2026-12-27T10:00:00.000-08:00"})

    def control(self, url, raw):
        body = json.loads(raw) if raw.strip() else None
        route = url.path[len("/_fake/"):]
        with COMPANY.lock:
            if route == "reset":
                COMPANY.reset()
                return self.answer(200, {"ok": True})
            if route.startswith("seed/"):
                return self.answer(200, [COMPANY.add(route[5:], r)["Id"] for r in body])
            if route.startswith("records/"):
                return self.answer(200, COMPANY.records[route[8:]])
            if route == "requests":
                return self.answer(200, COMPANY.log)
            if route == "tokens":
                COMPANY.tokens.update(body)
                return self.answer(200, {"ok": True})
            if route == "stale":
                COMPANY.stale.update(body)
                return self.answer(200, {"ok": True})
            if route == "faults":
                COMPANY.faults.extend(body)
                return self.answer(200, {"ok": True})
        return self.answer(404, {"error": "no such control route"})

    do_GET = do_POST = handle_any


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-dir", required=True)
    parser.add_argument("--realm", default="9130350")
    parser.add_argument("--token-prefix", default="")
    ARGS = parser.parse_args()
    http_fake.serve_https(Handler, ARGS.tls_dir)


if __name__ == "__main__":
    main()
