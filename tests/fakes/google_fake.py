#!/usr/bin/python3
"""Google sign-in test peer for installed applications, on plain HTTP.

  GET  /o/oauth2/v2/auth   authorisation endpoint: 302 to redirect_uri with
       code and state; with error=access_denied (--deny); --silent answers a
       sign-in page and redirects nothing. Checks response_type, client_id,
       a loopback redirect_uri and an S256 code challenge.
  POST /oauth2/v4/token    token endpoint, client_id and client_secret in
       the form: the code (once, its redirect_uri, BASE64URL(SHA256(
       code_verifier)) against its challenge) or a refresh token (those it
       handed out and those of --refresh-token; invalid_grant for one of
       --revoked or any other); errors as RFC 6749 JSON
  GET  /log                JSON: the requests seen, secrets left out

The Sheets API v4, each request with a bearer token the token endpoint
handed out (else 401), query parameters and body members as
tests/fakes/tables/google_sheets.json lists them (else 400), errors as
Google's error object {"error": {"code", "message", "status"}}:
  GET  /v4/spreadsheets/{id}                 the spreadsheet: sheets[].properties
       with title, sheetId, index, gridProperties (rowCount, columnCount,
       frozenRowCount); 404 for an unknown id
  POST /v4/spreadsheets                      create; each sheet has a grid of
       1000 rows by 26 columns
  GET  /v4/spreadsheets/{id}/values/{range}  the values in the range clipped
       to the grid, as formatted texts, trailing empty rows and cells left
       out (no "values" when nothing is left)
  PUT  /v4/spreadsheets/{id}/values/{range}  write; 400 "exceeds grid limits"
       beyond the grid, 400 for more rows or cells than the range
  POST /v4/spreadsheets/{id}:batchUpdate     appendDimension (ROWS, COLUMNS)
       and updateSheetProperties (gridProperties.frozenRowCount); the
       workbook's 10,000,000-cell limit
Ranges are A1 notation behind a sheet name, quoted ('My sheet'!A1:C9, an
apostrophe doubled) or not; the path is percent-decoded first.
Test controls (no token):
  POST /fake/spreadsheets          a spreadsheet as given: {"spreadsheetId",
       "title", "sheets": [{"title", "sheetId", "rowCount", "columnCount",
       "values": [[text, ...], ...]}]}
  GET  /fake/spreadsheets          every spreadsheet held, with its sheets'
       grids, frozen rows and values as stored (typed, trailing empties cut)
  POST /fake/fail                  {"op": "values.update" (or get, create,
       batchUpdate, values.get), "status": 500 | 404 ..., or "drop": true to
       close the connection unanswered, or "body": the answer (with
       "status", default 200), "times": 1}
  The log has one entry of kind "sheets" per API request: op, range,
  status, rows (of a write), requests (of a batchUpdate).

Options: --client-id, --client-secret, --refresh-token (repeatable),
--revoked (repeatable), --deny, --silent.
"""
import argparse
import base64
import hashlib
import http.server
import json
import os
import re
import secrets
import sys
import threading
import urllib.parse

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeutil  # noqa: E402

ARGS = None
LOCK = threading.Lock()
CODES = {}        # code -> (redirect_uri, challenge)
REFRESH = set()   # refresh tokens that are good
LOG = []          # one entry per request
SCOPE = "https://www.googleapis.com/auth/spreadsheets"
HIDDEN = ("code", "code_verifier", "refresh_token", "client_secret")
ACCESS = set()    # access tokens handed out
BOOKS = {}        # spreadsheet id -> {"title", "sheets": [sheet]}
FAILS = []        # failures asked for: {"op", "status" | "drop", "times"}
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "tables", "google_sheets.json"),
          encoding="utf-8") as _f:
    SHEETS_TABLE = json.load(_f)
NEW_ROWS, NEW_COLUMNS = 1000, 26
CELL_LIMIT = 10000000
STATUS_NAMES = {400: "INVALID_ARGUMENT", 401: "UNAUTHENTICATED", 403: "PERMISSION_DENIED", 404: "NOT_FOUND",
                429: "RESOURCE_EXHAUSTED", 500: "INTERNAL", 503: "UNAVAILABLE"}


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


