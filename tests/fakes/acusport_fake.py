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

Control routes:
  POST /_fake/setup     {"items": {"<upc>": {"price": "12.3456", "qty": "4"}}}
  POST /_fake/reset     no items, empty log
  GET  /_fake/requests  the log: {"path", "query", "contentType", "action",
                         "arguments": [[name, text], ...]}
"""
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
LOCK = threading.RLock()
STATE = {"items": {}, "log": []}
CONFIG = {}


def fault(handler, text):
    body = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body><soap:Fault>'
            "<faultcode>soap:Server</faultcode><faultstring>%s</faultstring></soap:Fault></soap:Body>"
            "</soap:Envelope>" % (SOAP, escape(text)))
    fakeutil.answer(handler, 500, body, "text/xml; charset=utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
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
                STATE.update({"items": {}, "log": []})
            return fakeutil.answer(self, 200, "{}")
        if parts.path == "/_fake/setup":
            with LOCK:
                STATE.update(json.loads(data or b"{}"))
            return fakeutil.answer(self, 200, "{}")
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


def main():
    CONFIG.update(fakeutil.login_args("namespace"))
    fakeutil.serve_plain_http(Handler)


if __name__ == "__main__":
    main()
