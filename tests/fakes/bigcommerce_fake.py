#!/usr/bin/python3
"""A BigCommerce store on 127.0.0.1 for the web API tests.

The store's REST API under /stores/<hash>/v2/ and /stores/<hash>/v3/, as
the store's own reference documents describe it (the members a body may
carry and the read-only ones come from tables/bigcommerce_members.json,
which tools/peer_tables.py writes from those documents):

  v2 products            /v2/products[.json], /v2/products/<id>[.json],
                         /v2/products/count[.json]; limit, page, min_id,
                         name and sku filters; 204 for an empty page; errors
                         as arrays of {status, message[, details]}
  v3 brands              /v3/catalog/brands, /v3/catalog/brands/<id>; the
                         data/meta envelope and {status, title, type[,
                         errors]} errors
  v2 beside products     /v2/<categories | customers | customers/<id>/
                         addresses | coupons | gift_certificates | redirects |
                         tax_classes | tax_zones>[.json][/<id>[.json]] and
                         .../count; a category path already taken answers
                         400 naming custom_url; coupons and redirects check
                         the shapes of their filters and targets
  v3 beside products     /v3/catalog/trees, /v3/catalog/trees/categories,
                         /v3/catalog/products/channel-assignments (204) and
                         /v3/storefront/custom-template-associations: lists
                         of records to the collection, looked up and deleted
                         by <member>:in= filters; /v3/channels[/<id>],
                         /v3/catalog/categories/<id>/metafields[/<id>],
                         /v3/hooks[/<id>]
  v2 of a product        /v2/products/<id>/<skus | options | rules | images |
                         custom_fields | configurable_fields | reviews |
                         videos>[.json][/<id>[.json]] and .../count; options
                         are only read; images answer their four addresses
  v3 of a product        /v3/catalog/products/<id>/<variants | metafields |
                         modifiers>[/<id>] and
                         /v3/catalog/products/<id>/variants/<id>/metafields
                         [/<id>]; a metafield's resource_type and resource_id
                         must name the record it hangs off
  v2 shared options      /v2/options[/<id>], /v2/options/<id>/values[/<id>],
                         /v2/option_sets[/<id>] (also spelt optionsets, as
                         the store's own links spell it) and
                         /v2/option_sets/<id>/options[/<id>], each with
                         .json, count and paging; names of options and sets
                         are unique, a value's label is unique within its
                         option, one default value an option, at most 250
                         values an option (403)

  v2 orders              /v2/orders[.json] sorted by ascending id, filtered
                         by min_id, max_id, status_id, min_date_modified and
                         is_deleted, paged by limit and page (204 for an
                         empty page); /v2/orders/<id> (GET; PUT of the
                         members an update may carry); /v2/orders/<id>/
                         <products | coupons | taxes | shipping_addresses
                         (also shippingaddresses, as the order's link spells
                         it) | shipments>; a new shipment needs its required
                         members, a shipping address of the order and a
                         known carrier; /v2/order_statuses (also
                         orderstatuses) answers the statuses every store has

Every API answer carries the rate-limit headers; a spent window answers 429.
Requests need X-Auth-Client and X-Auth-Token (401 without). /content/<name>
stands for the storefront's content host (images, downloads); its
content/sku_images/ folder serves only the files put there (404 otherwise).

Control routes (no rate limit, no credentials):
  POST /_fake/reset                  empty store, log and faults
  POST /_fake/seed/<v2/products>     body: list of records; answers the ids
  POST /_fake/seed/v2/orders         body: list of orders, each with its
                                     "products", "coupons", "taxes" and
                                     "shipping_addresses" as lists; the order
                                     then links them as the store does
  GET  /_fake/records/<v3/catalog/brands>
                                     (a product's resources under their kind:
                                     v2/products/skus, v3/catalog/products/
                                     variants/metafields ...; each record
                                     holds product_id, variant metafields
                                     also variant_id)
  POST /_fake/order_statuses         body: list of [id, name]: the store's
                                     statuses until the next reset
  POST /_fake/files                  {"sku_images/<name>": "<content>"}: files
                                     of the storefront's content folder
  GET  /_fake/requests               the request log
  GET  /_fake/requests/count         {"count"}: how many requests the log holds
  POST /_fake/rate                   {"quota", "window_ms", "manual_clock"}
  POST /_fake/advance                {"ms"}: moves the store's clock
  POST /_fake/faults                 list of {"method", "path" (a part of the
                                     path after the hash), "kind": status |
                                     empty | html | delay | drop_after |
                                     drop_before (nothing done, no answer),
                                     "status", "body", "ms", "times"}
"""
import argparse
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


# ---------------------------------------------------------------- protocol tables

def member_tables(tables, name=None):
    """Per resource, the members a body may carry and the read-only ones of
    a create and of an update, as tests/fakes/tools/peer_tables.py wrote them
    from the store's documents."""
    kept = {}
    for one in (name,) if name else ("bigcommerce_members.json", "bigcommerce_options.json"):
        with open(os.path.join(tables, one), encoding="utf-8") as f:
            kept.update(json.load(f))
    return {kind: {m: set(v) for m, v in members.items()} for kind, members in kept.items()}


# ---------------------------------------------------------------- the store

