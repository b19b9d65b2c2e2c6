#!/usr/bin/python3
"""Writes, or checks, the protocol tables the fakes check requests against.

The BigCommerce fake and the QuickBooks desktop simulator do not read the
services' own documents when they run: they read tables of ours under
tests/fakes/tables/, made by this script from those documents:

  bigcommerce_members.json   per resource, the members a body may carry and
                             the read-only ones of a create and of an update
  bigcommerce_store_members.json
                             the same for the store's categories, trees,
                             channels, customers, coupons, redirects and the
                             other resources beside its products
  qbxmlNN.txt                per qbXML version, every request and response
                             element with its attributes and children in the
                             processor's order, one element a line, indented
                             by two spaces a level: "Name @attr @attr"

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
SKIPPED = 77


# ---------------------------------------------------------------- BigCommerce

def v2_members(guide):
    """Member names of the guide's object table, and the read-only members
    of its create and update operations."""
    text = open(guide, encoding="utf-8").read()
    names = []
    table = text.split("Object – Properties", 1)[1].split("\n## ", 1)[0]
    for line in table.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) >= 2 and re.fullmatch(r"[a-z_0-9]+", cells[0]):
            names.append(cells[0])

    def read_only(section):
        part = text.split("\n## " + section, 1)[1].split("\n## ", 1)[0]
        part = part.split("### Read-only Properties", 1)[1].split("###", 1)[0]
        return {m.group(1) for m in re.finditer(r"^\*\s+(\w+)", part, re.M)}

    return set(names), read_only("Create a"), read_only("Update a")


def v3_members(openapi, schema):
    """Property names of one schema of an OpenAPI file and its read-only ones."""
    lines = open(openapi, encoding="utf-8").read().splitlines()
    start = lines.index("    %s:" % schema)
    names, ro, in_props, current = set(), set(), False, None
    for line in lines[start + 1:]:
        indent = len(line) - len(line.lstrip())
        if line.strip() and indent <= 4:
            break
        if line.strip() == "properties:" and indent == 6:
            in_props = True
            continue
        if in_props and indent == 6 and line.strip():
            in_props = False
        if in_props and indent == 8 and line.strip().endswith(":"):
            current = line.strip()[:-1]
            names.add(current)
        elif in_props and indent == 10 and line.strip() == "readOnly: true" and current:
            ro.add(current)
    return names, ro


def bigcommerce_table(peers):
    store = os.path.join(peers, "bigcommerce")
    members, ro_add, ro_update = v2_members(os.path.join(store, "guides", "v2-products.mdx"))
    brand, brand_ro = v3_members(os.path.join(store, "v3", "brands_catalog.v3.yml"), "brand_Full")
    table = {
        "v2/products": {"members": members, "ro_add": ro_add, "ro_update": ro_update},
        "v3/catalog/brands": {"members": brand, "ro_add": brand_ro, "ro_update": brand_ro},
    }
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


# ---------------------------------------------------------------- QuickBooks desktop

def qbxml_table(peers, version):
    root = ET.parse(os.path.join(peers, "quickbooks", "qbxmlops%s.xml" % version)).getroot()
    lines = []

    def walk(element, depth):
        words = [element.tag] + ["@" + a for a in element.attrib]
        lines.append("  " * depth + " ".join(words))
        for child in element:
            if isinstance(child.tag, str):
                walk(child, depth + 1)

    for section in ("QBXMLMsgsRq", "QBXMLMsgsRs"):
        walk(root.find(section), 0)
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- write and check

def tables(peers):
    yield "bigcommerce_members.json", lambda: bigcommerce_table(peers)
    yield "bigcommerce_store_members.json", lambda: store_table(peers)
    for v in QBXML_VERSIONS:
        yield "qbxml%s.txt" % v, lambda v=v: qbxml_table(peers, v)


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
