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

Options: --client-id, --client-secret, --refresh-token (repeatable),
--revoked (repeatable), --deny, --silent.
"""
import argparse
import base64
import hashlib
import http.server
import json
import os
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


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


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
        self.answer(404, json.dumps({"error": "not_found"}))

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
        form = dict(urllib.parse.parse_qsl(self.rfile.read(length).decode(), keep_blank_values=True))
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
        self.answer(200, json.dumps({"access_token": "ya29.AT-" + secrets.token_hex(12), "expires_in": 3599,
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
