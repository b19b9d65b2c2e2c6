#!/usr/bin/python3
"""A Foundation site on 127.0.0.1 over HTTPS, for the services tests.

The external API lives under <anything>/api/external/v1/ (so a test can give
its production and staging bases different prefixes), with the throw-away CA
of http_fake.py written into --tls-dir (ca.pem is what the client trusts).
Requests need the headers "X-Site-Id: <--site>" and "X-API-Key: <--key>"
(401 without). Ids are texts of five groups joined by four hyphens.

  GET    <kind>?page=<n>&limit=<n>  {"data": [...], "pagination": {"page",
                                    "limit", "total", "total_pages"}}; page
                                    from 1, limit 25 unless given; an empty
                                    list has 0 pages
  GET    <kind>/<id>                {"data": record}, 404 when missing
  POST   <kind>                     body {"<Noun>": {...}} (the noun in any
                                    case, without underscores): 201 and
                                    {"data": record}
  PUT    <kind>/<id>                the same body: 200 and {"data": record}
  DELETE <kind>/<id>                204, 404 when missing
  items/<item id>/variants[/<id>]   the variants of one item, as above
                                    (404 for an item that does not exist)
  item_images, POST and PUT         multipart/form-data with the fields
                                    item_image[item_id], item_image[sort_order]
                                    and item_image[file] (a file part with its
                                    file name): 422 when one is missing; the
                                    record keeps image_file = the file name,
                                    content_type and size

Kinds: brands, buyers, categories (the list is the tree: top categories with
their "children", a seeded record's children are kept as given), items,
item_images, vendors. Errors are {"error": .., "details": ..}.

Control routes (no credentials):
  POST /_fake/reset                 empty site, log and faults
  POST /_fake/seed/<kind>           body: list of records (ids made when not
                                    given; a variant names its item_id);
                                    answers the ids
  GET  /_fake/records/<kind>
  GET  /_fake/requests              the request log (method, path, query,
                                    headers, body; for a multipart body "form":
                                    {field: {"value" | "filename",
                                    "content_type", "size"}})
  POST /_fake/faults                list of {"method", "path" (a part of the
                                    target), "status", "kind": json | text |
                                    empty | html, "body", "times"}
"""
import email.parser
import email.policy
import json
import math
import os
import sys
import threading
import uuid

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402

KINDS = ("brands", "buyers", "categories", "items", "item_images", "vendors", "variants")
NOUNS = {"brands": "brand", "buyers": "buyer", "categories": "category", "items": "item",
         "item_images": "itemimage", "vendors": "vendor", "variants": "itemvariant"}
PREFIX = "api/external/v1"
FIELDS = ("item_image[item_id]", "item_image[sort_order]", "item_image[file]")


class Site(fakeutil.Records):
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            fakeutil.Records.__init__(self, KINDS)
            self.log = []

    def add(self, kind, record):
        rec = dict(record)
        if not rec.get("id"):
            rec["id"] = str(uuid.uuid4())
        self.records[kind].append(rec)
        return rec


SITE = Site()


def parse_form(content_type, raw):
    """The fields of a multipart/form-data body by name: {"value"} for a
    plain field, {"filename", "content_type", "size", "bytes"} for a file;
    None when the body is not such a form."""
    if not content_type.lower().startswith("multipart/form-data"):
        return None
    head = ("Content-Type: %s\r\nMIME-Version: 1.0\r\n\r\n" % content_type).encode()
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + raw)
    if not message.is_multipart():
        return None
    form = {}
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        if not name:
            continue
        data = part.get_payload(decode=True) or b""
        filename = part.get_filename()
        if filename is None:
            form[name] = {"value": data.decode("utf-8", "replace")}
        else:
            form[name] = {"filename": filename, "content_type": part.get_content_type(), "size": len(data),
                          "bytes": data}
    return form


