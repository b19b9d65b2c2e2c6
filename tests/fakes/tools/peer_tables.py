#!/usr/bin/python3
"""Writes, or checks, the protocol tables the fakes check requests against.

The BigCommerce fake and the QuickBooks simulators do not read the
services' own documents when they run: they read tables of ours under
tests/fakes/tables/, made by this script from those documents:

  bigcommerce_members.json   per resource, the members a body may carry and
                             the read-only ones of a create and of an update
  bigcommerce_store_members.json
                             the same for the store's categories, trees,
                             channels, customers, coupons, redirects and the
                             other resources beside its products
  bigcommerce_options.json   the same for the store's shared options, their
                             values, option sets and the sets' options
  bigcommerce_orders.json    the store's orders: the members of an order and
                             the read-only ones of an update, the parameters
                             of the order list, the members, required ones
                             and carriers of a new shipment, and the order
                             statuses (id and name) every store has
  qbxmlNN.txt                per qbXML version, every request and response
                             element with its attributes and children in the
                             processor's order, one element a line, indented
                             by two spaces a level: "Name @attr @attr"
  qbposxml30.txt             the same for the Point of Sale processor's
                             qbposXML 3.0
  webdav_protocol.json       the WebDAV share's facts: the values of the
                             Depth header, the status codes each method's
                             section names (by reason phrase), the
                             multi-status code and the live properties
  qbo_entities.json          per complex type of the QuickBooks Online
                             accounting API that its entities reach, the
                             JSON members with their types
  google_sheets.json         the Sheets API methods the client uses (verb,
                             path, query parameters with their allowed
                             values) and the members of the bodies they take
  shopify_graphql.json       the Admin GraphQL types an order download
                             reaches: per type, its fields with their type
                             and argument names (the query root: order and
                             orders alone)

  peer_tables.py write [PEERS]   writes the tables from the documents
  peer_tables.py check [PEERS]   exits 1 naming each table that differs from
                                 the documents, 77 when the documents are not
                                 there (the test is then reported as skipped)

PEERS is the documents' folder: WEXMORA_PEERS_DIR when set, else the first
shared/peers beside the checkout or one of the folders above it.
"""
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree clean

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(os.path.dirname(HERE), "tables")
QBXML_VERSIONS = ("70", "130")
QBPOSXML_VERSION = "30"
SKIPPED = 77


# ---------------------------------------------------------------- BigCommerce

def v2_members(guide):
    """Member names of the guide's object table and of the records its
    examples show, and the read-only members of its create and update
    operations (empty for a resource that is only read)."""
    text = open(guide, encoding="utf-8").read()
    names = set()
    table = text.split("Object – Properties", 1)[1].split("\n## ", 1)[0]
    rows = []
    for line in table.splitlines():
        if line.strip().startswith("|"):
            rows.append(line)
        elif rows:
            break  # the object's own table ends where its rows do
    for line in rows:
        cells = [c.strip().strip("`") for c in line.strip().strip("|").split("|")]
        if len(cells) >= 2 and re.fullmatch(r"[a-z_0-9]+", cells[0]):
            names.add(cells[0])
    # Members the object table leaves out but every answer carries
    # ("metadata" of a product, the addresses of an image).
    for block in re.findall(r"```json[^\n]*\n(.*?)```", text, re.S):
        try:
            example = json.loads(block)
        except ValueError:
            continue
        for item in example if isinstance(example, list) else [example]:
            if isinstance(item, dict) and "id" in item:
                names.update(k for k in item if re.fullmatch(r"[a-z_0-9]+", k))

    def read_only(verb):
        found = re.search(r"\n#{2,3} %s[^\n]*\n(.*?)(?=\n## |\Z)" % verb, text, re.S)
        if not found or "### Read-only Properties" not in found.group(1):
            return set()
        part = found.group(1).split("### Read-only Properties", 1)[1].split("###", 1)[0]
        return {m.group(1) for m in re.finditer(r"^\*\s+(\w+)", part, re.M)}

    return names, read_only("Create"), read_only("Update")


