#!/usr/bin/python3
"""A supplier's plain-GET web services on 127.0.0.1 over HTTP, for the
drop-ship tests.

Every service lives under /smart/<service>.asmx/<operation> and takes the
account as query parameters CustomerNumber, UserName, Password and Source;
a request whose account is not the one given on the command line
(--customer, --user, --password) answers 401 with a plain text body.
Answers are XML: the query services wrap their data document as the
escaped text of an outer <string> root; the order services answer a bare
<int> or <boolean>.

  inventory.asmx/OnhandInquiry   ItemNumber (optional): the on-hand rows set
                                 for that item (0, 1 or more <Table> rows)
  invoices.asmx/GetTrackingByPo  PONumber: the shipments set for it
  orders.asmx/AddHeader          any header fields: <int> with the number
                                 set (0 refuses)
  orders.asmx/AddDetail          ORDERNUMBER and line fields: <boolean>,
                                 false for the n-th line asked to be refused
  orders.asmx/Submit             ORDERNUMBER: <boolean> as set
Anything else answers 404.

Control routes (no account):
  POST /_fake/reset     the settings below back to nothing, the log emptied
  POST /_fake/setup     {"onhand": {"<item>": [{field: text}]},
                         "tracking": {"<po>": [{field: text}]},
                         "headerNumber": n, "refuseLine": n, "submit": bool,
                         "raw": {"<operation>": "<whole answer text>"},
                         "holdHeader": bool}
                        with holdHeader on, each AddHeader is logged at once
                        but answered only after /_fake/release
  POST /_fake/release   answers the held AddHeader requests
  GET  /_fake/await?operation=NAME
                        answers once the log holds that operation (at most
                        30 seconds): {"arrived": bool}
  GET  /_fake/requests  the log: {"operation", "query" (as sent), "params"
                         (decoded, each name once)}
"""
import http.server
import json
import os
import sys
import threading
import urllib.parse
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402

ACCOUNT = {}
LOCK = threading.RLock()
LOGGED = threading.Condition(LOCK)
RELEASED = threading.Event()
STATE = {}


def reset():
    with LOCK:
        STATE.clear()
        STATE.update({"onhand": {}, "tracking": {}, "headerNumber": 0, "refuseLine": 0, "submit": False,
                      "raw": {}, "log": [], "lines": 0, "holdHeader": False})
        RELEASED.clear()


def data_document(rows):
    out = ['<?xml version="1.0" standalone="yes"?>', "<NewDataSet>"]
    for row in rows:
        out.append("<Table>" + "".join("<%s>%s</%s>" % (k, escape(str(v)), k) for k, v in row.items()) + "</Table>")
    out.append("</NewDataSet>")
    return "\r\n".join(out)


def wrapped(inner):
    return ('<?xml version="1.0" encoding="utf-8"?>\r\n<string xmlns="urn:fake:smart">' + escape(inner) +
            "</string>")


def bare(tag, text):
    return '<?xml version="1.0" encoding="utf-8"?>\r\n<%s xmlns="urn:fake:smart">%s</%s>' % (tag, text, tag)


class Handler(http.server.BaseHTTPRequestHandler):
    # An answer goes out as its head and then its body: with Nagle's rule
    # the body waits for the client's delayed acknowledgement of the head,
    # some 40 ms a request on a kept connection, which no real service adds.
    disable_nagle_algorithm = True
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_POST(self):
        parts = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        body = json.loads(self.rfile.read(length) or b"null") if length else None
        if parts.path == "/_fake/reset":
            reset()
            return fakeutil.answer(self, 200, json.dumps({"ok": True}))
        if parts.path == "/_fake/release":
            RELEASED.set()
            return fakeutil.answer(self, 200, json.dumps({"ok": True}))
        if parts.path == "/_fake/setup":
            with LOCK:
                for key, value in (body or {}).items():
                    STATE[key] = value
            return fakeutil.answer(self, 200, json.dumps({"ok": True}))
        fakeutil.answer(self, 404, "not found", "text/plain")

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path == "/_fake/requests":
            with LOCK:
                return fakeutil.answer(self, 200, json.dumps(STATE["log"]))
        if parts.path == "/_fake/await":
            wanted = urllib.parse.parse_qs(parts.query).get("operation", [""])[0]
            with LOGGED:
                arrived = LOGGED.wait_for(lambda: any(r["operation"] == wanted for r in STATE["log"]), timeout=30)
            return fakeutil.answer(self, 200, json.dumps({"arrived": bool(arrived)}))
        if not parts.path.startswith("/smart/"):
            return fakeutil.answer(self, 404, "not found", "text/plain")
        operation = parts.path.rsplit("/", 1)[-1]
        params = {k: v[0] for k, v in urllib.parse.parse_qs(parts.query, keep_blank_values=True).items()}
        with LOGGED:
            STATE["log"].append({"operation": operation, "query": parts.query, "params": params})
            LOGGED.notify_all()
            hold = operation == "AddHeader" and STATE["holdHeader"]
        if hold:
            RELEASED.wait(timeout=30)
        given = (params.get("CustomerNumber"), params.get("UserName"), params.get("Password"))
        if given != (ACCOUNT["customer"], ACCOUNT["user"], ACCOUNT["password"]) or not params.get("Source"):
            return fakeutil.answer(self, 401, "Authentication failed.", "text/plain")
        with LOCK:
            raw = STATE["raw"].get(operation)
            if raw is not None:
                return fakeutil.answer(self, 200, raw, "text/xml; charset=utf-8")
            if operation == "OnhandInquiry":
                rows = STATE["onhand"].get(params.get("ItemNumber", ""), [])
                text = wrapped(data_document(rows))
            elif operation == "GetTrackingByPo":
                text = wrapped(data_document(STATE["tracking"].get(params.get("PONumber", ""), [])))
            elif operation == "AddHeader":
                text = bare("int", str(STATE["headerNumber"]))
            elif operation == "AddDetail":
                STATE["lines"] += 1
                refused = STATE["lines"] == STATE["refuseLine"] or params.get("ORDERNUMBER", "0") in ("", "0")
                text = bare("boolean", "false" if refused else "true")
            elif operation == "Submit":
                text = bare("boolean", "true" if STATE["submit"] else "false")
            else:
                return fakeutil.answer(self, 404, "not found", "text/plain")
        fakeutil.answer(self, 200, text, "text/xml; charset=utf-8")


def main():
    ACCOUNT.update(fakeutil.login_args("customer"))
    reset()
    fakeutil.serve_plain_http(Handler)


if __name__ == "__main__":
    main()