class Store:
    def __init__(self, tables):
        members = member_tables(tables)
        self.kinds = {
            "v2/products": dict(members["v2/products"], version=2, unique="name", noun="product"),
            "v3/catalog/brands": dict(members["v3/catalog/brands"], version=3, unique="name", noun="brand"),
        }
        for kind, spec in PRODUCT_CHILDREN.items():
            self.kinds[kind] = dict(members[kind], version=2 if kind.startswith("v2/") else 3, unique=None,
                                    parent="product", **spec)
        self.kinds.update(option_kinds(members))
        store_members = member_tables(tables, "bigcommerce_store_members.json")
        for kind, spec in STORE_KINDS.items():
            self.kinds[kind] = dict(store_members.get(kind, {"members": None, "ro_add": set(), "ro_update": set()}),
                                    version=2 if kind.startswith("v2/") else 3, unique=None, **spec)
        with open(os.path.join(tables, "bigcommerce_orders.json"), encoding="utf-8") as f:
            self.order_facts = json.load(f)
        for kind in ORDER_KINDS:
            self.kinds[kind] = {"version": 2, "unique": None, "parent": "order", "members": None,
                                "ro_add": set(), "ro_update": set()}
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            self.records = {k: [] for k in self.kinds}
            self.next_id = {k: 1 for k in self.kinds}
            self.log = []
            self.faults = []
            self.files = {}
            self.quota = 150
            self.window_ms = 30000
            self.manual_clock = False
            self.clock_ms = 0.0
            self.window_start = self.now()
            self.used = 0
            self.order_statuses = list(self.order_facts["order_statuses"])

    # ---- clock and rate window ----
    def now(self):
        return self.clock_ms if self.manual_clock else time.monotonic() * 1000.0 + self.clock_ms

    def take(self):
        """Counts one request; answers (allowed, left, reset_ms)."""
        with self.lock:
            now = self.now()
            if now - self.window_start >= self.window_ms:
                self.window_start, self.used = now, 0
            reset = int(round(self.window_ms - (now - self.window_start)))
            if self.used >= self.quota:
                return False, 0, reset
            self.used += 1
            return True, self.quota - self.used, reset

    # ---- records ----
    def add(self, kind, record):
        with self.lock:
            rec = dict(record)
            key = self.kinds[kind].get("id_field", "id")
            if not rec.get(key):
                rec[key] = self.next_id[kind]
            self.next_id[kind] = max(self.next_id[kind], int(rec[key])) + 1
            stamp = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime())
            if self.kinds[kind]["version"] == 2 and not self.kinds[kind].get("parent") \
                    and self.kinds[kind].get("dated", True):
                rec.setdefault("date_created", stamp)
                rec["date_modified"] = stamp
            self.records[kind].append(rec)
            return rec

    def find(self, kind, rid):
        for r in self.records[kind]:
            if str(r["id"]) == str(rid):
                return r
        return None

    def fault_for(self, method, path):
        with self.lock:
            for f in self.faults:
                if f.get("method", method).upper() == method and f.get("path", "") in path \
                        and f.get("times", 1) > 0:
                    f["times"] = f.get("times", 1) - 1
                    return dict(f)
        return None


# ---------------------------------------------------------------- the store beside its products
#
# Categories (v2 and the storefront trees of v3), channels, template
# associations, customers and their addresses, coupons, gift certificates,
# redirects, tax classes and zones, webhooks. "parent" names the path's id
# member a record of a nested resource carries; "array" kinds take lists of
# records at the collection and are looked up and deleted by filters; their
# "id_field" names the record's key.

STORE_KINDS = {
    # ---- v2 ----
    "v2/categories": {"noun": "category"},
    "v2/customers": {"noun": "customer"},
    "v2/customers/addresses": {"noun": "address", "parent": "customer_id"},
    "v2/coupons": {"noun": "coupon"},
    "v2/gift_certificates": {"noun": "gift certificate"},
    "v2/redirects": {"noun": "redirect"},
    "v2/tax_classes": {"noun": "tax class"},
    "v2/tax_zones": {"noun": "tax zone"},
    # ---- v3 ----
    "v3/catalog/trees": {"noun": "tree", "array": True},
    "v3/catalog/trees/categories": {"noun": "category", "array": True, "id_field": "category_id"},
    "v3/catalog/categories/metafields": {"noun": "metafield", "parent": "resource_id"},
    "v3/channels": {"noun": "channel"},
    "v3/catalog/products/channel-assignments": {"noun": "channel assignment", "array": True,
                                                "upsert": ("product_id", "channel_id"), "answer_204": True},
    "v3/storefront/custom-template-associations": {"noun": "custom template association", "array": True,
                                                   "upsert": ("entity_type", "entity_id", "channel_id")},
    "v3/hooks": {"noun": "webhook"},
}

V2_PLAIN = ("categories", "customers", "coupons", "gift_certificates", "redirects", "tax_classes", "tax_zones")
V3_ARRAYS = ("catalog/trees/categories", "catalog/trees", "catalog/products/channel-assignments",
             "storefront/custom-template-associations")
REDIRECT_TARGETS = ("product", "brand", "category", "page", "post", "manual")


def store_route(version, parts):
    """(kind, parent ids, the rest of the path) of a path to one of the
    resources above; None for any other path. parts start after the version."""
    if version == 2:
        if len(parts) >= 3 and parts[0] == "customers" and parts[1].isdigit() and parts[2] == "addresses":
            return "v2/customers/addresses", {"customer_id": int(parts[1])}, parts[3:]
        if parts and parts[0] in V2_PLAIN:
            return "v2/" + parts[0], {}, parts[1:]
        return None
    joined = "/".join(parts)
    for kind in V3_ARRAYS:
        if joined == kind:
            return "v3/" + kind, {}, []
    if len(parts) >= 4 and parts[:2] == ["catalog", "categories"] and parts[2].isdigit() and parts[3] == "metafields":
        return "v3/catalog/categories/metafields", {"resource_id": int(parts[2])}, parts[4:]
    if parts and parts[0] in ("channels", "hooks"):
        return "v3/" + parts[0], {}, parts[1:]
    return None


def slug(name):
    out = ""
    for c in str(name).lower():
        if c.isalnum():
            out += c
        elif not out.endswith("-"):
            out += "-"
    return out.strip("-")


def url_path(record):
    url = record.get("url")
    return url.get("path") if isinstance(url, dict) else url


def shape_problem(kind, record, given, body):
    """The member and reason a record of the kind is refused for, as the
    store's documents describe its shape; None when it is sound. given is
    the record as it would be stored."""
    if kind == "v2/coupons":
        for member in ("applies_to", "restricted_to"):
            if member in body and not isinstance(body[member], dict):
                return member, "The field '%s' must be an object." % member
        applies = body.get("applies_to")
        if isinstance(applies, dict) and ("entity" not in applies or not isinstance(applies.get("ids"), list)):
            return "applies_to", "The field 'applies_to' needs an entity and a list of ids."
        methods = body.get("shipping_methods")
        if "shipping_methods" in body and not (isinstance(methods, list) and all(isinstance(m, str) for m in methods)):
            return "shipping_methods", "The field 'shipping_methods' must be a list of method names."
        if "expires" in body and not str(body["expires"]).strip():
            return "expires", "The field 'expires' must be a date."
    if kind == "v2/redirects":
        forward = given.get("forward")
        if not str(given.get("path", "")).startswith("/"):
            return "path", "The field 'path' must be a storefront path."
        if not isinstance(forward, dict) or forward.get("type") not in REDIRECT_TARGETS:
            return "forward", "The field 'forward' needs a type of %s." % ", ".join(REDIRECT_TARGETS)
        ref = forward.get("ref")
        if forward["type"] == "manual" and not isinstance(ref, str):
            return "forward", "A manual redirect forwards to an address."
        if forward["type"] != "manual" and (isinstance(ref, bool) or not isinstance(ref, int)):
            return "forward", "A redirect to a %s forwards to its id." % forward["type"]
    if kind == "v2/customers" and record is None and not str(body.get("email", "")).strip():
        return "email", "The field 'email' is required."
    if kind == "v3/catalog/trees/categories" and "url" in body and not isinstance(body["url"], dict):
        return "url", "The field 'url' must be an object with a path."
    if kind == "v3/catalog/categories/metafields" and (given.get("resource_type") != "category"):
        return "resource_type", "The metafield must name its category."
    return None


