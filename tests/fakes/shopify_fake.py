#!/usr/bin/python3
"""A Shopify shop's Admin GraphQL API on 127.0.0.1 over HTTPS, for the
services tests and the bench.

  POST [/<shop>]/admin/api/2025-07/graphql.json   body {"query": "<GraphQL text>"}
       (tests put the shop's name in the path, as one fake serves any shop)
       header X-Shopify-Access-Token: <--key> (401 and {"errors": ...}
       without it or with another one)

A small reader takes the query apart (fields, arguments in parentheses,
selection blocks in braces; a text that does not parse answers
{"errors": [{"message": ...}]}) and answers only what was selected:

  orders (first: n, after: null | "<cursor>", query: "updated_at:>='<ISO 8601>'")
         { edges { cursor node { ... } } pageInfo { hasNextPage endCursor } }
  products (first: n, after: ...) the same over the seeded products
  order (id: "<id>") { lineItems (first: n, after: ...) { edges ... pageInfo ... } }
         (data.order is null for an unknown id)

A record's cursor is "c" and its place among all records of its kind (or
among its order's lines), counted from 1: the first page of one order
ends with "c1".

Control routes (no token):
  POST /_fake/reset                 empty shop, log and faults
  POST /_fake/seed/orders           body: list of order nodes, each with an
                                    optional "lineItems": [line nodes]
  POST /_fake/bulk/orders           body {"orders": n, "lines": m}: n orders
                                    of m lines each, made here
  POST /_fake/seed/products         body: list of product nodes
  GET  /_fake/records/<kind>
  GET  /_fake/requests              the request log (method, path, headers,
                                    body, query: the GraphQL text)
  POST /_fake/faults                list of {"path": a part of the path or
                                    of the GraphQL text, "status", "kind":
                                    json | text | empty | html, "body",
                                    "times"}; the GraphQL "errors" of a
                                    failed answer are a json body
"""
import datetime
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

API_PATH = "/admin/api/2025-07/graphql.json"
# The types an order download reaches, from the shop's schema
# (tools/peer_tables.py): fields, their types and argument names.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "tables", "shopify_graphql.json")) as _f:
    SCHEMA = json.load(_f)
KINDS = ("orders", "products")


class Shop(fakeutil.Records):
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            fakeutil.Records.__init__(self, KINDS)
            self.log = []

    def add(self, kind, record):
        """Ids are the shop's global ids; one is made when a seed has none."""
        rec = dict(record)
        if not rec.get("id"):
            rec["id"] = "gid://shopify/%s/%d" % ("Order" if kind == "orders" else "Product", self.next_id[kind])
        self.next_id[kind] += 1
        self.records[kind].append(rec)
        return rec


SHOP = Shop()


# ---------------------------------------------------------------- the reader

class ParseError(Exception):
    pass


TOKEN_RE = re.compile(r'\s+|,|#[^\n]*|"(?:[^"\\]|\\.)*"|[{}():]|-?[0-9]+(?:\.[0-9]+)?|[A-Za-z_][A-Za-z0-9_]*')


def tokens(text):
    out, at = [], 0
    while at < len(text):
        m = TOKEN_RE.match(text, at)
        if not m:
            raise ParseError("Unexpected character at %d" % at)
        t = m.group(0)
        at = m.end()
        if t.strip() and t != "," and not t.startswith("#"):
            out.append(t)
    return out


