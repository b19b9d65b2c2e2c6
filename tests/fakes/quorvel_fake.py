#!/usr/bin/python3
"""A Quorvel landing-page and facet service on 127.0.0.1 over HTTPS, for the
services tests, with the throw-away CA of http_fake.py written into
--tls-dir (ca.pem is what the client trusts). The scripts answer under any
folder (tests point the base address at /api/).

Every script wants the query parameters user and pass (--user, --pass);
wrong ones get an errors answer. With --dev-user and --dev-pass, list reads
and saves also want those as HTTP basic authentication (401 without).

  GET    <Res>.php?user&pass&limit=<n>&offset=<first, from 1>
                         a page of records: a plain array, or {"rows": [..],
                         "count": n} when the shape is "rows"
  POST   <Res>.php?user&pass[&id=<id>]
                         body: one record without id; creates (no id) or
                         updates, answering {"rows": [the record]}
  DELETE <Res>.php?user&pass&id=<id>
                         200 {"ok": true}, or 404 "Not Found"
  GET    UserJobs.php?user&pass
                         {"count": n, "rows": [{"job_status": ..}]}
  GET    UserJobs.php?user&pass&method=RUN&filter=_name:"Main Import"
                         starts the job: {"count": 1, "rows": [{"job_status":
                         "Queued"}]}, or the refusal that was set; an unknown
                         job name is refused as well
Resources: Facets, FacetValues, LandingPages.

Control routes (no credentials):
  POST /_fake/reset                 empty service, log, faults, jobs
  POST /_fake/seed/<Res>            body: list of records; answers the ids
  POST /_fake/bulk/<Res>            body {"count": n, "facet_id": f}: n facet values
  GET  /_fake/records/<Res>
  GET  /_fake/requests              method, path, query (decoded), headers, body
  POST /_fake/shape                 body {"shape": "array" | "rows"}
  POST /_fake/jobs                  body {"jobs": ["Done", ..], "refusal": null
                                    or {"type", "code", "message"}}
  POST /_fake/faults                list of {"method", "path" (a part of the
                                    path and query), "status", "kind": json |
                                    text | empty | html, "body", "times"}
"""
import argparse
import base64
import http.server
import json
import os
import sys
import threading
import urllib.parse

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402
import http_fake  # noqa: E402

RESOURCES = ("Facets", "FacetValues", "LandingPages")
JOB_NAME = '_name:"Main Import"'


class Service(fakeutil.Records):
    def __init__(self):
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        with self.lock:
            fakeutil.Records.__init__(self, RESOURCES)
            self.log = []
            self.shape = "array"
            self.jobs = []
            self.refusal = None


SERVICE = Service()
ARGS = None