def completed(kind, record):
    """Fills in what the store makes itself before it answers."""
    if kind == "v2/categories":
        record.setdefault("parent_id", 0)
        if not record.get("url"):
            record["url"] = "/%s/" % slug(record.get("name", ""))
    if kind == "v3/catalog/trees/categories":
        record.setdefault("parent_id", 0)
        if not isinstance(record.get("url"), dict) or not record["url"].get("path"):
            record["url"] = {"path": "/%s/" % slug(record.get("name", "")), "is_customized": False}
    if kind == "v2/redirects":
        forward = record.get("forward") or {}
        ref = forward.get("ref")
        record["url"] = ref if forward.get("type") == "manual" else "https://store.example.test/%s/%s/" % (
            forward.get("type"), ref)


def path_taken(kind, record, given):
    """A category path that another category of the kind holds already."""
    if kind not in ("v2/categories", "v3/catalog/trees/categories"):
        return None
    path = url_path(given)
    if not path:
        return None
    for other in STORE.records[kind]:
        if other is not record and url_path(other) == path:
            return path
    return None


# ---------------------------------------------------------------- a product's resources
#
# Each kind below hangs off one product (and variant metafields off one
# variant of it). "noun" names the record in error texts, "read_only_kind"
# marks a resource the store only lists, "answer" completes a record the way
# the store fills it in before answering.

def image_answer(record):
    """The store makes the four sizes of an image and answers their addresses."""
    name = os.path.basename(str(record.get("image_file", "")))
    base = "https://cdn.example.test/products/%s/images/%s/%s" % (record["product_id"], record["id"], name)
    for size in ("standard", "thumbnail", "tiny", "zoom"):
        record["%s_url" % size] = "%s.%s.jpg?c=1" % (base, size)


def variant_answer(record):
    record.setdefault("option_values", [])
    record.setdefault("sku_id", None)


def metafield_answer(record):
    pass


PRODUCT_CHILDREN = {
    # ---- v2 ----
    "v2/products/skus": {"noun": "SKU"},
    "v2/products/options": {"noun": "product option", "read_only_kind": True},
    "v2/products/rules": {"noun": "rule"},
    "v2/products/images": {"noun": "image", "answer": image_answer},
    "v2/products/custom_fields": {"noun": "custom field"},
    "v2/products/configurable_fields": {"noun": "configurable field"},
    "v2/products/reviews": {"noun": "review"},
    "v2/products/videos": {"noun": "video"},
    # ---- v3 ----
    "v3/catalog/products/variants": {"noun": "variant", "answer": variant_answer},
    "v3/catalog/products/metafields": {"noun": "metafield", "answer": metafield_answer,
                                       "resource_type": "product"},
    "v3/catalog/products/variants/metafields": {"noun": "metafield", "answer": metafield_answer,
                                                "resource_type": "variant"},
    "v3/catalog/products/modifiers": {"noun": "modifier"},
}


def child_route(version, parts):
    """(kind, parent ids, the rest of the path) of a path to a product's
    resource; None for any other path. parts start after the version."""
    if version == 2 and len(parts) >= 3 and parts[0] == "products" and parts[1].isdigit():
        kind = "v2/products/" + parts[2]
        return (kind, {"product_id": int(parts[1])}, parts[3:]) if kind in PRODUCT_CHILDREN else None
    if version == 3 and len(parts) >= 4 and parts[:2] == ["catalog", "products"] and parts[2].isdigit():
        if len(parts) >= 6 and parts[3] == "variants" and parts[4].isdigit() and parts[5] == "metafields":
            return ("v3/catalog/products/variants/metafields",
                    {"product_id": int(parts[2]), "variant_id": int(parts[4])}, parts[6:])
        kind = "v3/catalog/products/" + parts[3]
        return (kind, {"product_id": int(parts[2])}, parts[4:]) if kind in PRODUCT_CHILDREN else None
    return None


# ---------------------------------------------------------------- shared options
#
# Options, their values, option sets and the sets' options: not a product's
# resources but the store's own, which a product names through its
# option_set_id.

def option_answer(record):
    record.setdefault("product_id", None)
    record["values"] = {"url": "/api/v2/options/%s/values.json" % record["id"],
                        "resource": "/options/%s/values" % record["id"]}


def option_set_answer(record):
    record.setdefault("product_id", None)
    record["options"] = {"url": "/api/v2/optionsets/%s/options.json" % record["id"],
                         "resource": "/optionsets/%s/options" % record["id"]}


def link_answer(record):
    record["option"] = {"url": "/api/v2/options/%s.json" % record["option_id"],
                        "resource": "/options/%s" % record["option_id"]}
    record.setdefault("sort_order", 0)
    record.setdefault("is_required", False)


def value_check(kind, record, body, parents):
    """(status, message) when the store refuses the value, else None."""
    siblings = [r for r in STORE.records[kind] if r["option_id"] == parents["option_id"] and r is not record]
    if record is None and len(siblings) >= 250:
        return 403, "The option holds the most values an option can."
    if record is None and not (str(body.get("label", "")).strip() and str(body.get("value", "")).strip()):
        return 400, "The fields 'label' and 'value' are required."
    label = body.get("label", record.get("label") if record else None)
    if any(r.get("label") == label for r in siblings):
        return 409, "Another value of the option has the label '%s'." % label
    if body.get("is_default"):
        for r in siblings:
            r["is_default"] = False
    return None


def link_check(kind, record, body, parents):
    if record is None and not body.get("option_id"):
        return 400, "The field 'option_id' is required."
    if record is None and STORE.find("v2/options", body["option_id"]) is None:
        return 400, "The option %s does not exist." % body["option_id"]
    return None