class ApiError(Exception):
    def __init__(self, status, message):
        Exception.__init__(self, message)
        self.status = status
        self.message = message


def column_number(letters):
    n = 0
    for c in letters.upper():
        n = n * 26 + ord(c) - ord("A") + 1
    return n


def column_name(n):
    name = ""
    while n > 0:
        n, r = divmod(n - 1, 26)
        name = chr(ord("A") + r) + name
    return name


def parse_range(text):
    """(sheet title or None, first row, first column, last row, last column)."""
    title, rest = None, text
    if text.startswith("'"):
        i, name = 1, ""
        while i < len(text):
            if text[i] == "'":
                if text[i + 1:i + 2] == "'":
                    name, i = name + "'", i + 2
                    continue
                break
            name, i = name + text[i], i + 1
        if i >= len(text):
            raise ApiError(400, "Unable to parse range: " + text)
        title, rest = name, text[i + 1:]
        if rest and not rest.startswith("!"):
            raise ApiError(400, "Unable to parse range: " + text)
        rest = rest[1:]
    elif "!" in text:
        title, rest = text.split("!", 1)
    m = re.fullmatch(r"([A-Za-z]+)(\d+):([A-Za-z]+)(\d+)", rest)
    if not m:
        raise ApiError(400, "Unable to parse range: " + text)
    return (title, int(m.group(2)), column_number(m.group(1)), int(m.group(4)), column_number(m.group(3)))


def formatted(value):
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, float) and value.is_integer() and abs(value) < 1e15:
        return str(int(value))
    return str(value)


def trimmed(rows):
    """Rows without their trailing empty cells, and no trailing empty rows."""
    out = []
    for row in rows:
        row = list(row)
        while row and row[-1] in ("", None):
            row.pop()
        out.append(row)
    while out and not out[-1]:
        out.pop()
    return out


def sheet_properties(index, sheet):
    grid = {"rowCount": sheet["rows"], "columnCount": sheet["cols"]}
    if sheet["frozen"]:
        grid["frozenRowCount"] = sheet["frozen"]
    return {"properties": {"sheetId": sheet["sheetId"], "title": sheet["title"], "index": index,
                           "sheetType": "GRID", "gridProperties": grid}}


def book_answer(book_id, book):
    return {"spreadsheetId": book_id, "properties": {"title": book["title"], "locale": "en_US"},
            "sheets": [sheet_properties(i, s) for i, s in enumerate(book["sheets"])],
            "spreadsheetUrl": "https://docs.google.com/spreadsheets/d/%s/edit" % book_id}


def check_members(obj, schema, where):
    if not isinstance(obj, dict):
        raise ApiError(400, "Invalid JSON payload received. Expected an object at '%s'." % where)
    known = SHEETS_TABLE["schemas"][schema]
    for name in obj:
        if name not in known:
            raise ApiError(400, 'Invalid JSON payload received. Unknown name "%s" at \'%s\': Cannot find field.'
                           % (name, where))