def errors(kind, code, message):
    return {"errors": [{"type": kind, "code": code, "message": message}]}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def answer(self, status, payload=None, text=None, content_type="application/json"):
        body = json.dumps(payload).encode() if payload is not None else (text or "").encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        if url.path.startswith("/_fake/"):
            return self.control(url, raw)
        query = {k: v[0] for k, v in urllib.parse.parse_qs(url.query, keep_blank_values=True).items()}
        with SERVICE.lock:
            SERVICE.log.append({"method": self.command, "path": self.path, "query": query,
                                "headers": {k: v for k, v in self.headers.items()},
                                "body": raw.decode("utf-8", "replace")})
        script = url.path.rsplit("/", 1)[-1]
        if not script.endswith(".php"):
            return self.answer(404, text="Not Found", content_type="text/plain")
        resource = script[:-4]
        with SERVICE.lock:
            fault = SERVICE.fault_for(self.command, url.path + ("?" + url.query if url.query else ""))
        if fault:
            return self.fault(fault)
        if query.get("user") != ARGS.user or query.get("pass") != ARGS.password:
            return self.answer(200, errors("Authentication", 401, "<b>Invalid</b> user or password"))
        if resource == "UserJobs":
            return self.user_jobs(query)
        if resource not in RESOURCES:
            return self.answer(404, text="Not Found", content_type="text/plain")
        if self.command in ("GET", "POST") and ARGS.dev_user and not self.basic_ok():
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="dev"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        with SERVICE.lock:
            if self.command == "GET":
                return self.list(resource, query)
            if self.command == "POST":
                return self.save(resource, query, raw)
            if self.command == "DELETE":
                return self.delete(resource, query)
        return self.answer(405, text="Method Not Allowed", content_type="text/plain")

    def basic_ok(self):
        auth = self.headers.get("Authorization") or ""
        if not auth.startswith("Basic "):
            return False
        try:
            user, _, password = base64.b64decode(auth[6:]).decode().partition(":")
        except ValueError:
            return False
        return user == ARGS.dev_user and password == ARGS.dev_pass

    def fault(self, fault):
        return fakeutil.answer_fault(self.answer, fault, 200,
                                     "<html><body><h1>500 Internal Server Error</h1></body></html>")

    def list(self, resource, query):
        try:
            limit = int(query.get("limit", "100"))
            offset = int(query.get("offset", "1"))
        except ValueError:
            return self.answer(200, errors("Request", 400, "limit and offset must be numbers"))
        if offset < 1 or limit < 1:
            return self.answer(200, errors("Request", 400, "offset counts from 1"))
        rows = SERVICE.records[resource][offset - 1:offset - 1 + limit]
        if SERVICE.shape == "rows":
            return self.answer(200, {"rows": rows, "count": len(rows)})
        return self.answer(200, rows)

    def save(self, resource, query, raw):
        try:
            body = json.loads(raw) if raw.strip() else None
        except ValueError:
            return self.answer(200, errors("Request", 400, "The body is not JSON"))
        if not isinstance(body, dict):
            return self.answer(200, errors("Request", 400, "The body must be one record"))
        if "id" in body:
            return self.answer(200, errors("Request", 400, "id travels in the address only"))
        if "id" in query:
            record = SERVICE.find(resource, query["id"])
            if record is None:
                return self.answer(200, errors("Request", 404, "No record " + query["id"]))
            record.update(body)
            return self.answer(200, {"rows": [record]})
        return self.answer(200, {"rows": [SERVICE.add(resource, body)]})

    def delete(self, resource, query):
        record = SERVICE.find(resource, query.get("id", ""))
        if record is None:
            return self.answer(404, text="Not Found", content_type="text/plain")
        SERVICE.records[resource].remove(record)
        return self.answer(200, {"ok": True})

    def user_jobs(self, query):
        if self.command != "GET":
            return self.answer(405, text="Method Not Allowed", content_type="text/plain")
        with SERVICE.lock:
            if query.get("method") == "RUN":
                if SERVICE.refusal is not None:
                    return self.answer(200, {"count": 0, "errors": [SERVICE.refusal]})
                if query.get("filter") != JOB_NAME:
                    return self.answer(200, {"count": 0, "errors": [
                        {"type": "Request", "code": 404, "message": "No job " + query.get("filter", "")}]})
                SERVICE.jobs = ["Queued"]
                return self.answer(200, {"count": 1, "rows": [{"job_status": "Queued"}]})
            return self.answer(200, {"count": len(SERVICE.jobs),
                                     "rows": [{"job_status": s} for s in SERVICE.jobs]})

    def control(self, url, raw):
        body = json.loads(raw) if raw.strip() else None
        route = url.path[len("/_fake/"):]
        with SERVICE.lock:
            common = SERVICE.common_control(route, body)
            if common is not None:
                return self.answer(200, common)
            if route.startswith("bulk/"):
                kind = route[5:]
                for i in range(int(body["count"])):
                    SERVICE.add(kind, {"_name": "Value %d" % (i + 1), "facet_id": body.get("facet_id", 1),
                                       "facet_name": "Facet"})
                return self.answer(200, {"ok": True})
            if route == "shape":
                SERVICE.shape = body["shape"]
                return self.answer(200, {"ok": True})
            if route == "jobs":
                SERVICE.jobs = list(body.get("jobs", []))
                SERVICE.refusal = body.get("refusal")
                return self.answer(200, {"ok": True})
        return self.answer(404, text="no such control route", content_type="text/plain")

    do_GET = do_POST = do_DELETE = do_PUT = handle_any


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls-dir", required=True)
    parser.add_argument("--user", default="shop")
    parser.add_argument("--pass", dest="password", default="secret")
    parser.add_argument("--dev-user", default="")
    parser.add_argument("--dev-pass", default="")
    ARGS = parser.parse_args()
    http_fake.serve_https(Handler, ARGS.tls_dir)


if __name__ == "__main__":
    main()