def value_answer(record):
    record.setdefault("sort_order", 0)
    record.setdefault("is_default", False)


def option_kinds(members):
    return {
        "v2/options": dict(members["v2/options"], version=2, unique="name", noun="option", dated=False,
                           answer=option_answer),
        "v2/option_sets": dict(members["v2/option_sets"], version=2, unique="name", noun="option set",
                               dated=False, answer=option_set_answer),
        "v2/options/values": dict(members["v2/options/values"], version=2, unique=None, parent="option",
                                  owner=("v2/options", "option_id"), noun="option value", answer=value_answer,
                                  check=value_check),
        "v2/option_sets/options": dict(members["v2/option_sets/options"], version=2, unique=None,
                                       parent="option set", owner=("v2/option_sets", "option_set_id"),
                                       noun="option set option", answer=link_answer, check=link_check),
    }


def option_child_route(parts):
    """(kind, parent ids, the rest) of a path to an option's values or an
    option set's options; parts start after the version."""
    if len(parts) >= 3 and parts[1].isdigit():
        if parts[0] == "options" and parts[2] == "values":
            return "v2/options/values", {"option_id": int(parts[1])}, parts[3:]
        if parts[0] == "option_sets" and parts[2] == "options":
            return "v2/option_sets/options", {"option_set_id": int(parts[1])}, parts[3:]
    return None


# ---------------------------------------------------------------- orders
#
# An order's lines, coupons, taxes, shipping addresses and shipments are
# records of their own kinds holding order_id; the order carries link
# objects to them, as the store answers them.

ORDER_KINDS = ("v2/orders", "v2/orders/products", "v2/orders/coupons", "v2/orders/taxes",
               "v2/orders/shipping_addresses", "v2/orders/shipments")
ORDER_CHILDREN = {"products": "v2/orders/products", "coupons": "v2/orders/coupons", "taxes": "v2/orders/taxes",
                  "shipping_addresses": "v2/orders/shipping_addresses",
                  "shippingaddresses": "v2/orders/shipping_addresses", "shipments": "v2/orders/shipments"}
LINKED = ("products", "coupons", "shipping_addresses")


def seed_order(order):
    """Stores an order and its sub-records; answers the order's id."""
    order = dict(order)
    children = {name: order.pop(name, []) for name in ("products", "coupons", "taxes", "shipping_addresses")}
    with STORE.lock:
        if order.get("id") is None:  # an id of 0 is kept: the store's data may hold one
            order["id"] = STORE.next_id["v2/orders"]
        STORE.next_id["v2/orders"] = max(STORE.next_id["v2/orders"], int(order["id"])) + 1
        stamp = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime())
        order.setdefault("date_created", stamp)
        order.setdefault("date_modified", stamp)
        order.setdefault("is_deleted", False)
        for name in LINKED:
            spelt = "shippingaddresses" if name == "shipping_addresses" else name
            order[name] = {"url": "https://api.bigcommerce.com/stores/%s/v2/orders/%s/%s" % (HASH, order["id"], spelt),
                           "resource": "/orders/%s/%s" % (order["id"], spelt)}
        STORE.records["v2/orders"].append(order)
        for name, rows in children.items():
            for row in rows:
                STORE.add("v2/orders/" + name, dict(row, order_id=order["id"]))
        return order["id"]


def stamp_of(text):
    """Seconds of an RFC 2822 or ISO 8601 stamp, or of a date; None when unreadable."""
    import email.utils
    import datetime
    text = str(text).strip()
    try:
        parsed = email.utils.parsedate_to_datetime(text)
        if parsed is not None:
            return parsed.timestamp()
    except (TypeError, ValueError):
        pass
    try:
        parsed = datetime.datetime.fromisoformat(text)
    except ValueError:
        return None
    if parsed.tzinfo is None:
        parsed = parsed.replace(tzinfo=datetime.timezone.utc)
    return parsed.timestamp()


def order_rows(query):
    """The orders a list request selects, by ascending id; None and the
    reason when a filter cannot be read."""
    rows = sorted(STORE.records["v2/orders"], key=lambda r: int(r["id"]))
    for name, test in (("min_id", lambda r, v: int(r["id"]) >= int(v)),
                       ("max_id", lambda r, v: int(r["id"]) <= int(v)),
                       ("status_id", lambda r, v: int(r.get("status_id", 0)) == int(v)),
                       ("is_deleted", lambda r, v: bool(r.get("is_deleted")) == (v == "true"))):
        if name in query:
            try:
                rows = [r for r in rows if test(r, query[name][0])]
            except ValueError:
                return None, "The filter '%s' is invalid." % name
    if "min_date_modified" in query:
        bound = stamp_of(query["min_date_modified"][0])
        if bound is None:
            return None, "The filter 'min_date_modified' is not a date."
        rows = [r for r in rows if (stamp_of(r.get("date_modified", "")) or 0) >= bound]
    return rows, None


