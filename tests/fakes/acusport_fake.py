#!/usr/bin/python3
"""A supplier's SOAP 1.1 item web service on 127.0.0.1 over HTTP, for the
drop-ship tests.

  POST /<any path>?AcuWebService   Content-Type text/xml, a SOAPAction header
                                   of "<namespace>/GetItemAvailQty" (quoted),
                                   an envelope whose GetItemAvailQty element
                                   (in --namespace) holds itemNo, upcCode,
                                   userName and password in that order.
Answers GetItemAvailQtyResponse/GetItemAvailQtyResult with the item set for
the UPC (price, qty, upc), or a soap:Fault (HTTP 500) for a wrong login, an
unknown UPC, a wrong action or a malformed envelope. Anything else is 404.

  POST /<any path>?AcuOrderWebService   the order service, SOAPAction
                                   "<namespace>/<operation>":
    PlaceOrders (customerId, password, orders: Order elements of one
        OrderHeader and OrderDetails of OrderDetail elements). Every field
        name must be a service name of the program's field-map table
        (tables/acuMap.csv, resources OrderHeader and OrderDetail), so the
        two cannot drift apart. The orders received are logged by those
        names. By "place": "accepted" answers one OrderResponse with message
        "Order Received", confId and the order's poNumber; "refused" the same
        with the "refusal" message and no confId; "fault" a soap:Fault.
    GetOrderAck, GetOrderAsn (customerId, password, poNumber): the
        acknowledgment or notice set for the number ("acks", "asns": {po:
        {"header": {...}, "lines" or "cartons": [{...}, ...]}}); a Fault for
        a number without one.

Control routes:
  POST /_fake/setup     {"items": {"<upc>": {"price": "12.3456", "qty": "4"}},
                         "place": "accepted", "confId": "...", "refusal": "...",
                         "acks": {...}, "asns": {...}}
  POST /_fake/reset     no items, no orders, empty log
  GET  /_fake/requests  the log: {"path", "query", "contentType", "action",
                         "operation", "arguments": [[name, text], ...],
                         "orders": [{"header": {...}, "details": [{...}]}]}
"""
import csv
import http.server
import json
import os
import sys
import threading
import urllib.parse
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
ARGS = ("itemNo", "upcCode", "userName", "password")
ORDER_ARGS = {"PlaceOrders": ("customerId", "password", "orders"),
              "GetOrderAck": ("customerId", "password", "poNumber"),
              "GetOrderAsn": ("customerId", "password", "poNumber")}
# The arrays of the answers and the element name of their items.
ANSWER_ARRAYS = {"PlaceOrders": "OrderResponse", "GetOrderAck": "OrderAck", "GetOrderAsn": "OrderAsn"}
MAP_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tables", "acuMap.csv")
LOCK = threading.RLock()
CONFIG = {}


def fresh_state():
    return {"items": {}, "log": [], "place": "accepted", "confId": "C-1001",
            "refusal": "Order rejected: duplicate PO", "acks": {}, "asns": {}}


STATE = fresh_state()


def service_fields():
    """The service names of the field-map table by resource."""
    fields = {}
    with open(MAP_FILE, newline="") as f:
        rows = csv.reader(f)
        header = [cell.split(" ")[0] for cell in next(rows)]
        for row in rows:
            if not row:
                continue
            rec = dict(zip(header, row))
            fields.setdefault(rec["resource"].strip(), set()).add(rec["acuField"].strip())
    return fields


def local(tag):
    return tag.split("}")[-1]


def element(name, value):
    if isinstance(value, dict):
        return "<%s>%s</%s>" % (name, "".join(element(k, v) for k, v in value.items()), name)
    return "<%s>%s</%s>" % (name, escape(str(value)), name)