class Handler(fakeutil.JSONHandler):
    site = None
    key = None

    def handle_any(self):
        url, query, raw = self.read_request()
        if url.path.startswith("/_fake/"):
            return self.control_of(SITE, url, raw)
        form = parse_form(self.headers.get("Content-Type") or "", raw) if raw else None
        self.log_request_to(SITE, url, query, raw if form is None else b"")
        if form is not None:
            with SITE.lock:
                SITE.log[-1]["form"] = {k: {m: v for m, v in f.items() if m != "bytes"} for k, f in form.items()}
        path = url.path.strip("/")
        at = path.find(PREFIX)
        if at < 0:
            return self.error(404, "Not found", "No API here")
        if self.headers.get("X-Site-Id") != self.site or self.headers.get("X-API-Key") != self.key:
            return self.error(401, "Unauthorized", "The site id or the API key is wrong")
        with SITE.lock:
            fault = SITE.fault_for(self.command, self.path)
            if fault:
                return fakeutil.answer_fault(self.answer, fault, 500,
                                             "<html><body><h1>Server Error</h1></body></html>")
            parts = [p for p in path[at + len(PREFIX):].split("/") if p]
            self.api(parts, query, raw, form)

    def error(self, status, message, details):
        return self.answer(status, {"error": message, "details": details})

    def api(self, parts, query, raw, form):
        if not parts or parts[0] not in KINDS or parts[0] == "variants":
            return self.error(404, "Not found", "No such resource")
        kind, tail, owner = parts[0], parts[1:], None
        if kind == "items" and len(tail) >= 2 and tail[1] == "variants":
            owner = tail[0]
            if SITE.find("items", owner) is None:
                return self.error(404, "Not found", "No item with id %s" % owner)
            kind, tail = "variants", tail[2:]
        rows = [r for r in SITE.records[kind] if owner is None or str(r.get("item_id")) == owner]
        if not tail:
            if self.command == "GET":
                return self.listing(rows, query)
            if self.command == "POST":
                return self.write(kind, None, raw, form, owner)
        elif len(tail) == 1:
            record = next((r for r in rows if str(r["id"]) == tail[0]), None)
            if record is None:
                return self.error(404, "Not found", "No %s with id %s" % (NOUNS[kind], tail[0]))
            if self.command == "GET":
                return self.answer(200, {"data": record})
            if self.command == "PUT":
                return self.write(kind, record, raw, form, owner)
            if self.command == "DELETE":
                SITE.records[kind].remove(record)
                return self.answer(204)
        return self.error(405, "Method not allowed", "%s %s" % (self.command, "/".join(parts)))

    def listing(self, rows, query):
        try:
            page = int(query.get("page", "1"))
            limit = int(query.get("limit", "25"))
        except ValueError:
            return self.error(400, "Bad request", "page and limit are numbers")
        if page < 1 or limit < 1:
            return self.error(400, "Bad request", "page and limit start at 1")
        return self.answer(200, {"data": rows[(page - 1) * limit:page * limit],
                                 "pagination": {"page": page, "limit": limit, "total": len(rows),
                                                "total_pages": math.ceil(len(rows) / limit)}})

    def write(self, kind, record, raw, form, owner):
        if kind == "item_images":
            fields = self.image_fields(form)
            if isinstance(fields, str):
                return self.error(422, "Invalid", fields)
        else:
            try:
                body = json.loads(raw) if raw.strip() else None
            except ValueError:
                return self.error(400, "Bad request", "The body is not JSON")
            nouns = [k for k in body.keys()] if isinstance(body, dict) else []
            if len(nouns) != 1 or nouns[0].lower().replace("_", "") != NOUNS[kind] or \
                    not isinstance(body[nouns[0]], dict):
                return self.error(422, "Invalid", "The body must hold the member %s alone" % NOUNS[kind])
            fields = body[nouns[0]]
            if "id" in fields:
                return self.error(422, "Invalid", "id cannot be written")
        if owner is not None:
            fields["item_id"] = owner
        if record is None:
            return self.answer(201, {"data": SITE.add(kind, fields)})
        record.update(fields)
        return self.answer(200, {"data": record})

    @staticmethod
    def image_fields(form):
        """The record of an image form, or why the form is refused."""
        if form is None:
            return "The body must be multipart/form-data"
        missing = [f for f in FIELDS if f not in form]
        if missing:
            return "Missing " + ", ".join(missing)
        upload = form["item_image[file]"]
        if "filename" not in upload or not upload["size"]:
            return "item_image[file] must be a file"
        try:
            order = int(form["item_image[sort_order]"]["value"])
        except (KeyError, ValueError):
            return "item_image[sort_order] must be a number"
        return {"item_id": form["item_image[item_id]"].get("value", ""), "sort_order": order,
                "image_file": upload["filename"], "content_type": upload["content_type"], "size": upload["size"]}

    do_GET = do_POST = do_PATCH = do_DELETE = do_PUT = handle_any


def main():
    import argparse
    import http_fake
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-dir", required=True)
    parser.add_argument("--key", default="fake-key")
    parser.add_argument("--site", default="fake-site")
    args = parser.parse_args()
    Handler.key = args.key
    Handler.site = args.site
    http_fake.serve_https(Handler, args.tls_dir)


if __name__ == "__main__":
    main()