STORE = None
HASH = None
CLIENT = None
TOKEN = None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # An answer goes out as its head and then its body: with Nagle's rule
    # the body waits for the client's delayed acknowledgement of the head,
    # some 40 ms a request on a kept connection, which no real store adds.
    disable_nagle_algorithm = True

    def log_message(self, fmt, *args):
        pass

    # ---- answers ----
    def answer(self, status, payload=None, text=None, content_type="application/json", rate=None):
        body = b""
        if payload is not None:
            body = json.dumps(payload).encode()
        elif text is not None:
            body = text.encode()
        self.send_response(status)
        if rate:
            left, reset = rate
            self.send_header("X-Rate-Limit-Requests-Left", str(left))
            self.send_header("X-Rate-Limit-Requests-Quota", str(STORE.quota))
            self.send_header("X-Rate-Limit-Time-Reset-Ms", str(reset))
            self.send_header("X-Rate-Limit-Time-Window-Ms", str(STORE.window_ms))
        if status not in (204, 304):
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if status not in (204, 304) and self.command != "HEAD":
            self.wfile.write(body)

    def v2_error(self, status, message, rate, details=None):
        item = {"status": status, "message": message}
        if details:
            item["details"] = details
        self.answer(status, [item], rate=rate)

    def v3_error(self, status, title, rate, errors=None):
        payload = {"status": status, "title": title, "type": "/docs/start/about/status-codes"}
        if errors is not None:
            payload["errors"] = errors
        self.answer(status, payload, rate=rate)

    def error(self, version, status, message, rate, extra=None):
        if version == 2:
            self.v2_error(status, message, rate, extra)
        else:
            self.v3_error(status, message, rate, extra)

    # ---- dispatch ----
    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        if url.path.startswith("/_fake/"):
            return self.control(url, raw)
        STORE.log.append({"method": self.command, "path": self.path,
                          "headers": {k: v for k, v in self.headers.items()},
                          "body": raw.decode("utf-8", "replace")})
        if url.path.startswith("/content/sku_images/"):
            held = STORE.files.get(urllib.parse.unquote(url.path[len("/content/"):]))
            if held is None:
                return self.answer(404, text="Not Found", content_type="text/plain")
            return self.answer(200, text=held, content_type="image/jpeg")
        if url.path.startswith("/content/"):
            return self.answer(200, text="content of " + url.path[9:], content_type="image/jpeg")
        prefix = "/stores/%s/" % HASH
        if not url.path.startswith(prefix):
            return self.answer(404, text="Not Found", content_type="text/plain")
        rest = url.path[len(prefix):]
        version = 3 if rest.startswith("v3/") else 2
        if self.headers.get("X-Auth-Client") != CLIENT or self.headers.get("X-Auth-Token") != TOKEN:
            return self.answer(401, text="Unauthorized", content_type="text/plain")
        allowed, left, reset = STORE.take()
        rate = (left, reset)
        if not allowed:
            return self.error(version, 429, "Too many requests", rate)
        fault = STORE.fault_for(self.command, rest + ("?" + url.query if url.query else ""))
        if fault:
            kind = fault.get("kind", "status")
            if kind == "status":
                return self.answer(int(fault.get("status", 500)), text=fault.get("body", ""), rate=rate)
            if kind == "empty":
                return self.answer(int(fault.get("status", 200)), text="", rate=rate)
            if kind == "html":
                page = fault.get("body") or "<html><body><h1>502 Bad Gateway</h1></body></html>"
                return self.answer(int(fault.get("status", 502)), text=page, content_type="text/html", rate=rate)
            if kind == "delay":
                time.sleep(int(fault.get("ms", 1000)) / 1000.0)
            if kind == "drop_before":
                # The request never reaches the store and no answer comes back.
                self.close_connection = True
                self.connection.shutdown(2)
                return None
        try:
            body = json.loads(raw) if raw.strip() else None
        except ValueError:
            return self.error(version, 400, "The request body is not valid JSON.", rate)
        self.api(version, rest, urllib.parse.parse_qs(url.query), body, rate,
                 drop=fault is not None and fault.get("kind") == "drop_after")

    def api(self, version, rest, query, body, rate, drop):
        parts = [p for p in rest.split("/") if p]
        parts = [p[:-5] if p.endswith(".json") and version == 2 else p for p in parts]
        if version == 2 and len(parts) > 1 and parts[1] in ("orders", "order_statuses", "orderstatuses"):
            return self.orders(parts[1:], query, body, rate)
        if version == 2 and len(parts) > 1 and parts[1] == "optionsets":
            parts[1] = "option_sets"
        child = child_route(version, parts[1:]) or (option_child_route(parts[1:]) if version == 2 else None)
        if child:
            return self.child(version, child, query, body, rate, drop)
        route = store_route(version, parts[1:])
        if route:
            return self.store_resource(version, route, query, body, rate, drop)
        kind = "/".join(parts[:3 if version == 3 else 2])
        if kind not in STORE.kinds:
            return self.error(version, 404, "The requested resource was not found.", rate)
        res = STORE.kinds[kind]
        tail = parts[3 if version == 3 else 2:]
        with STORE.lock:
            if not tail:
                if self.command == "GET":
                    return self.list(res, kind, query, rate)
                if self.command == "POST":
                    return self.write(res, kind, None, body, rate, drop)
                if self.command == "DELETE":
                    STORE.records[kind] = []
                    return self.answer(204, rate=rate)
            elif tail == ["count"] and version == 2 and self.command == "GET":
                return self.answer(200, {"count": len(STORE.records[kind])}, rate=rate)
            elif len(tail) == 1:
                record = STORE.find(kind, tail[0])
                if record is None:
                    return self.error(version, 404, "The requested resource was not found." if version == 2
                                      else "%s not found" % res["noun"].capitalize(), rate)
                if self.command == "GET":
                    return self.answer(200, record if version == 2 else {"data": record, "meta": {}}, rate=rate)
                if self.command == "PUT":
                    return self.write(res, kind, record, body, rate, drop)
                if self.command == "DELETE":
                    STORE.records[kind].remove(record)
                    return self.answer(204, rate=rate)
        return self.error(version, 405, "The method is not allowed for this resource.", rate)

    def child(self, version, route, query, body, rate, drop):
        """A product's resource: its records are those whose parent ids are
        the path's."""
        kind, parents, tail = route
        res = STORE.kinds[kind]
        with STORE.lock:
            owner_kind, owner_key = res.get("owner", ("v2/products", "product_id"))
            if STORE.find(owner_kind, parents[owner_key]) is None:
                return self.error(version, 404, "The requested resource was not found." if version == 2
                                  else "Product not found", rate)
            rows = [r for r in STORE.records[kind] if all(r.get(k) == v for k, v in parents.items())]
            if not tail:
                if self.command == "GET":
                    return self.list(res, kind, query, rate, rows)
                if self.command == "POST" and not res.get("read_only_kind"):
                    return self.write(res, kind, None, body, rate, drop, parents)
                if self.command == "DELETE" and not res.get("read_only_kind"):
                    for r in rows:
                        STORE.records[kind].remove(r)
                    return self.answer(204, rate=rate)
            elif tail == ["count"] and version == 2 and self.command == "GET":
                return self.answer(200, {"count": len(rows)}, rate=rate)
            elif len(tail) == 1:
                record = next((r for r in rows if str(r["id"]) == tail[0]), None)
                if record is None:
                    return self.error(version, 404, "The requested resource was not found." if version == 2
                                      else "%s not found" % res["noun"].capitalize(), rate)
                if self.command == "GET":
                    return self.answer(200, self.shown(record) if version == 2
                                       else {"data": self.shown(record), "meta": {}}, rate=rate)
                if self.command == "PUT" and not res.get("read_only_kind"):
                    return self.write(res, kind, record, body, rate, drop, parents)
                if self.command == "DELETE" and not res.get("read_only_kind"):
                    STORE.records[kind].remove(record)
                    return self.answer(204, rate=rate)
        return self.error(version, 405, "The method is not allowed for this resource.", rate)

    @staticmethod
    def shown(record):
        """A record as the store answers it: a variant's metafield carries
        its variant only as resource_id."""
        if "resource_type" not in record:
            return record
        return {k: v for k, v in record.items() if k != "variant_id"}

    def list(self, res, kind, query, rate, rows=None):
        rows = STORE.records[kind] if rows is None else [self.shown(r) for r in rows]
        for name in ("name", "sku"):
            if name in query:
                rows = [r for r in rows if str(r.get(name, "")) == query[name][0]]
        if "id:in" in query:
            ids = query["id:in"][0].split(",")
            rows = [r for r in rows if str(r["id"]) in ids]
        if "min_id" in query:
            rows = [r for r in rows if int(r["id"]) >= int(query["min_id"][0])]
        limit = min(int(query.get("limit", ["50"])[0]), 250)
        page = int(query.get("page", ["1"])[0])
        chunk = rows[(page - 1) * limit:page * limit]
        if res["version"] == 2:
            if not chunk:
                return self.answer(204, rate=rate)
            return self.answer(200, chunk, rate=rate)
        pages = max(1, (len(rows) + limit - 1) // limit)
        meta = {"pagination": {"total": len(rows), "count": len(chunk), "per_page": limit,
                               "current_page": page, "total_pages": pages, "links": {}}}
        return self.answer(200, {"data": chunk, "meta": meta}, rate=rate)

    def write(self, res, kind, record, body, rate, drop, parents=None):
        version = res["version"]
        if not isinstance(body, dict):
            return self.error(version, 400, "The request body must be an object.", rate)
        refused = self.refused(res, record, body)
        if refused:
            return self.answer(refused[0], refused[1], rate=rate)
        if parents and res.get("resource_type"):
            # A metafield names the record it hangs off; the store refuses
            # one that names another.
            owner = parents.get("variant_id", parents["product_id"])
            given = dict(record or {}, **body)
            if given.get("resource_type") != res["resource_type"] or str(given.get("resource_id")) != str(owner):
                return self.v3_error(422, "JSON data is missing or invalid", rate,
                                     {"resource_id": "The metafield must name its %s." % res["resource_type"]})
        unique = res["unique"]
        if unique is None:
            return self.write_child(res, kind, record, body, rate, drop, parents)
        if record is None and not str(body.get(unique, "")).strip():
            return self.error(version, 400 if version == 2 else 422, "The field '%s' is required." % unique, rate,
                              None if version == 2 else {unique: "The field is required."})
        name = body.get(unique, record.get(unique) if record else None)
        clash = [r for r in STORE.records[kind] if r.get(unique) == name and r is not record]
        if clash:
            if version == 2:
                return self.v2_error(409, "The %s was not %s because a %s with the same name already exists."
                                     % (res["noun"], "created" if record is None else "updated", res["noun"]),
                                     rate, {"conflict_reason": "The name '%s' is already in use." % name})
            return self.v3_error(409, "%s name already exists" % res["noun"].capitalize(), rate,
                                 {unique: "%s name already exists" % res["noun"].capitalize()})
        if record is None:
            saved = STORE.add(kind, body)
            status = 201 if version == 2 else 200
        else:
            record.update(body)
            if version == 2 and res.get("dated", True):
                record["date_modified"] = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime())
            saved, status = record, 200
        if res.get("answer"):
            res["answer"](saved)
        return self.answer_saved(version, status, saved, rate, drop)

    def answer_saved(self, version, status, saved, rate, drop):
        if drop:
            # The store made the change but its answer never reaches the client.
            self.close_connection = True
            self.connection.shutdown(2)
            return None
        return self.answer(status, saved if version == 2 else {"data": saved, "meta": {}}, rate=rate)

    # ---- the store beside its products ----
    def store_resource(self, version, route, query, body, rate, drop):
        kind, parents, tail = route
        res = STORE.kinds[kind]
        with STORE.lock:
            if kind == "v2/customers/addresses" and STORE.find("v2/customers", parents["customer_id"]) is None:
                return self.error(2, 404, "The requested resource was not found.", rate)
            if kind == "v3/catalog/categories/metafields" and not any(
                    str(r.get(k)) == str(parents["resource_id"])
                    for k, other in (("id", "v2/categories"), ("category_id", "v3/catalog/trees/categories"))
                    for r in STORE.records[other]):
                return self.error(3, 404, "Category not found", rate)
            rows = [r for r in STORE.records[kind] if all(str(r.get(k)) == str(v) for k, v in parents.items())]
            if res.get("array"):
                return self.array_resource(kind, res, rows, query, body, rate)
            if not tail:
                if self.command == "GET":
                    return self.store_list(res, rows, query, rate)
                if self.command == "POST":
                    return self.store_write(kind, res, None, body, parents, rate, drop)
                if self.command == "DELETE":
                    for r in rows:
                        STORE.records[kind].remove(r)
                    return self.answer(204, rate=rate)
            elif tail == ["count"] and version == 2 and self.command == "GET":
                return self.answer(200, {"count": len(rows)}, rate=rate)
            elif len(tail) == 1:
                record = next((r for r in rows if str(r["id"]) == tail[0]), None)
                if record is None:
                    return self.error(version, 404, "The requested resource was not found." if version == 2
                                      else "%s not found" % res["noun"].capitalize(), rate)
                if self.command == "GET":
                    return self.answer(200, record if version == 2 else {"data": record, "meta": {}}, rate=rate)
                if self.command == "PUT":
                    return self.store_write(kind, res, record, body, parents, rate, drop)
                if self.command == "DELETE":
                    STORE.records[kind].remove(record)
                    return self.answer(204, rate=rate)
        return self.error(version, 405, "The method is not allowed for this resource.", rate)

    @staticmethod
    def filtered(rows, query, names=("name",)):
        for name in names:
            if name in query:
                rows = [r for r in rows if str(r.get(name, "")) == query[name][0]]
        for key, values in query.items():
            if key.endswith(":in"):
                wanted = values[0].split(",")
                rows = [r for r in rows if str(r.get(key[:-3])) in wanted]
        if "type" in query:  # the entity kind of a template association
            rows = [r for r in rows if str(r.get("entity_type")) == query["type"][0]]
        if "min_id" in query:
            rows = [r for r in rows if int(r["id"]) >= int(query["min_id"][0])]
        return rows

    def store_list(self, res, rows, query, rate):
        rows = self.filtered(rows, query)
        limit = min(int(query.get("limit", ["50"])[0]), 250 if res["version"] == 2 else 500)
        page = int(query.get("page", ["1"])[0])
        chunk = rows[(page - 1) * limit:page * limit]
        if res["version"] == 2:
            return self.answer(200, chunk, rate=rate) if chunk else self.answer(204, rate=rate)
        pages = max(1, (len(rows) + limit - 1) // limit)
        meta = {"pagination": {"total": len(rows), "count": len(chunk), "per_page": limit,
                               "current_page": page, "total_pages": pages, "links": {}}}
        return self.answer(200, {"data": chunk, "meta": meta}, rate=rate)

    def refused(self, res, record, body):
        """The store's answer to members a body may not carry; None when it may."""
        version = res["version"]
        if res["members"] is not None:
            unknown = sorted(k for k in body if k not in res["members"])
            if unknown:
                if version == 2:
                    return 400, [{"status": 400, "message": "The field '%s' is not supported by this resource."
                                  % unknown[0], "details": {"invalid_reason": "unknown field"}}]
                return 422, {"status": 422, "title": "JSON data is missing or invalid",
                             "type": "/docs/start/about/status-codes",
                             "errors": {unknown[0]: "The field is not supported by this resource."}}
        read_only = sorted(k for k in body if k in (res["ro_add"] if record is None else res["ro_update"]))
        if read_only:
            if version == 2:
                return 400, [{"status": 400, "message": "The field '%s' cannot be written to." % read_only[0],
                              "details": {"invalid_reason": "read-only field"}}]
            return 422, {"status": 422, "title": "JSON data is missing or invalid",
                         "type": "/docs/start/about/status-codes", "errors": {read_only[0]: "The field is read-only."}}
        return None

    def checked(self, kind, res, record, body):
        """(status, payload) of a refused record, or None."""
        answer = self.refused(res, record, body)
        if answer:
            return answer
        given = dict(record or {}, **body)
        problem = shape_problem(kind, record, given, body)
        if problem:
            member, reason = problem
            if res["version"] == 2:
                return 400, [{"status": 400, "message": reason, "details": {"invalid_reason": member}}]
            return 422, {"status": 422, "title": "JSON data is missing or invalid",
                         "type": "/docs/start/about/status-codes", "errors": {member: reason}}
        taken = path_taken(kind, record, given)
        if taken:
            text = "The field 'custom_url' is invalid: the path %s is taken by another category." % taken
            if res["version"] == 2:
                return 400, [{"status": 400, "message": text, "details": {"invalid_reason": "custom_url"}}]
            return 400, {"status": 400, "title": text, "type": "/docs/start/about/status-codes"}
        return None

    def store_write(self, kind, res, record, body, parents, rate, drop):
        version = res["version"]
        if not isinstance(body, dict):
            return self.error(version, 400, "The request body must be an object.", rate)
        refused = self.checked(kind, res, record, body)
        if refused:
            return self.answer(refused[0], refused[1], rate=rate)
        if record is None:
            saved = STORE.add(kind, dict(body, **parents))
            status = 201 if version == 2 else 200
        else:
            record.update(body)
            saved, status = record, 200
        completed(kind, saved)
        return self.answer_saved(version, status, saved, rate, drop)

    def array_resource(self, kind, res, rows, query, body, rate):
        key = res.get("id_field", "id")
        if self.command == "GET":
            return self.store_list(res, rows, query, rate)
        if self.command == "DELETE":
            if not any(k.endswith(":in") for k in query):
                return self.v3_error(422, "A filter is required to delete.", rate)
            for r in self.filtered(rows, query):
                STORE.records[kind].remove(r)
            return self.answer(204, rate=rate)
        if self.command not in ("POST", "PUT"):
            return self.v3_error(405, "The method is not allowed for this resource.", rate)
        if not isinstance(body, list) or not all(isinstance(item, dict) for item in body):
            return self.v3_error(422, "The request body must be a list of records.", rate)
        saved = []
        for item in body:
            record = None
            if res.get("upsert"):
                record = next((r for r in rows if all(str(r.get(k)) == str(item.get(k)) for k in res["upsert"])),
                              None)
            elif self.command == "PUT":
                record = next((r for r in rows if str(r.get(key)) == str(item.get(key))), None)
                if record is None:
                    return self.v3_error(422, "%s %s not found" % (res["noun"].capitalize(), item.get(key)), rate)
            refused = self.checked(kind, res, record, item)
            if refused:
                return self.answer(refused[0], refused[1], rate=rate)
            if record is None:
                record = STORE.add(kind, item)
            else:
                record.update(item)
            completed(kind, record)
            saved.append(record)
        if res.get("answer_204"):
            return self.answer(204, rate=rate)
        return self.answer(200, {"data": saved, "meta": {}}, rate=rate)

    def write_child(self, res, kind, record, body, rate, drop, parents):
        version = res["version"]
        refused = res["check"](kind, record, body, parents) if res.get("check") else None
        if refused:
            return self.v2_error(refused[0], refused[1], rate)
        if record is None:
            saved = STORE.add(kind, dict(body, **parents))
            status = 201 if version == 2 else 200
        else:
            record.update(body)
            saved, status = record, 200
        if res.get("answer"):
            res["answer"](saved)
        if drop:
            self.close_connection = True
            self.connection.shutdown(2)
            return None
        shown = self.shown(saved)
        return self.answer(status, shown if version == 2 else {"data": shown, "meta": {}}, rate=rate)

    # ---- orders ----
    def orders(self, parts, query, body, rate):
        facts = STORE.order_facts
        with STORE.lock:
            if parts[0] != "orders":
                if len(parts) == 1 and self.command == "GET":
                    return self.answer(200, [{"id": i, "name": n, "system_label": n, "custom_label": n,
                                              "system_description": "", "order": i} for i, n in STORE.order_statuses],
                                       rate=rate)
                return self.v2_error(405, "The method is not allowed for this resource.", rate)
            if len(parts) == 1:
                if self.command != "GET":
                    return self.v2_error(405, "The method is not allowed for this resource.", rate)
                rows, problem = order_rows(query)
                if rows is None:
                    return self.v2_error(400, problem, rate)
                return self.paged(rows, query, rate, 250)
            order = STORE.find("v2/orders", parts[1])
            if order is None:
                return self.v2_error(404, "The requested resource was not found.", rate)
            if len(parts) == 2:
                if self.command == "GET":
                    return self.answer(200, order, rate=rate)
                if self.command == "PUT":
                    if not isinstance(body, dict):
                        return self.v2_error(400, "The request body must be an object.", rate)
                    for name in sorted(body):
                        if name not in facts["v2/orders"]["members"]:
                            return self.v2_error(400, "The field '%s' is not supported by this resource." % name, rate)
                        if name in facts["v2/orders"]["ro_update"]:
                            return self.v2_error(400, "The field '%s' cannot be written to." % name, rate)
                    if "status_id" in body:
                        names = dict((i, n) for i, n in STORE.order_statuses)
                        if int(body["status_id"]) not in names:
                            return self.v2_error(400, "The status_id is not a status of the store.", rate)
                        body = dict(body, status=names[int(body["status_id"])])
                    order.update(body)
                    order["date_modified"] = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime())
                    return self.answer(200, order, rate=rate)
                return self.v2_error(405, "The method is not allowed for this resource.", rate)
            kind = ORDER_CHILDREN.get(parts[2])
            if kind is None or len(parts) > 4:
                return self.v2_error(404, "The requested resource was not found.", rate)
            rows = [r for r in STORE.records[kind] if str(r.get("order_id")) == str(order["id"])]
            if len(parts) == 4:
                record = next((r for r in rows if str(r["id"]) == parts[3]), None)
                if record is None or self.command != "GET":
                    return self.v2_error(404, "The requested resource was not found.", rate)
                return self.answer(200, record, rate=rate)
            if self.command == "GET":
                return self.paged(rows, query, rate, 250)
            if self.command == "POST" and kind == "v2/orders/shipments":
                return self.add_shipment(order, rows, body, rate)
            return self.v2_error(405, "The method is not allowed for this resource.", rate)

    def paged(self, rows, query, rate, most):
        limit = min(int(query.get("limit", ["50"])[0]), most)
        page = int(query.get("page", ["1"])[0])
        chunk = rows[(page - 1) * limit:page * limit]
        return self.answer(200, chunk, rate=rate) if chunk else self.answer(204, rate=rate)

    def add_shipment(self, order, rows, body, rate):
        facts = STORE.order_facts["v2/orders/shipments"]
        if not isinstance(body, dict):
            return self.v2_error(400, "The request body must be an object.", rate)
        for name in sorted(body):
            if name not in facts["members"]:
                return self.v2_error(400, "The field '%s' is not supported by this resource." % name, rate)
            if name in facts["ro_add"]:
                return self.v2_error(400, "The field '%s' cannot be written to." % name, rate)
        missing = [name for name in facts["required"] if name not in body]
        if missing:
            return self.v2_error(400, "The field '%s' is required." % missing[0], rate)
        addresses = [r for r in STORE.records["v2/orders/shipping_addresses"] if str(r.get("order_id")) == str(order["id"])]
        if not any(str(a["id"]) == str(body["order_address_id"]) for a in addresses):
            return self.v2_error(400, "The order_address_id is not a shipping address of the order.", rate)
        provider = body.get("shipping_provider", "")
        if provider not in facts["providers"] and not str(provider).startswith("carrier_"):
            return self.v2_error(400, "The shipping_provider '%s' is not a known carrier." % provider, rate)
        items = body["items"]
        lines = [r for r in STORE.records["v2/orders/products"] if str(r.get("order_id")) == str(order["id"])]
        if not isinstance(items, list) or not items or not all(
                isinstance(i, dict) and any(str(l["id"]) == str(i.get("order_product_id")) for l in lines)
                and int(i.get("quantity", 0)) > 0 for i in items):
            return self.v2_error(400, "The items must name lines of the order with their quantities.", rate)
        saved = STORE.add("v2/orders/shipments", dict(body, order_id=order["id"]))
        return self.answer(201, saved, rate=rate)

    # ---- control ----
    def control(self, url, raw):
        body = json.loads(raw) if raw.strip() else None
        route = url.path[len("/_fake/"):]
        with STORE.lock:
            if route == "reset":
                STORE.reset()
                return self.answer(200, {"ok": True})
            if route == "seed/v2/orders":
                return self.answer(200, [seed_order(r) for r in body])
            if route.startswith("seed/"):
                kind = route[5:]
                ids = [STORE.add(kind, r)["id"] for r in body]
                return self.answer(200, ids)
            if route.startswith("records/"):
                return self.answer(200, STORE.records[route[8:]])
            if route == "order_statuses":
                STORE.order_statuses = [(int(i), str(n)) for i, n in body]
                return self.answer(200, {"ok": True})
            if route == "files":
                STORE.files.update(body)
                return self.answer(200, {"ok": True})
            if route == "requests":
                return self.answer(200, STORE.log)
            if route == "requests/count":
                return self.answer(200, {"count": len(STORE.log)})
            if route == "rate":
                STORE.quota = int(body.get("quota", STORE.quota))
                STORE.window_ms = int(body.get("window_ms", STORE.window_ms))
                STORE.manual_clock = bool(body.get("manual_clock", STORE.manual_clock))
                STORE.clock_ms = 0.0
                STORE.window_start, STORE.used = STORE.now(), 0
                return self.answer(200, {"ok": True})
            if route == "advance":
                STORE.clock_ms += float(body.get("ms", 0))
                return self.answer(200, {"ok": True})
            if route == "faults":
                STORE.faults.extend(body)
                return self.answer(200, {"ok": True})
        return self.answer(404, text="no such control route", content_type="text/plain")

    do_GET = do_POST = do_PUT = do_DELETE = do_OPTIONS = handle_any


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # dropped answers and clients that hang up are expected


def main():
    global STORE, HASH, CLIENT, TOKEN
    parser = argparse.ArgumentParser()
    parser.add_argument("--tables", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "tables"))
    parser.add_argument("--hash", default="fakestore")
    parser.add_argument("--client-id", default="fake-client")
    parser.add_argument("--token", default="fake-token")
    args = parser.parse_args()
    STORE = Store(args.tables)
    HASH, CLIENT, TOKEN = args.hash, args.client_id, args.token

    server = Server(("127.0.0.1", 0), Handler)
    fakeutil.exit_with_parent()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    fakeutil.report(server.server_address[1])
    threading.Event().wait()


if __name__ == "__main__":
    main()