def fault(handler, text):
    body = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body><soap:Fault>'
            "<faultcode>soap:Server</faultcode><faultstring>%s</faultstring></soap:Fault></soap:Body>"
            "</soap:Envelope>" % (SOAP, escape(text)))
    fakeutil.answer(handler, 500, body, "text/xml; charset=utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
    # An answer goes out as its head and then its body: with Nagle's rule
    # the body waits for the client's delayed acknowledgement of the head,
    # some 40 ms a request on a kept connection, which no real service adds.
    disable_nagle_algorithm = True
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        if self.path == "/_fake/requests":
            with LOCK:
                return fakeutil.answer(self, 200, json.dumps(STATE["log"]))
        fakeutil.answer(self, 404, "not found", "text/plain")

    def do_POST(self):
        parts = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        data = self.rfile.read(length) if length else b""
        if parts.path == "/_fake/reset":
            with LOCK:
                STATE.clear()
                STATE.update(fresh_state())
            return fakeutil.answer(self, 200, "{}")
        if parts.path == "/_fake/setup":
            with LOCK:
                STATE.update(json.loads(data or b"{}"))
            return fakeutil.answer(self, 200, "{}")
        if parts.query == "AcuOrderWebService":
            return self.order_service(parts, data)
        if parts.query != "AcuWebService":
            return fakeutil.answer(self, 404, "not found", "text/plain")
        entry = {"path": parts.path, "query": parts.query, "contentType": self.headers.get("Content-Type", ""),
                 "action": self.headers.get("SOAPAction", ""), "arguments": []}
        with LOCK:
            STATE["log"].append(entry)
        if not entry["contentType"].startswith("text/xml"):
            return fault(self, "Content-Type must be text/xml.")
        try:
            root = ET.fromstring(data)
            call = root.find("{%s}Body/{%s}GetItemAvailQty" % (SOAP, CONFIG["namespace"]))
        except ET.ParseError:
            call = None
        if call is None:
            return fault(self, "Malformed request.")
        entry["arguments"] = [[child.tag.split("}")[-1], child.text or ""] for child in call]
        if entry["action"] != '"%s/GetItemAvailQty"' % CONFIG["namespace"]:
            return fault(self, "Unknown SOAPAction.")
        values = dict(entry["arguments"])
        if [a[0] for a in entry["arguments"]] != list(ARGS):
            return fault(self, "Arguments out of order.")
        if (values["userName"], values["password"]) != (CONFIG["user"], CONFIG["password"]):
            return fault(self, "Invalid login for user %s with password %s." % (values["userName"], values["password"]))
        with LOCK:
            item = STATE["items"].get(values["upcCode"])
        if item is None:
            return fault(self, "Item not found.")
        fields = "".join("<%s>%s</%s>" % (k, escape(str(v)), k) for k, v in dict(item, upc=values["upcCode"]).items())
        body = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                '<GetItemAvailQtyResponse xmlns="%s"><GetItemAvailQtyResult>%s</GetItemAvailQtyResult>'
                "</GetItemAvailQtyResponse></soap:Body></soap:Envelope>" % (SOAP, CONFIG["namespace"], fields))
        fakeutil.answer(self, 200, body, "text/xml; charset=utf-8")

    def order_service(self, parts, data):
        entry = {"path": parts.path, "query": parts.query, "contentType": self.headers.get("Content-Type", ""),
                 "action": self.headers.get("SOAPAction", ""), "operation": "", "arguments": []}
        with LOCK:
            STATE["log"].append(entry)
        if not entry["contentType"].startswith("text/xml"):
            return fault(self, "Content-Type must be text/xml.")
        try:
            body = ET.fromstring(data).find("{%s}Body" % SOAP)
        except ET.ParseError:
            body = None
        call = None if body is None else next(iter(body), None)
        if call is None or not call.tag.startswith("{%s}" % CONFIG["namespace"]) or local(call.tag) not in ORDER_ARGS:
            return fault(self, "Malformed request.")
        op = entry["operation"] = local(call.tag)
        if entry["action"] != '"%s/%s"' % (CONFIG["namespace"], op):
            return fault(self, "Unknown SOAPAction.")
        children = list(call)
        if [local(c.tag) for c in children] != list(ORDER_ARGS[op]):
            return fault(self, "Arguments out of order.")
        entry["arguments"] = [[local(c.tag), c.text or ""] for c in children if len(c) == 0]
        values = dict(entry["arguments"])
        if (values["customerId"], values["password"]) != (CONFIG["user"], CONFIG["password"]):
            return fault(self, "Invalid login for customer %s with password %s." % (values["customerId"], values["password"]))
        if op == "PlaceOrders":
            orders, why = self.read_orders(children[2])
            entry["orders"] = orders
            if why:
                return fault(self, why)
            with LOCK:
                mode, conf, refusal = STATE["place"], STATE["confId"], STATE["refusal"]
            if mode == "fault" or not orders:
                return fault(self, "The order service is unavailable.")
            po = orders[0]["header"].get("poNumber", "")
            answer = {"message": "Order Received", "confId": conf, "poNumber": po} if mode == "accepted" else \
                {"message": refusal, "confId": "", "poNumber": po}
            items = [element("OrderResponse", answer)]
        else:
            kind, lines_name, array, item = (("acks", "lines", "ackOrderDetail", "AckOrderDetail") if op == "GetOrderAck"
                                             else ("asns", "cartons", "asnCartons", "AsnCarton"))
            with LOCK:
                found = STATE[kind].get(values["poNumber"])
            if found is None:
                return fault(self, "Nothing found for PO %s." % values["poNumber"])
            head = "ackOrderHeader" if op == "GetOrderAck" else "asnHeader"
            inner = element(head, found["header"]) + "<%s>%s</%s>" % (
                array, "".join(element(item, line) for line in found[lines_name]), array)
            items = ["<%s>%s</%s>" % (ANSWER_ARRAYS[op], inner, ANSWER_ARRAYS[op])]
        answer_body = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                       '<%sResponse xmlns="%s"><%sResult>%s</%sResult></%sResponse></soap:Body></soap:Envelope>'
                       % (SOAP, op, CONFIG["namespace"], op, "".join(items), op, op))
        fakeutil.answer(self, 200, answer_body, "text/xml; charset=utf-8")

    @staticmethod
    def read_orders(node):
        """The orders by service names, and why they are refused (a name the
        field-map table does not give)."""
        fields = service_fields()
        orders = []
        for order in node:
            if local(order.tag) != "Order":
                return orders, "Unknown element %s in orders." % local(order.tag)
            got = {"header": {}, "details": []}
            for part in order:
                if local(part.tag) == "OrderHeader":
                    for f in part:
                        if local(f.tag) not in fields.get("OrderHeader", ()):
                            return orders, "Unknown OrderHeader field %s." % local(f.tag)
                        got["header"][local(f.tag)] = f.text or ""
                elif local(part.tag) == "OrderDetails":
                    for line in part:
                        detail = {}
                        for f in line:
                            if local(f.tag) not in fields.get("OrderDetail", ()):
                                return orders, "Unknown OrderDetail field %s." % local(f.tag)
                            detail[local(f.tag)] = f.text or ""
                        got["details"].append(detail)
                else:
                    return orders, "Unknown element %s in Order." % local(part.tag)
            orders.append(got)
        return orders, ""


def main():
    CONFIG.update(fakeutil.login_args("namespace"))
    fakeutil.serve_plain_http(Handler)


if __name__ == "__main__":
    main()