def yaml_tokens(text):
    """The lines of a YAML text as (indent, text), without blank lines and
    comments."""
    out = []
    for line in text.splitlines():
        body = line.strip()
        if body and not body.startswith("#"):
            out.append((len(line) - len(line.lstrip()), body))
    return out


def yaml_node(tokens, pos, indent):
    """The block mapping or sequence at that indent, as dicts, lists and
    texts: enough of YAML for the schemas of an OpenAPI file (scalars that
    run over several lines are read as their first line)."""
    if pos < len(tokens) and tokens[pos][1].startswith("- "):
        items = []
        while pos < len(tokens) and tokens[pos][0] == indent and tokens[pos][1].startswith("- "):
            rest = tokens[pos][1][2:].strip()
            if re.match(r"^[\w$.-]+:(\s|$)", rest):
                sub = list(tokens)
                sub[pos] = (indent + 2, rest)
                node, pos = yaml_node(sub, pos, indent + 2)
                tokens = sub
                items.append(node)
            else:
                items.append(rest)
                pos += 1
                while pos < len(tokens) and tokens[pos][0] > indent:
                    pos += 1
        return items, pos
    mapping = {}
    while pos < len(tokens) and tokens[pos][0] == indent and not tokens[pos][1].startswith("- "):
        key, colon, rest = tokens[pos][1].partition(":")
        pos += 1
        if not colon:
            continue
        key, rest = key.strip().strip("'\""), rest.strip()
        nested = pos < len(tokens) and (tokens[pos][0] > indent or
                                        (tokens[pos][0] == indent and tokens[pos][1].startswith("- ")))
        if not rest and nested:
            mapping[key], pos = yaml_node(tokens, pos, tokens[pos][0])
        else:
            mapping[key] = rest.strip("'\"")
            while pos < len(tokens) and tokens[pos][0] > indent:
                pos += 1
    return mapping, pos


def openapi_schemas(openapi):
    tokens = yaml_tokens(open(openapi, encoding="utf-8").read())
    root, _ = yaml_node(tokens, 0, 0)
    return root.get("components", {}).get("schemas", {})


def v3_members(openapi, schema):
    """Property names of one schema of an OpenAPI file, its parts (allOf)
    and the schemas it refers to, and its read-only ones."""
    schemas = openapi_schemas(openapi)

    def walk(node, seen):
        names, ro = set(), set()
        if not isinstance(node, dict):
            return names, ro
        ref = node.get("$ref", "")
        if ref.startswith("#/components/schemas/"):
            target = ref.rsplit("/", 1)[1]
            if target not in seen:
                n, r = walk(schemas.get(target), seen | {target})
                names |= n
                ro |= r
        for part in node.get("allOf", []) or []:
            n, r = walk(part, seen)
            names |= n
            ro |= r
        props = node.get("properties")
        for name, spec in (props.items() if isinstance(props, dict) else []):
            names.add(name)
            if isinstance(spec, dict) and spec.get("readOnly") == "true":
                ro.add(name)
        return names, ro

    return walk(schemas[schema], {schema})


# v2 resources of a product: the guide that describes each.
V2_PRODUCT_CHILDREN = {
    "skus": "v2-product-sku.mdx",
    "options": "v2-product-options.mdx",
    "rules": "v2-product-rules.mdx",
    "images": "v2-product-images.mdx",
    "custom_fields": "v2-custom-fields.mdx",
    "reviews": "v2-product-reviews.mdx",
    "videos": "v2-product-videos.mdx",
}

# v3 resources of a product: the OpenAPI file and the schema of one record.
V3_PRODUCT_CHILDREN = {
    "variants": ("product-variants_catalog.v3.yml", "productVariant_Full"),
    "metafields": ("products_catalog.v3.yml", "metafield_Full"),
    "variants/metafields": ("product-variants_catalog.v3.yml", "metafield_Full"),
    "modifiers": ("product-modifiers_catalog.v3.yml", "productModifier_Full"),
}