class Reader:
    """query := ["query"] block; block := "{" field* "}";
    field := name ["(" (name ":" value)* ")"] [block]."""

    def __init__(self, text):
        self.t = tokens(text)
        self.i = 0

    def peek(self):
        return self.t[self.i] if self.i < len(self.t) else None

    def take(self, want=None):
        t = self.peek()
        if t is None or (want is not None and t != want):
            raise ParseError("Expected %s, found %s" % (want or "a token", t))
        self.i += 1
        return t

    def document(self):
        if self.peek() == "query":
            self.take()
        fields = self.block()
        if self.peek() is not None:
            raise ParseError("Text after the query's end")
        return fields

    def block(self):
        self.take("{")
        fields = []
        while self.peek() != "}":
            fields.append(self.field())
        self.take("}")
        return fields

    def field(self):
        name = self.take()
        if not re.match(r"[A-Za-z_]", name):
            raise ParseError("Expected a field name, found %s" % name)
        args = {}
        if self.peek() == "(":
            self.take("(")
            while self.peek() != ")":
                key = self.take()
                self.take(":")
                args[key] = self.value()
            self.take(")")
        children = self.block() if self.peek() == "{" else None
        return {"name": name, "args": args, "children": children}

    def value(self):
        t = self.take()
        if t.startswith('"'):
            return json.loads(t)
        if t == "null":
            return None
        if t in ("true", "false"):
            return t == "true"
        if re.match(r"-?[0-9]", t):
            return float(t) if "." in t else int(t)
        raise ParseError("Unexpected value %s" % t)


def check(fields, type_name):
    """Refuses what the schema does not have, as the shop does: a field the
    type lacks, an argument the field lacks, a selection on a scalar or none
    on an object. Types outside the table are not checked."""
    known = SCHEMA.get(type_name)
    if known is None:
        return
    for f in fields:
        spec = known.get(f["name"])
        if spec is None:
            raise ParseError("Field '%s' doesn't exist on type '%s'" % (f["name"], type_name))
        for arg in f["args"]:
            if arg not in spec["args"]:
                raise ParseError("Field '%s' doesn't accept argument '%s'" % (f["name"], arg))
        child = spec["type"]
        if child in SCHEMA and f["children"] is None:
            raise ParseError("Field '%s' of type '%s' must have a selection of subfields" % (f["name"], child))
        if child not in SCHEMA and f["children"] is not None and child in ("String", "ID", "Int", "Boolean",
                                                                         "DateTime", "Decimal", "Money", "URL"):
            raise ParseError("Selections can't be made on scalars (field '%s')" % f["name"])
        if f["children"] is not None:
            check(f["children"], child)


def project(value, children):
    """Only the selected members, as GraphQL answers them."""
    if children is None or value is None:
        return value
    if isinstance(value, list):
        return [project(v, children) for v in value]
    return {c["name"]: project(value.get(c["name"]) if isinstance(value, dict) else None, c["children"])
            for c in children}


def when(text):
    return datetime.datetime.fromisoformat(str(text).replace("Z", "+00:00"))


def connection(rows, field):
    """A page of rows for the connection field: first, after, query."""
    args = field["args"]
    first = args.get("first")
    if not isinstance(first, int) or first < 1 or first > 250:
        raise ParseError("first must be between 1 and 250")
    filt = args.get("query")
    if filt:
        m = re.fullmatch(r"\s*updated_at:>=\s*'([^']+)'\s*", filt)
        if not m:
            raise ParseError("Unsupported search query %s" % filt)
        since = when(m.group(1))
        rows = [(n, r) for n, r in rows if when(r.get("updatedAt", "1970-01-01T00:00:00Z")) >= since]
    after = args.get("after")
    start = 0
    if after is not None:
        places = [n for n, _ in rows]
        number = int(after[1:]) if re.fullmatch(r"c[0-9]+", str(after)) else -1
        if number not in places:
            raise ParseError("Invalid cursor %s" % after)
        start = places.index(number) + 1
    page = rows[start:start + first]
    edges = [{"cursor": "c%d" % n, "node": r} for n, r in page]
    info = {"hasNextPage": start + first < len(rows), "endCursor": edges[-1]["cursor"] if edges else None,
            "hasPreviousPage": start > 0, "startCursor": edges[0]["cursor"] if edges else None}
    return project({"edges": edges, "pageInfo": info, "nodes": [r for _, r in page]}, field["children"])


def numbered(rows):
    return [(n + 1, r) for n, r in enumerate(rows)]