def new_sheet(title, sheet_id, rows=NEW_ROWS, cols=NEW_COLUMNS, values=None):
    cells = [list(r) for r in (values or [])]
    return {"title": title, "sheetId": sheet_id, "rows": rows, "cols": cols, "frozen": 0, "cells": cells}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="application/json", headers=None):
        fakeutil.answer(self, status, body, content_type, headers)

    def oauth_error(self, status, error, description):
        self.answer(status, json.dumps({"error": error, "error_description": description}))

    def note(self, kind, fields, outcome):
        with LOCK:
            LOG.append({"kind": kind, "outcome": outcome,
                        "fields": {k: ("<set>" if k in HIDDEN else v) for k, v in fields.items()}})

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path == "/o/oauth2/v2/auth":
            return self.authorize(query)
        if url.path == "/log":
            with LOCK:
                return self.answer(200, json.dumps(LOG))
        if url.path == "/fake/spreadsheets":
            with LOCK:
                held = {i: {"title": b["title"],
                            "sheets": [{"title": s["title"], "sheetId": s["sheetId"], "rowCount": s["rows"],
                                        "columnCount": s["cols"], "frozenRowCount": s["frozen"],
                                        "values": trimmed(s["cells"])} for s in b["sheets"]]}
                        for i, b in BOOKS.items()}
            return self.answer(200, json.dumps(held))
        if url.path.startswith("/v4/spreadsheets"):
            return self.sheets_api("GET", url, b"")
        self.answer(404, json.dumps({"error": "not_found"}))

    def do_PUT(self):
        url = urllib.parse.urlsplit(self.path)
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if url.path.startswith("/v4/spreadsheets"):
            return self.sheets_api("PUT", url, body)
        self.answer(404, json.dumps({"error": "not_found"}))

    # ---- the Sheets API

    def api_error(self, status, message):
        self.answer(status, json.dumps({"error": {"code": status, "message": message,
                                                  "status": STATUS_NAMES.get(status, "UNKNOWN")}}, indent=2))

    def sheets_api(self, verb, url, raw):
        path = urllib.parse.unquote(url.path)[len("/v4/spreadsheets"):]
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        entry = {"kind": "sheets", "verb": verb}
        try:
            if path == "" and verb == "POST":
                op, args = "create", ()
            elif path.endswith(":batchUpdate") and verb == "POST":
                op, args = "batchUpdate", (path[1:-len(":batchUpdate")],)
            elif "/values/" in path and verb in ("GET", "PUT"):
                book_id, rng = path[1:].split("/values/", 1)
                op, args = ("values.get" if verb == "GET" else "values.update"), (book_id, rng)
                entry["range"] = rng
            elif path.startswith("/") and "/" not in path[1:] and verb == "GET":
                op, args = "get", (path[1:],)
            else:
                raise ApiError(404, "Method not found.")
            entry["op"] = op
            with LOCK:
                fail = next((f for f in FAILS if f.get("op") == op and f.get("times", 1) > 0), None)
                if fail:
                    fail["times"] = fail.get("times", 1) - 1
            if fail and fail.get("drop"):
                entry["status"] = "dropped"
                self.note_sheets(entry)
                self.close_connection = True
                return
            if fail and "body" in fail:
                entry["status"] = int(fail.get("status", 200))
                self.note_sheets(entry)
                return self.answer(entry["status"], fail["body"])
            if fail:
                raise ApiError(int(fail.get("status", 500)), fail.get("message", "Internal error encountered."))
            bearer = self.headers.get("Authorization", "")
            with LOCK:
                good = bearer.startswith("Bearer ") and bearer[len("Bearer "):] in ACCESS
            if not good:
                raise ApiError(401, "Request had invalid authentication credentials. Expected OAuth 2 access token,"
                                    " login cookie or other valid authentication credential.")
            method = SHEETS_TABLE["methods"]["spreadsheets." + op]
            for name, values in query.items():
                if name not in method["query"]:
                    raise ApiError(400, 'Invalid JSON payload received. Unknown name "%s": Cannot bind query '
                                        'parameter.' % name)
                allowed = method["query"][name]
                if allowed and values[-1] not in allowed:
                    raise ApiError(400, 'Invalid value at \'%s\' (%s)' % (name, values[-1]))
            body = None
            if verb in ("POST", "PUT"):
                try:
                    body = json.loads(raw.decode("utf-8") or "{}")
                except (ValueError, UnicodeDecodeError):
                    raise ApiError(400, "Invalid JSON payload received.")
            with LOCK:
                status, answer = getattr(self, "op_" + op.replace(".", "_"))(entry, query, body, *args)
        except ApiError as e:
            entry["status"] = e.status
            self.note_sheets(entry)
            return self.api_error(e.status, e.message)
        entry["status"] = status
        self.note_sheets(entry)
        self.answer(status, json.dumps(answer, indent=2))

    def note_sheets(self, entry):
        with LOCK:
            LOG.append(entry)

    @staticmethod
    def book(book_id):
        if book_id not in BOOKS:
            raise ApiError(404, "Requested entity was not found.")
        return BOOKS[book_id]

    @staticmethod
    def sheet_of(book, title, text):
        for s in book["sheets"]:
            if title is None or s["title"] == title:
                return s
        raise ApiError(400, "Unable to parse range: " + text)

    def op_get(self, entry, query, body, book_id):
        return 200, book_answer(book_id, self.book(book_id))

    def op_create(self, entry, query, body):
        check_members(body, "Spreadsheet", "")
        props = body.get("properties", {})
        check_members(props, "SpreadsheetProperties", "properties")
        sheets = []
        for i, s in enumerate(body.get("sheets") or [{"properties": {"title": "Sheet1"}}]):
            check_members(s, "Sheet", "sheets[%d]" % i)
            p = s.get("properties", {})
            check_members(p, "SheetProperties", "sheets[%d].properties" % i)
            sheets.append(new_sheet(p.get("title") or "Sheet%d" % (i + 1), p.get("sheetId", 100000000 + i * 7919)))
        book_id = "1" + secrets.token_hex(16)
        BOOKS[book_id] = {"title": props.get("title", "Untitled spreadsheet"), "sheets": sheets}
        return 200, book_answer(book_id, BOOKS[book_id])

    def op_values_get(self, entry, query, body, book_id, text):
        book = self.book(book_id)
        title, r1, c1, r2, c2 = parse_range(text)
        sheet = self.sheet_of(book, title, text)
        r2, c2 = min(r2, sheet["rows"]), min(c2, sheet["cols"])
        render = query.get("valueRenderOption", ["FORMATTED_VALUE"])[-1]
        rows = []
        for r in range(r1, r2 + 1):
            row = sheet["cells"][r - 1] if r - 1 < len(sheet["cells"]) else []
            cells = row[c1 - 1:c2]
            rows.append([c if render == "UNFORMATTED_VALUE" else formatted(c) for c in cells])
        answer = {"range": "%s!%s%d:%s%d" % (sheet["title"], column_name(c1), r1, column_name(c2), max(r1, r2)),
                  "majorDimension": "ROWS"}
        values = trimmed([["" if c is None else c for c in row] for row in rows])
        if values:
            answer["values"] = values
        return 200, answer

    def op_values_update(self, entry, query, body, book_id, text):
        book = self.book(book_id)
        if "valueInputOption" not in query:
            raise ApiError(400, "'valueInputOption' is required but not specified")
        check_members(body, "ValueRange", "")
        title, r1, c1, r2, c2 = parse_range(text)
        sheet = self.sheet_of(book, title, text)
        if r2 > sheet["rows"] or c2 > sheet["cols"]:
            raise ApiError(400, "Range ('%s'!%s) exceeds grid limits. Max rows: %d, max columns: %d"
                           % (sheet["title"], text.rsplit("!", 1)[-1], sheet["rows"], sheet["cols"]))
        if body.get("majorDimension", "ROWS") != "ROWS":
            raise ApiError(400, "Only ROWS is served here")
        values = body.get("values", [])
        if not isinstance(values, list) or not all(isinstance(r, list) for r in values):
            raise ApiError(400, "Invalid JSON payload received. 'values' is not a list of lists.")
        if len(values) > r2 - r1 + 1:
            raise ApiError(400, "Requested writing within range [%s], but tried writing to row [%d]"
                           % (text, r1 + len(values) - 1))
        for row in values:
            if len(row) > c2 - c1 + 1:
                raise ApiError(400, "Requested writing within range [%s], but tried writing to column [%s]"
                               % (text, column_name(c1 + len(row) - 1)))
        entry["rows"] = len(values)
        entry["columns"] = max((len(r) for r in values), default=0)
        for i, row in enumerate(values):
            r = r1 + i
            while len(sheet["cells"]) < r:
                sheet["cells"].append([])
            cells = sheet["cells"][r - 1]
            for j, v in enumerate(row):
                c = c1 + j
                while len(cells) < c:
                    cells.append("")
                cells[c - 1] = "" if v is None else v
        return 200, {"spreadsheetId": book_id, "updatedRange": "%s!%s" % (sheet["title"], text.rsplit("!", 1)[-1]),
                     "updatedRows": len(values), "updatedColumns": entry["columns"],
                     "updatedCells": sum(len(r) for r in values)}

    def op_batchUpdate(self, entry, query, body, book_id):
        book = self.book(book_id)
        check_members(body, "BatchUpdateSpreadsheetRequest", "")
        requests = body.get("requests", [])
        entry["requests"] = requests
        replies = []
        for i, request in enumerate(requests):
            check_members(request, "Request", "requests[%d]" % i)
            if len(request) != 1:
                raise ApiError(400, "Invalid requests[%d]: exactly one kind of request is allowed" % i)
            kind, args = next(iter(request.items()))
            if kind == "appendDimension":
                check_members(args, "AppendDimensionRequest", "requests[%d].appendDimension" % i)
                sheet = next((s for s in book["sheets"] if s["sheetId"] == args.get("sheetId", 0)), None)
                if sheet is None:
                    raise ApiError(400, "Invalid requests[%d].appendDimension: No grid with id: %s"
                                   % (i, args.get("sheetId", 0)))
                length = args.get("length")
                if not isinstance(length, int) or length < 1:
                    raise ApiError(400, "Invalid requests[%d].appendDimension: length must be positive" % i)
                rows, cols = sheet["rows"], sheet["cols"]
                if args.get("dimension") == "ROWS":
                    rows += length
                elif args.get("dimension") == "COLUMNS":
                    cols += length
                else:
                    raise ApiError(400, "Invalid requests[%d].appendDimension: dimension must be ROWS or COLUMNS" % i)
                others = sum(s["rows"] * s["cols"] for s in book["sheets"] if s is not sheet)
                if others + rows * cols > CELL_LIMIT:
                    raise ApiError(400, "This action would increase the number of cells in the workbook above the "
                                        "limit of %d cells." % CELL_LIMIT)
                sheet["rows"], sheet["cols"] = rows, cols
            elif kind == "updateSheetProperties":
                check_members(args, "UpdateSheetPropertiesRequest", "requests[%d].updateSheetProperties" % i)
                props = args.get("properties", {})
                check_members(props, "SheetProperties", "requests[%d].updateSheetProperties.properties" % i)
                grid = props.get("gridProperties", {})
                check_members(grid, "GridProperties", "requests[%d].updateSheetProperties.properties."
                                                      "gridProperties" % i)
                if not args.get("fields"):
                    raise ApiError(400, "Invalid requests[%d].updateSheetProperties: You must specify at least one"
                                        " field to update." % i)
                sheet = next((s for s in book["sheets"] if s["sheetId"] == props.get("sheetId", 0)), None)
                if sheet is None:
                    raise ApiError(400, "Invalid requests[%d].updateSheetProperties: No grid with id: %s"
                                   % (i, props.get("sheetId", 0)))
                if "gridProperties.frozenRowCount" in args["fields"].split(","):
                    frozen = grid.get("frozenRowCount", 0)
                    if frozen >= sheet["rows"]:
                        raise ApiError(400, "Invalid requests[%d].updateSheetProperties: You can't freeze all "
                                            "visible rows on the sheet." % i)
                    sheet["frozen"] = frozen
            else:
                raise ApiError(400, "Invalid requests[%d]: %s is not served here" % (i, kind))
            replies.append({})
        return 200, {"spreadsheetId": book_id, "replies": replies}

    def authorize(self, query):
        redirect_uri = query.get("redirect_uri", "")
        host = urllib.parse.urlsplit(redirect_uri).hostname
        if query.get("response_type") != "code" or query.get("client_id") != ARGS.client_id or \
                host not in ("127.0.0.1", "localhost") or query.get("code_challenge_method") != "S256" or \
                not query.get("code_challenge") or query.get("scope") != SCOPE:
            self.note("authorize", query, "invalid_request")
            return self.answer(400, "<html><body>Invalid request</body></html>", "text/html")
        if ARGS.silent:
            self.note("authorize", query, "silent")
            return self.answer(200, "<html><body>Sign in to continue</body></html>", "text/html")
        if ARGS.deny:
            params = {"error": "access_denied", "state": query.get("state", "")}
            self.note("authorize", query, "denied")
        else:
            code = "C-" + secrets.token_hex(8)
            with LOCK:
                CODES[code] = (redirect_uri, query["code_challenge"])
            params = {"code": code, "state": query.get("state", ""), "scope": SCOPE}
            self.note("authorize", query, "code")
        self.answer(302, "", "text/plain", {"Location": redirect_uri + "?" + urllib.parse.urlencode(params)})

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length", "0"))
        raw = self.rfile.read(length)
        if url.path.startswith("/v4/spreadsheets"):
            return self.sheets_api("POST", url, raw)
        if url.path == "/fake/spreadsheets":
            given = json.loads(raw.decode())
            with LOCK:
                BOOKS[given["spreadsheetId"]] = {
                    "title": given.get("title", "Untitled spreadsheet"),
                    "sheets": [new_sheet(s["title"], s.get("sheetId", 0), s.get("rowCount", NEW_ROWS),
                                         s.get("columnCount", NEW_COLUMNS), s.get("values"))
                               for s in given.get("sheets", [])]}
            return self.answer(200, "{}")
        if url.path == "/fake/fail":
            with LOCK:
                FAILS.append(json.loads(raw.decode()))
            return self.answer(200, "{}")
        form = dict(urllib.parse.parse_qsl(raw.decode(), keep_blank_values=True))
        if url.path != "/oauth2/v4/token":
            return self.answer(404, json.dumps({"error": "not_found"}))
        if form.get("client_id") != ARGS.client_id or form.get("client_secret") != ARGS.client_secret:
            self.note("token", form, "invalid_client")
            return self.oauth_error(401, "invalid_client", "The OAuth client was not found.")
        grant = form.get("grant_type")
        if grant == "authorization_code":
            return self.exchange(form)
        if grant == "refresh_token":
            return self.refresh(form)
        self.note("token", form, "unsupported_grant_type")
        self.oauth_error(400, "unsupported_grant_type", "Invalid grant_type: " + str(grant))

    def exchange(self, form):
        with LOCK:
            entry = CODES.pop(form.get("code", ""), None)
        if entry is None:
            self.note("token", form, "invalid_grant")
            return self.oauth_error(400, "invalid_grant", "Malformed auth code.")
        redirect_uri, challenge = entry
        verifier = form.get("code_verifier", "")
        if form.get("redirect_uri") != redirect_uri:
            self.note("token", form, "redirect_uri_mismatch")
            return self.oauth_error(400, "redirect_uri_mismatch", "Bad Request")
        if not 43 <= len(verifier) <= 128 or b64url(hashlib.sha256(verifier.encode()).digest()) != challenge:
            self.note("token", form, "invalid_grant")
            return self.oauth_error(400, "invalid_grant", "Invalid code verifier.")
        access, refresh = "ya29.AT-" + secrets.token_hex(12), "1//RT-" + secrets.token_hex(12)
        with LOCK:
            REFRESH.add(refresh)
            ACCESS.add(access)
        self.note("token", form, "code_exchanged")
        # As the provider lays its answer out, members in this order.
        body = ('{\n  "access_token": "%s",\n  "expires_in": 3599,\n  "refresh_token": "%s",\n'
                '  "scope": "%s",\n  "token_type": "Bearer"\n}' % (access, refresh, SCOPE))
        self.answer(200, body)

    def refresh(self, form):
        token = form.get("refresh_token", "")
        with LOCK:
            good = token in REFRESH and token not in ARGS.revoked
        if not good:
            self.note("token", form, "invalid_grant")
            return self.oauth_error(400, "invalid_grant", "Token has been expired or revoked.")
        self.note("token", form, "refreshed")
        access = "ya29.AT-" + secrets.token_hex(12)
        with LOCK:
            ACCESS.add(access)
        self.answer(200, json.dumps({"access_token": access, "expires_in": 3599,
                                     "scope": SCOPE, "token_type": "Bearer"}))


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--client-id", default="test-client")
    p.add_argument("--client-secret", default="")
    p.add_argument("--refresh-token", action="append", default=[])
    p.add_argument("--revoked", action="append", default=[])
    p.add_argument("--deny", action="store_true")
    p.add_argument("--silent", action="store_true")
    ARGS = p.parse_args()
    REFRESH.update(ARGS.refresh_token)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    fakeutil.exit_with_parent()
    fakeutil.report(server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