def configurable_field_members(orders):
    """The store documents a product's configurable fields only as the
    name and value an order line carries for each."""
    schemas = openapi_schemas(orders)
    for spec in schemas.values():
        props = spec.get("properties") if isinstance(spec, dict) else None
        field = props.get("configurable_fields") if isinstance(props, dict) else None
        if isinstance(field, dict) and isinstance(field.get("items"), dict):
            return set(field["items"].get("properties", {})) | {"id", "product_id"}, {"id", "product_id"}
    return {"id", "product_id"}, {"id", "product_id"}


def bigcommerce_table(peers):
    store = os.path.join(peers, "bigcommerce")
    members, ro_add, ro_update = v2_members(os.path.join(store, "guides", "v2-products.mdx"))
    brand, brand_ro = v3_members(os.path.join(store, "v3", "brands_catalog.v3.yml"), "brand_Full")
    table = {
        "v2/products": {"members": members, "ro_add": ro_add, "ro_update": ro_update},
        "v3/catalog/brands": {"members": brand, "ro_add": brand_ro, "ro_update": brand_ro},
    }
    for child, guide in V2_PRODUCT_CHILDREN.items():
        names, add, update = v2_members(os.path.join(store, "guides", guide))
        table["v2/products/" + child] = {"members": names, "ro_add": add, "ro_update": update}
    names, ro = configurable_field_members(os.path.join(store, "v2", "orders.v2.oas2.yml"))
    table["v2/products/configurable_fields"] = {"members": names, "ro_add": ro, "ro_update": ro}
    for child, (openapi, schema) in V3_PRODUCT_CHILDREN.items():
        names, ro = v3_members(os.path.join(store, "v3", openapi), schema)
        table["v3/catalog/products/" + child] = {"members": names, "ro_add": ro, "ro_update": ro}
    out = {k: {m: sorted(v) for m, v in kinds.items()} for k, kinds in table.items()}
    return json.dumps(out, indent=1) + "\n"


# ---------------------------------------------------------------- BigCommerce: beside the products

def openapi_members(openapi, *schemas):
    """Property names of the schemas of an OpenAPI file, through their
    parts (allOf), the schemas they refer to and the items of a list, and
    the ones marked read-only."""
    import yaml  # python3-yaml
    with open(openapi, encoding="utf-8") as f:
        known = (yaml.safe_load(f).get("components") or {}).get("schemas") or {}
    names, ro = set(), set()

    def walk(node, seen):
        if not isinstance(node, dict):
            return
        ref = node.get("$ref", "")
        if ref.startswith("#/components/schemas/"):
            target = ref.rsplit("/", 1)[1]
            if target not in seen:
                walk(known.get(target), seen | {target})
        for part in node.get("allOf") or []:
            walk(part, seen)
        if node.get("type") == "array":
            walk(node.get("items"), seen)
        for name, spec in (node.get("properties") or {}).items():
            names.add(name)
            if isinstance(spec, dict) and spec.get("readOnly"):
                ro.add(name)

    for schema in schemas:
        walk(known[schema], {schema})
    return names, ro