def answer_query(text):
    data = {}
    document = Reader(text).document()
    check([f for f in document if f["name"] in SCHEMA["QueryRoot"]], "QueryRoot")
    for field in document:
        name = field["name"]
        if name in KINDS:
            rows = numbered([{k: v for k, v in r.items() if k != "lineItems"} for r in SHOP.records[name]])
            data[name] = connection(rows, field)
        elif name == "order":
            order = SHOP.find("orders", field["args"].get("id"))
            if order is None:
                data[name] = None
                continue
            shown = {}
            for child in field["children"] or []:
                if child["name"] == "lineItems":
                    shown["lineItems"] = connection(numbered(order.get("lineItems", [])), child)
                else:
                    shown[child["name"]] = project(order.get(child["name"]), child["children"])
            data[name] = shown
        else:
            raise ParseError("Field '%s' doesn't exist on type 'QueryRoot'" % name)
    return data


def bulk_orders(count, lines):
    made = []
    for n in range(1, count + 1):
        order = {"id": "gid://shopify/Order/%d" % (5000 + n), "legacyResourceId": str(5000 + n),
                 "name": "#%d" % (1000 + n), "sourceName": "web", "sourceIdentifier": None,
                 "displayFinancialStatus": "PAID", "paymentGatewayNames": ["shopify_payments"],
                 "createdAt": "2026-03-01T10:00:00Z", "updatedAt": "2026-03-01T10:00:00Z",
                 "currentTotalPriceSet": {"shopMoney": {"amount": "30.00", "currencyCode": "USD"}},
                 "lineItems": [{"id": "gid://shopify/LineItem/%d" % (n * 100 + k), "sku": "SKU-%d" % k,
                                "name": "Item %d" % k, "quantity": 1,
                                "discountedUnitPriceSet": {"shopMoney": {"amount": "10.00", "currencyCode": "USD"}}}
                               for k in range(1, lines + 1)]}
        made.append(SHOP.add("orders", order)["id"])
    return made


class Handler(fakeutil.JSONHandler):
    protocol_version = "HTTP/1.1"
    # Buffered, so an answer's head and body leave in one write (flushed
    # after each request): two small writes on a kept connection wait for
    # the peer's delayed acknowledgement every time.
    wbufsize = -1

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        if url.path.startswith("/_fake/"):
            return self.control(url, raw)
        try:
            body = json.loads(raw) if raw.strip() else None
        except ValueError:
            body = None
        text = body.get("query") if isinstance(body, dict) else None
        with SHOP.lock:
            SHOP.log.append({"method": self.command, "path": self.path,
                             "headers": {k: v for k, v in self.headers.items()},
                             "body": raw.decode("utf-8", "replace"), "query": text})
        if not re.fullmatch(r"(/[A-Za-z0-9-]+)?" + re.escape(API_PATH), url.path):
            return self.answer(404, {"errors": "Not Found"})
        if self.command != "POST":
            return self.answer(405, {"errors": "Method Not Allowed"})
        if self.headers.get("X-Shopify-Access-Token") != self.key:
            return self.answer(401, {"errors": "[API] Invalid API key or access token (unrecognized login or wrong password)"})
        with SHOP.lock:
            fault = SHOP.fault_for("POST", url.path + "\n" + (text or ""))
            if fault:
                return fakeutil.answer_fault(self.answer, fault, 500,
                                             "<html><body><h1>502 Bad Gateway</h1></body></html>")
            if not isinstance(text, str):
                return self.answer(400, {"errors": {"query": "Required parameter missing or invalid"}})
            try:
                data = answer_query(text)
            except ParseError as e:
                return self.answer(200, {"errors": [{"message": str(e)}]})
        return self.answer(200, {"data": data, "extensions": {"cost": {"requestedQueryCost": 1, "actualQueryCost": 1}}})

    def control(self, url, raw):
        def own(route, body):
            if route == "bulk/orders":
                return bulk_orders(int(body["orders"]), int(body["lines"]))
            return None
        return self.control_of(SHOP, url, raw, own)

    do_GET = do_POST = do_PATCH = do_DELETE = do_PUT = handle_any


if __name__ == "__main__":
    fakeutil.serve_keyed(Handler)
