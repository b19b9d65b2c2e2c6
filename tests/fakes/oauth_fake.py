#!/usr/bin/python3
"""OAuth2 test peer: an authorisation endpoint, the callback page that hands
the browser on to the local listener, and a token endpoint, on plain HTTP.

  GET  .../connect/oauth2, .../admin/oauth/authorize   authorisation endpoint
       302 to redirect_uri with code and state (and realmId with --realm),
       with error=access_denied (--deny) or with another state
       (--wrong-state); --silent answers a sign-in page and redirects nothing
  GET  /oauth/qbocallback.php   302 to http://127.0.0.1:<--listener-port>/
       with the same query
  POST .../oauth2/v1/tokens/bearer, .../admin/oauth/access_token
       token endpoint: the code (once) or a refresh token; checks the client
       by Basic authentication (--client-secret) or client_id in the form,
       the redirect_uri of the code, and BASE64URL(SHA256(code_verifier))
       against the code's challenge; RFC 6749 errors as JSON
  GET  /stats   JSON: what the endpoints saw

Options: --client-id, --client-secret, --realm, --listener-port,
--expires-in, --refresh-expires-in, --deny, --silent, --wrong-state,
--refuse-refresh.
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
CODES = {}          # code -> (redirect_uri, challenge, method)
REFRESH = set()     # refresh tokens handed out
STATS = {"authorize": 0, "token_requests": 0, "refresh_requests": 0, "last_authorize": {},
         "last_token_form": {}, "pkce_checked": False}


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def new_tokens():
    access = "AT-" + secrets.token_hex(12)
    refresh = "RT-" + secrets.token_hex(12)
    REFRESH.add(refresh)
    return access, refresh


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="application/json", headers=None):
        fakeutil.answer(self, status, body, content_type, headers)

    def redirect(self, location):
        self.answer(302, "", "text/plain", {"Location": location})

    def oauth_error(self, status, error, description=""):
        self.answer(status, json.dumps({"error": error, "error_description": description}))

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path.endswith("/connect/oauth2") or url.path.endswith("/admin/oauth/authorize"):
            return self.authorize(query)
        if url.path == "/oauth/qbocallback.php":
            return self.redirect("http://127.0.0.1:%d/?%s" % (ARGS.listener_port, url.query))
        if url.path == "/stats":
            with LOCK:
                return self.answer(200, json.dumps(STATS))
        self.answer(404, json.dumps({"error": "not_found"}))

    def authorize(self, query):
        with LOCK:
            STATS["authorize"] += 1
            STATS["last_authorize"] = query
        redirect_uri = query.get("redirect_uri", "")
        if query.get("response_type") != "code" or query.get("client_id") != ARGS.client_id or not redirect_uri:
            return self.answer(400, "<html><body>Invalid request</body></html>", "text/html")
        if ARGS.silent:
            return self.answer(200, "<html><body>Sign in to continue</body></html>", "text/html")
        state = "forged-" + secrets.token_hex(4) if ARGS.wrong_state else query.get("state", "")
        params = {}
        if ARGS.deny:
            params = {"error": "access_denied", "error_description": "The user refused access", "state": state}
        else:
            code = "C-" + secrets.token_hex(8)
            with LOCK:
                CODES[code] = (redirect_uri, query.get("code_challenge"), query.get("code_challenge_method"))
            params = {"code": code, "state": state}
            if ARGS.realm:
                params["realmId"] = ARGS.realm
        sep = "&" if "?" in redirect_uri else "?"
        self.redirect(redirect_uri + sep + urllib.parse.urlencode(params))

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length", "0"))
        form = dict(urllib.parse.parse_qsl(self.rfile.read(length).decode(), keep_blank_values=True))
        if not (url.path.endswith("/oauth2/v1/tokens/bearer") or url.path.endswith("/admin/oauth/access_token")):
            return self.answer(404, json.dumps({"error": "not_found"}))
        with LOCK:
            STATS["token_requests"] += 1
            STATS["last_token_form"] = {k: ("<set>" if k in ("code", "code_verifier", "refresh_token",
                                                               "client_secret") else v) for k, v in form.items()}
        if not self.client_ok(form):
            return self.oauth_error(401, "invalid_client", "Client authentication failed")
        grant = form.get("grant_type")
        if grant == "authorization_code":
            return self.exchange(form)
        if grant == "refresh_token":
            return self.refresh(form)
        self.oauth_error(400, "unsupported_grant_type")

    def client_ok(self, form):
        if ARGS.client_secret:
            expected = "Basic " + base64.b64encode(
                ("%s:%s" % (ARGS.client_id, ARGS.client_secret)).encode()).decode()
            return self.headers.get("Authorization", "") == expected
        return form.get("client_id") == ARGS.client_id

    def exchange(self, form):
        with LOCK:
            entry = CODES.pop(form.get("code", ""), None)
        if entry is None:
            return self.oauth_error(400, "invalid_grant", "Unknown or used code")
        redirect_uri, challenge, method = entry
        if form.get("redirect_uri") != redirect_uri:
            return self.oauth_error(400, "invalid_grant", "redirect_uri does not match")
        if challenge is not None:
            verifier = form.get("code_verifier", "")
            if method != "S256" or not 43 <= len(verifier) <= 128 or \
                    b64url(hashlib.sha256(verifier.encode()).digest()) != challenge:
                return self.oauth_error(400, "invalid_grant", "PKCE verification failed")
            with LOCK:
                STATS["pkce_checked"] = True
        access, refresh = new_tokens()
        if ARGS.realm:
            body = {"token_type": "bearer", "access_token": access, "refresh_token": refresh,
                    "expires_in": ARGS.expires_in, "x_refresh_token_expires_in": ARGS.refresh_expires_in}
        else:
            body = {"access_token": access, "scope": STATS["last_authorize"].get("scope", "")}
        self.answer(200, json.dumps(body))

    def refresh(self, form):
        with LOCK:
            STATS["refresh_requests"] += 1
            known = form.get("refresh_token") in REFRESH or form.get("refresh_token", "").startswith("RT-seed")
        if ARGS.refuse_refresh or not known:
            return self.oauth_error(400, "invalid_grant", "Refresh token is invalid")
        access, refresh = new_tokens()
        self.answer(200, json.dumps({"token_type": "bearer", "access_token": access, "refresh_token": refresh,
                                     "expires_in": 1, "x_refresh_token_expires_in": 2}))


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--client-id", default="test-client")
    p.add_argument("--client-secret", default="")
    p.add_argument("--realm", default="")
    p.add_argument("--listener-port", type=int, default=3017)
    p.add_argument("--expires-in", type=int, default=3600)
    p.add_argument("--refresh-expires-in", type=int, default=8726400)
    p.add_argument("--deny", action="store_true")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--wrong-state", action="store_true")
    p.add_argument("--refuse-refresh", action="store_true")
    ARGS = p.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    fakeutil.exit_with_parent()
    fakeutil.report(server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