def store_table(peers):
    store = os.path.join(peers, "bigcommerce")
    v2 = lambda name: os.path.join(store, "v2", name)
    v3 = lambda name: os.path.join(store, "v3", name)
    table = {}

    def same(kind, openapi, schema):
        names, ro = openapi_members(openapi, schema)
        table[kind] = {"members": names, "ro_add": ro, "ro_update": ro}

    def split(kind, openapi, full, add, update):
        """Members of the record; a create and an update take only those of
        their own request schemas."""
        names = openapi_members(openapi, full, add, update)[0]
        table[kind] = {"members": names,
                       "ro_add": names - openapi_members(openapi, add)[0],
                       "ro_update": names - openapi_members(openapi, update)[0]}

    names, ro_add, ro_update = v2_members(os.path.join(store, "guides", "v2-categories.mdx"))
    table["v2/categories"] = {"members": names, "ro_add": ro_add, "ro_update": ro_update}
    same("v2/customers", v2("customers.v2.yml"), "customer_Full")
    same("v2/customers/addresses", v2("customers.v2.yml"), "customerAddress_Full")
    same("v2/coupons", v2("marketing.v2.yml"), "coupon_Full")
    same("v2/gift_certificates", v2("marketing.v2.yml"), "giftCertificate_Full")
    same("v2/redirects", v2("store_content.v2.yml"), "redirect")
    same("v2/tax_classes", v2("tax_classes.v2.yml"), "taxClass_Full")
    same("v3/catalog/trees", v3("category-trees_catalog.v3.yml"), "Tree")
    split("v3/catalog/trees/categories", v3("category-trees_catalog.v3.yml"), "GetCategories",
          "CreateCategories", "UpdateCategories")
    same("v3/catalog/categories/metafields", v3("categories_catalog.v3.yml"), "metafield_Full")
    split("v3/channels", v3("channels.v3.yml"), "ChannelWithoutCurrencies", "CreateChannelReq", "UpdateChannelReq")
    split("v3/storefront/custom-template-associations", v3("custom-template-associations.v3.yml"),
          "CustomTemplateAssociation", "CustomTemplateAssociationUpsert", "CustomTemplateAssociationUpsert")
    out = {k: {m: sorted(v) for m, v in kinds.items()} for k, kinds in sorted(table.items())}
    return json.dumps(out, indent=1) + "\n"
# ---------------------------------------------------------------- BigCommerce orders

def described_bullets(text, heading):
    """The names a description lists as "* name" under a bold heading."""
    out = []
    lines = text.split("**" + heading + "**", 1)[1].splitlines() if ("**" + heading + "**") in text else []
    for line in lines[1:]:
        body = line.strip()
        if not body:
            if out:
                break
            continue
        if not body.startswith("*"):
            break
        out.append(body.lstrip("*").strip().strip("`"))
    return out


def order_table(peers):
    import yaml  # python3-yaml
    orders = os.path.join(peers, "bigcommerce", "v2", "orders.v2.oas2.yml")
    with open(orders, encoding="utf-8") as f:
        doc = yaml.safe_load(f)
    schemas = doc["components"]["schemas"]
    parameters = doc["components"].get("parameters") or {}
    paths = doc["paths"]
    order, _ = openapi_members(orders, "order_Resp")
    put, _ = openapi_members(orders, "order_Put")

    def parameter_names(operation):
        names = []
        for p in operation.get("parameters") or []:
            if "$ref" in p:
                p = parameters.get(p["$ref"].rsplit("/", 1)[1], {})
            if p.get("in") == "query":
                names.append(p["name"])
        return sorted(names)

    post_shipment = paths["/orders/{order_id}/shipments"]["post"]
    shipment_post, _ = openapi_members(orders, "orderShipment_Post")
    shipment, _ = openapi_members(orders, "orderShipment")
    statuses = []
    for line in paths["/order_statuses"]["get"]["description"].splitlines():
        m = re.match(r"^\|\s*(\d+)\s*\|\s*([^|]+?)\s*\|", line)
        if m:
            statuses.append([int(m.group(1)), m.group(2)])
    table = {
        "v2/orders": {"members": sorted(order), "ro_update": sorted(order - put),
                      "list_parameters": parameter_names(paths["/orders"]["get"])},
        "v2/orders/shipments": {"members": sorted(shipment | shipment_post),
                                "ro_add": sorted((shipment | shipment_post) - shipment_post),
                                "required": sorted(described_bullets(post_shipment["description"], "Required Fields")),
                                "providers": sorted(schemas["shipping_provider_standard"]["enum"])},
        "order_statuses": statuses,
    }
    return json.dumps(table, indent=1, sort_keys=True) + "\n"


