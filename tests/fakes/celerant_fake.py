#!/usr/bin/python3
"""The Celerant orders endpoint on 127.0.0.1 over HTTPS, for the order writer's
tests, with the throw-away CA of http_fake.py written into --tls-dir.

  POST <any path>   body: one OrderReport XML document. 200 with
                    {"failures": {<OrderID>: <reason>}, "successes":
                    {<OrderID>: "Order received"}}; the orders named in the
                    control route "refuse" fail, every other one succeeds.
                    400 with a text when the body is no OrderReport.

Control routes:
  POST /_fake/reset       no orders, log, refusals or faults
  GET  /_fake/requests    the request log (method, path, headers, body)
  GET  /_fake/records/orders   the OrderData elements taken, as
                          {"OrderID", "children": [names in order], "xml"}
  POST /_fake/refuse      body {<OrderID>: <reason>}: named under failures
  POST /_fake/faults      list of {"method", "path", "status", "kind": json |
                          text | empty | html | drop | slow, "body", "times",
                          "seconds"}: drop closes the connection once the
                          request is read, slow waits "seconds" first
"""
import os
import sys
import threading
import time
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402
import http_fake  # noqa: E402


class Endpoint(fakeutil.Records):
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            fakeutil.Records.__init__(self, ["orders"])
            self.log = []
            self.refusals = {}


STORE = Endpoint()


def own(route, body):
    if route == "refuse":
        STORE.refusals.update(body or {})
        return {"ok": True}
    return None


class Handler(fakeutil.JSONHandler):
    def handle_any(self):
        url, query, raw = self.read_request()
        if url.path.startswith("/_fake/"):
            return self.control_of(STORE, url, raw, own)
        self.log_request_to(STORE, url, query, raw)
        with STORE.lock:
            fault = STORE.fault_for(self.command, url.path)
        if fault and fault.get("kind") == "drop":
            self.close_connection = True
            return
        if fault and fault.get("kind") == "slow":
            time.sleep(float(fault.get("seconds", 30)))
            fault = None
        if fault:
            return fakeutil.answer_fault(self.answer, fault, 400, "<html><body>Bad Request</body></html>")
        if self.command != "POST":
            return self.answer(405, text="POST only", content_type="text/plain")
        try:
            root = ET.fromstring(raw)
        except ET.ParseError:
            return self.answer(400, text="The body is no XML", content_type="text/plain")
        if root.tag != "OrderReport":
            return self.answer(400, text="The root is not OrderReport", content_type="text/plain")
        failures, successes = {}, {}
        with STORE.lock:
            for order in root.findall("OrderData"):
                order_id = order.findtext("OrderID") or ""
                STORE.add("orders", {"OrderID": order_id, "children": [c.tag for c in order],
                                     "xml": ET.tostring(order, encoding="unicode")})
                if order_id in STORE.refusals:
                    failures[order_id] = STORE.refusals[order_id]
                else:
                    successes[order_id] = "Order received"
        return self.answer(200, {"failures": failures, "successes": successes})

    do_GET = do_POST = do_PUT = handle_any


def main():
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-dir", required=True)
    args = parser.parse_args()
    http_fake.serve_https(Handler, args.tls_dir)


if __name__ == "__main__":
    main()