# ---------------------------------------------------------------- BigCommerce shared options
#
# The guides of the shared options name their members in the object table
# only (the options guide's examples show a product's options instead), and
# the options guide has no create section: its read-only members are those
# the table calls so.

V2_SHARED_OPTIONS = {
    "v2/options": "v2-options.mdx",
    "v2/options/values": "v2-option-values.mdx",
    "v2/option_sets": "v2-option-sets.mdx",
    "v2/option_sets/options": "v2-option-set-options.mdx",
}


def v2_table_members(guide):
    text = open(guide, encoding="utf-8").read()
    table = text.split("Object – Properties", 1)[1].split("\n## ", 1)[0]
    names, marked = {"id"}, set()
    for line in table.splitlines():
        cells = [c.strip().strip("`") for c in line.strip().strip("|").split("|")]
        if len(cells) < 2:
            continue
        name = re.sub(r"\s*\(.*\)$", "", cells[0])
        if re.fullmatch(r"[a-z_0-9]+", name):
            names.add(name)
            if "read-only" in " ".join(cells[2:]).lower():
                marked.add(name)
    _, ro_add, ro_update = v2_members(guide)
    return names, (ro_add or marked) | {"id"}, (ro_update or marked) | {"id"}


def bigcommerce_option_table(peers):
    guides = os.path.join(peers, "bigcommerce", "guides")
    table = {}
    for kind, guide in V2_SHARED_OPTIONS.items():
        names, add, update = v2_table_members(os.path.join(guides, guide))
        table[kind] = {"members": sorted(names), "ro_add": sorted(add), "ro_update": sorted(update)}
    return json.dumps(table, indent=1) + "\n"


# ---------------------------------------------------------------- QuickBooks desktop

def message_table(document, sections):
    # The documents mark their choices in comments: a choice that may repeat
    # ("You may have 1 or more A OR B") lets its elements come in any order,
    # so its elements carry "|N", N numbering the choices of their parent.
    root = ET.parse(document, ET.XMLParser(target=ET.TreeBuilder(insert_comments=True))).getroot()
    lines = []

    def walk(element, depth, choice=None):
        words = [element.tag] + ["@" + a for a in element.attrib]
        if choice:
            words.append("|" + choice)
        lines.append("  " * depth + " ".join(words))
        open_choices = []
        serial = 0
        for child in element:
            if child.tag is ET.Comment:
                text = child.text or ""
                if "BEGIN OR" in text:
                    serial += 1
                    open_choices.append(str(serial) if re.search(r"\d+ or more", text) else None)
                elif "END OR" in text and open_choices:
                    open_choices.pop()
            elif isinstance(child.tag, str):
                walk(child, depth + 1, next((c for c in reversed(open_choices) if c), None))

    for section in sections:
        walk(root.find(section), 0)
    return "\n".join(lines) + "\n"


def qbxml_table(peers, version):
    return message_table(os.path.join(peers, "quickbooks", "qbxmlops%s.xml" % version),
                         ("QBXMLMsgsRq", "QBXMLMsgsRs"))


# ---------------------------------------------------------------- QuickBooks Point of Sale

def qbposxml_table(peers, version):
    return message_table(os.path.join(peers, "quickbooks", "qbposxmlops%s.xml" % version),
                         ("QBPOSXMLMsgsRq", "QBPOSXMLMsgsRs"))


# ---------------------------------------------------------------- QuickBooks Online

XS = "{http://www.w3.org/2001/XMLSchema}"
QBO_ENTITIES = ("CompanyInfo", "Customer", "Item", "PaymentMethod", "SalesReceipt")


def qbo_table(peers):
    """Per complex type of the accounting API that the entities reach, its
    JSON members (elements, attributes, "value" of a simple content, those
    of its base types) with their types."""
    folder = os.path.join(peers, "quickbooks-online", "xsd")
    types = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".xsd"):
            for t in ET.parse(os.path.join(folder, name)).getroot().iter(XS + "complexType"):
                if t.get("name"):
                    types[t.get("name")] = t

    def bare(type_name):
        return (type_name or "").split(":")[-1]

    def members(name, seen=()):
        t = types[name]
        out = {}
        for ext in list(t.iter(XS + "extension")) + list(t.iter(XS + "restriction")):
            base = bare(ext.get("base"))
            if base in types and base not in seen:
                out.update(members(base, seen + (name,)))
        if t.find(XS + "simpleContent") is not None:
            out["value"] = "xs:string"
        for e in t.iter(XS + "element"):
            if e.get("name"):
                out[e.get("name")] = bare(e.get("type")) if bare(e.get("type")) in types else "xs:" + bare(e.get("type"))
        for a in t.iter(XS + "attribute"):
            if a.get("name"):
                out[a.get("name")] = "xs:string"
        return out

    table, todo = {}, list(QBO_ENTITIES)
    while todo:
        name = todo.pop()
        if name in table or name not in types:
            continue
        table[name] = members(name)
        todo.extend(v for v in table[name].values() if v in types)
    return json.dumps(table, indent=1, sort_keys=True) + "\n"
# ---------------------------------------------------------------- Google Sheets

SHEETS_METHODS = (("spreadsheets", "get"), ("spreadsheets", "create"), ("spreadsheets", "batchUpdate"),
                  ("spreadsheets.values", "get"), ("spreadsheets.values", "update"))
SHEETS_SCHEMAS = ("Spreadsheet", "SpreadsheetProperties", "Sheet", "SheetProperties", "GridProperties",
                  "ValueRange", "BatchUpdateSpreadsheetRequest", "Request", "AppendDimensionRequest",
                  "UpdateSheetPropertiesRequest")


def sheets_table(peers):
    with open(os.path.join(peers, "google-sheets", "sheets.v4.json"), encoding="utf-8") as f:
        doc = json.load(f)
    methods = {}
    for resource, name in SHEETS_METHODS:
        node = doc
        for part in resource.split("."):
            node = node["resources"][part]
        m = node["methods"][name]
        query = {}
        for pname, param in sorted(m.get("parameters", {}).items()):
            if param.get("location") == "query":
                query[pname] = param.get("enum", [])
        methods[resource + "." + name] = {"httpMethod": m["httpMethod"], "path": m["path"], "query": query}
    schemas = {name: sorted(doc["schemas"][name]["properties"]) for name in SHEETS_SCHEMAS}
    return json.dumps({"methods": methods, "schemas": schemas}, indent=1, sort_keys=True) + "\n"


# ---------------------------------------------------------------- Shopify

SHOPIFY_TYPES = ("QueryRoot", "OrderConnection", "OrderEdge", "Order", "LineItemConnection", "LineItemEdge",
                 "LineItem", "MoneyBag", "MoneyV2", "MailingAddress", "ProductVariant", "Product", "PageInfo")
SHOPIFY_ROOT_FIELDS = ("order", "orders")


def shopify_table(peers):
    with open(os.path.join(peers, "shopify", "admin_2025-01_orders_subset.json"), encoding="utf-8") as f:
        types = {t["name"]: t for t in json.load(f)["data"]["__schema"]["types"]}

    def named(t):
        while t.get("ofType"):
            t = t["ofType"]
        return t.get("name")

    table = {}
    for name in SHOPIFY_TYPES:
        fields = {}
        for field in types[name].get("fields") or []:
            if name == "QueryRoot" and field["name"] not in SHOPIFY_ROOT_FIELDS:
                continue
            fields[field["name"]] = {"type": named(field["type"]), "args": sorted(a["name"] for a in field["args"])}
        table[name] = fields
    return json.dumps(table, indent=1, sort_keys=True) + "\n"


# ---------------------------------------------------------------- write and check

# ---------------------------------------------------------------- WebDAV

def rfc_section(text, heading):
    """The body of the numbered section whose title line is the heading,
    up to the next numbered title."""
    start = re.search(r"^" + re.escape(heading) + r"\s*$", text, re.M)
    rest = text[start.end():]
    end = re.search(r"^\d+(\.\d+)*\.  \S", rest, re.M)
    return rest[:end.start()] if end else rest


def webdav_table(peers):
    text = open(os.path.join(peers, "webdav", "rfc4918.txt"), encoding="utf-8").read()
    code = re.compile(r"\b([2-5]\d\d)\s+\(?((?:[A-Z][a-z]+)(?: [A-Z][a-z]+)*)\)?")
    methods = {}
    for method, heading in (("PROPFIND", "9.1.1.  PROPFIND Status Codes"),
                            ("MKCOL", "9.3.1.  MKCOL Status Codes"),
                            ("PUT", "9.7.1.  PUT for Non-Collection Resources")):
        methods[method] = {m.group(2): int(m.group(1)) for m in code.finditer(rfc_section(text, heading))}
    depth = re.search(r'Depth = "Depth" ":" \(([^)]*)\)', text).group(1)
    multi = re.search(r"^11\.1\.  (\d{3}) Multi-Status", text, re.M)
    props = re.findall(r"^15\.\d+\.  (\w+) Property", text, re.M)
    table = {"depth": re.findall(r'"([^"]+)"', depth), "multistatus": int(multi.group(1)),
             "properties": props, "status": methods}
    return json.dumps(table, indent=1, sort_keys=True) + "\n"


def tables(peers):
    yield "bigcommerce_members.json", lambda: bigcommerce_table(peers)
    yield "bigcommerce_store_members.json", lambda: store_table(peers)
    yield "bigcommerce_options.json", lambda: bigcommerce_option_table(peers)
    yield "bigcommerce_orders.json", lambda: order_table(peers)
    for v in QBXML_VERSIONS:
        yield "qbxml%s.txt" % v, lambda v=v: qbxml_table(peers, v)
    yield "qbposxml%s.txt" % QBPOSXML_VERSION, lambda: qbposxml_table(peers, QBPOSXML_VERSION)
    yield "webdav_protocol.json", lambda: webdav_table(peers)
    yield "qbo_entities.json", lambda: qbo_table(peers)
    yield "google_sheets.json", lambda: sheets_table(peers)
    yield "shopify_graphql.json", lambda: shopify_table(peers)


def default_peers():
    root = os.environ.get("WEXMORA_PEERS_DIR")
    if root:
        return root
    here = HERE
    while True:
        parent = os.path.dirname(here)
        candidate = os.path.join(parent, "shared", "peers")
        if os.path.isdir(candidate):
            return candidate
        if parent == here:
            return None
        here = parent


def main(argv):
    if len(argv) < 2 or argv[1] not in ("write", "check"):
        print(__doc__, file=sys.stderr)
        return 2
    peers = argv[2] if len(argv) > 2 else default_peers()
    if not peers or not os.path.isdir(peers):
        print("The services' documents were not found (%s): the tables were not compared with them."
              % (peers or "no shared/peers beside the checkout; set WEXMORA_PEERS_DIR"))
        return SKIPPED
    differ = []
    for name, make in tables(peers):
        path = os.path.join(TABLES, name)
        text = make()
        if argv[1] == "write":
            os.makedirs(TABLES, exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
        else:
            try:
                kept = open(path, encoding="utf-8").read()
            except OSError:
                kept = None
            if kept != text:
                differ.append(name)
    if differ:
        print("These tables differ from the documents in %s: %s (run tests/fakes/tools/peer_tables.py write)"
              % (peers, ", ".join(differ)))
        return 1
    print("The tables match the documents in %s." % peers)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
