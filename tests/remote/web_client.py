#!/usr/bin/env python3
"""A plain HTTPS client for the web view's security table; talks to 127.0.0.1 only.

    web_client.py PORT CERT CASE
Prints one JSON object: {"ok": bool, "detail": str, "secrets": [...]} and exits 0 when the case held.
"secrets" are the session ids and form tokens seen, so the caller can make sure no file holds them.
"""
import http.client
import json
import re
import socket
import ssl
import sys
import time
import urllib.parse

HOST = "127.0.0.1"
PORT = int(sys.argv[1])
CERT = sys.argv[2]
CASE = sys.argv[3]
ARG = sys.argv[4] if len(sys.argv) > 4 else ""
ADMIN = ("yonetici", "Dogru-Parola-9")
VIEWER = ("izleyici", "Izleyici-Parola-7")
secrets = []


def context(minimum=None, maximum=None):
    ctx = ssl.create_default_context(cafile=CERT)
    if minimum:
        ctx.minimum_version = minimum
    if maximum:
        ctx.maximum_version = maximum
    return ctx


class Client:
    """One browser: its cookies, one connection kept alive."""

    def __init__(self, source=None):
        self.cookies = {}
        self.conn = http.client.HTTPSConnection(HOST, PORT, context=context(), timeout=10,
                                                source_address=(source, 0) if source else None)

    def request(self, method, path, form=None, raw_body=None, headers=None):
        h = dict(headers or {})
        if self.cookies:
            h["Cookie"] = "; ".join(f"{k}={v}" for k, v in self.cookies.items())
        body = raw_body
        if form is not None:
            body = urllib.parse.urlencode(form).encode()
            h["Content-Type"] = "application/x-www-form-urlencoded"
        self.conn.request(method, path, body=body, headers=h)
        r = self.conn.getresponse()
        data = r.read().decode("utf-8", "replace")
        for name, value in r.getheaders():
            if name.lower() == "set-cookie":
                k, v = value.split(";")[0].split("=", 1)
                if "Max-Age=0" in value:
                    self.cookies.pop(k, None)
                else:
                    self.cookies[k] = v
                    secrets.append(v)
        return r.status, dict((k.lower(), v) for k, v in r.getheaders()), data, r.getheaders()

    def token(self, page):
        m = re.search(r'name="belirtec" value="([0-9a-f]+)"', page)
        if m:
            secrets.append(m.group(1))
        return m.group(1) if m else None

    def login(self, account, password):
        _, _, page, _ = self.request("GET", "/giris")
        return self.request("POST", "/giris", form={"belirtec": self.token(page), "kullanici": account,
                                                    "parola": password})


def done(ok, detail):
    print(json.dumps({"ok": bool(ok), "detail": detail, "secrets": secrets}, ensure_ascii=False))
    sys.exit(0 if ok else 1)


def case_lockout():
    # From an address of its own (127.0.0.2), so the lock holds only there.
    c = Client("127.0.0.2")
    codes = [c.login("yonetici", f"yanlis-{i}")[0] for i in range(5)]
    status, _, page, _ = c.login(*ADMIN)
    locked = "5 dakika kilitlendi" in page
    elsewhere = Client().login(*ADMIN)[0]
    done(codes[:4] == [401] * 4 and codes[4] == 429 and status == 429 and locked and "vd_oturum" not in c.cookies
         and elsewhere == 303, f"wrong x5 -> {codes}, right -> {status}, locked message {locked}, "
         f"another address -> {elsewhere}")


def admin_token(c):
    status, _, _, _ = c.login(*ADMIN)
    s, _, page, _ = c.request("GET", "/durum")
    return status, s, c.token(page)


def case_admin_action():
    c = Client()
    s1, s2, token = admin_token(c)
    s3, h, _, _ = c.request("POST", "/islem", form={"belirtec": token, "islem": "durdur"})
    done(s1 == 303 and s2 == 200 and s3 == 303 and h.get("location") == "/durum",
         f"login {s1}, durum {s2}, durdur {s3}")


def case_csrf_missing():
    c = Client()
    admin_token(c)
    s, _, _, _ = c.request("POST", "/islem", form={"islem": "durdur"})
    done(s == 403, f"without token -> {s}")


def case_csrf_wrong():
    c = Client()
    _, _, token = admin_token(c)
    wrong = ("0" if token[0] != "0" else "1") + token[1:]
    s, _, _, _ = c.request("POST", "/islem", form={"belirtec": wrong, "islem": "durdur"})
    done(s == 403, f"wrong token -> {s}")


def case_get_changes_nothing():
    c = Client()
    _, _, token = admin_token(c)
    s, _, _, _ = c.request("GET", "/islem?" + urllib.parse.urlencode({"belirtec": token, "islem": "durdur"}))
    s2, _, page, _ = c.request("GET", "/onay?islem=durdur")
    done(s == 405 and s2 == 200 and "Emin misiniz?" in page, f"GET /islem -> {s}, GET /onay -> {s2}")


def case_viewer_action():
    c = Client()
    s1, _, _, _ = c.login(*VIEWER)
    s2, _, page, _ = c.request("GET", "/durum")
    token = c.token(page)
    s3, _, _, _ = c.request("GET", "/onay?islem=durdur")
    s4, _, _, _ = c.request("POST", "/islem", form={"belirtec": token, "islem": "durdur"})
    done(s1 == 303 and s2 == 200 and "Zilleri Durdur" not in page and s3 == 403 and s4 == 403,
         f"login {s1}, durum {s2}, onay {s3}, islem {s4}")


def case_plain_http():
    s = socket.create_connection((HOST, PORT), timeout=5)
    s.sendall(b"GET /giris HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
    got = b""
    try:
        while True:
            chunk = s.recv(4096)
            if not chunk:
                break
            got += chunk
    except (socket.timeout, ConnectionResetError):
        pass
    done(b"HTTP/1." not in got and b"<html" not in got, f"{len(got)} bytes back: {got[:40]!r}")


def handshake(minimum, maximum):
    ctx = context(minimum, maximum)
    try:
        ctx.set_ciphers("ALL:@SECLEVEL=0")
    except ssl.SSLError:
        pass
    try:
        with socket.create_connection((HOST, PORT), timeout=5) as raw:
            with ctx.wrap_socket(raw, server_hostname=HOST) as tls:
                return tls.version()
    except (ssl.SSLError, ConnectionResetError, OSError) as e:
        return "refused: " + type(e).__name__


def case_old_tls():
    old = [handshake(v, v) for v in (ssl.TLSVersion.TLSv1, ssl.TLSVersion.TLSv1_1)]
    new = handshake(ssl.TLSVersion.TLSv1_2, ssl.TLSVersion.TLSv1_2)
    done(all(o.startswith("refused") for o in old) and new == "TLSv1.2", f"1.0/1.1 -> {old}, 1.2 -> {new}")


def case_big_body():
    c = Client()
    try:
        s, _, _, _ = c.request("POST", "/giris", raw_body=b"a" * (1024 * 1024),
                               headers={"Content-Type": "application/x-www-form-urlencoded"})
        first = s
    except (ConnectionError, http.client.HTTPException, ssl.SSLError, OSError) as e:
        first = "closed: " + type(e).__name__
    s2, _, page, _ = Client().request("GET", "/giris")
    done(first != 200 and first != 303 and s2 == 200 and "Giriş" in page, f"1 MB -> {first}; then GET -> {s2}")


def case_body_over_16k():
    c = Client()
    _, _, page, _ = c.request("GET", "/giris")
    s, _, _, _ = c.request("POST", "/giris", form={"belirtec": c.token(page), "kullanici": "yonetici",
                                                    "parola": "x" * (17 * 1024)})
    done(s == 413, f"17 KB form -> {s}")


def case_connections():
    held = []
    refused = 0
    hanging = 0  # refused by never answering instead of closing: a slot or descriptor kept
    for _ in range(40):
        try:
            raw = socket.create_connection((HOST, PORT), timeout=3)
            held.append(context().wrap_socket(raw, server_hostname=HOST))
        except socket.timeout:
            hanging += 1
        except (ssl.SSLError, OSError):
            refused += 1
    accepted = len(held)
    for t in held:
        t.close()
    time.sleep(0.5)
    s, _, _, _ = Client().request("GET", "/giris")
    # Exactly 32: fewer would mean a slot of an earlier connection (a failed handshake, a cut-off body) was kept.
    done(accepted == 32 and refused == 8 and hanging == 0 and s == 200,
         f"accepted {accepted}, refused (closed at once) {refused}, left hanging {hanging}, then GET -> {s}")


def case_idle_closed():
    raw = socket.create_connection((HOST, PORT), timeout=40)
    tls = context().wrap_socket(raw, server_hostname=HOST)
    start = time.time()
    try:
        got = tls.recv(1)
    except (ssl.SSLError, OSError):
        got = b""
    waited = time.time() - start
    done(got == b"" and 28 <= waited <= 36, f"closed after {waited:.1f} s")


def case_silent_connection():
    # A connection that never starts its handshake is closed after 10 s.
    raw = socket.create_connection((HOST, PORT), timeout=20)
    start = time.time()
    try:
        got = raw.recv(1)
    except OSError:
        got = b""
    waited = time.time() - start
    done(got == b"" and 8 <= waited <= 13, f"closed after {waited:.1f} s")


def case_trickled_request():
    # A request sent a few bytes at a time, never finished, keeps the idle timer awake but not the connection.
    raw = socket.create_connection((HOST, PORT), timeout=40)
    tls = context().wrap_socket(raw, server_hostname=HOST)
    tls.settimeout(1)
    start = time.time()
    closed = False
    tls.sendall(b"GET /giris HTTP/1.1\r\nHost: 127.0.0.1\r\n")
    while time.time() - start < 35:
        try:
            tls.sendall(b"X-a: b\r\n")
            if tls.recv(1) == b"":
                closed = True
                break
        except socket.timeout:
            continue
        except (ssl.SSLError, OSError):
            closed = True
            break
    waited = time.time() - start
    done(closed and 18 <= waited <= 26, f"closed {closed} after {waited:.1f} s")


def case_traversal():
    c = Client()
    admin_token(c)
    out = {}
    for p in ["/../Settings.mdb", "/%2e%2e/Settings.mdb", "/%2E%2E%2FSettings.mdb", "/Settings.mdb",
              "/stil.css/../Settings.mdb", "/..%2f..%2fetc%2fpasswd", "//etc/passwd", "/Kayit/"]:
        s, _, page, _ = c.request("GET", p)
        out[p] = s if "SQLite" not in page and "root:" not in page else "LEAK"
    done(all(v == 404 for v in out.values()), json.dumps(out))


def case_headers_and_cookie():
    c = Client()
    _, _, _, raw = c.login(*ADMIN)
    cookie = [v for k, v in raw if k.lower() == "set-cookie" and v.startswith("vd_oturum=")]
    s, h, page, _ = c.request("GET", "/durum")
    sid = c.cookies.get("vd_oturum", "")
    flags = cookie and all(f in cookie[0] for f in ("HttpOnly", "Secure", "SameSite=Strict", "Max-Age=28800"))
    csp = h.get("content-security-policy", "")
    ok = (flags and len(sid) >= 32 and re.fullmatch(r"[0-9a-f]+", sid) and "unsafe-inline" not in csp
          and "script-src 'self'" in csp and h.get("x-frame-options") == "DENY"
          and "no-store" in h.get("cache-control", "") and h.get("x-content-type-options") == "nosniff"
          and "<script>" not in page and sid not in page and ADMIN[1] not in page)
    done(ok, f"cookie {cookie[0].split(';', 1)[1] if cookie else None}; id {len(sid)} hex; csp {csp}")


def case_logout():
    c = Client()
    _, _, token = admin_token(c)
    sid = c.cookies["vd_oturum"]
    s1, _, _, _ = c.request("POST", "/cikis", form={"belirtec": token})
    other = Client()
    other.cookies["vd_oturum"] = sid
    s2, h2, _, _ = other.request("GET", "/durum")
    s3, _, _, _ = other.request("GET", "/durum.json")
    done(s1 == 303 and s2 == 303 and h2.get("location") == "/giris" and s3 == 401,
         f"çıkış {s1}; the old cookie -> {s2} {h2.get('location')}, json {s3}")


def case_status_json():
    c = Client()
    s0, _, _, _ = c.request("GET", "/durum.json")
    admin_token(c)
    s, h, body, _ = c.request("GET", "/durum.json")
    data = json.loads(body) if s == 200 else {}
    done(s0 == 401 and s == 200 and "saat" in data and h.get("content-type", "").startswith("application/json"),
         f"before login {s0}, after {s}: {body[:120]}")


def case_login_keep():
    # Logs in and hands the session id to the caller, which moves the program's clock before case_cookie_now.
    c = Client()
    s = admin_token(c)[0]
    ok = Client()
    ok.cookies["vd_oturum"] = c.cookies.get("vd_oturum", "")
    s2, _, _, _ = ok.request("GET", "/durum")
    done(s == 303 and s2 == 200, c.cookies.get("vd_oturum", ""))


def case_cookie_now():
    c = Client()
    c.cookies["vd_oturum"] = ARG
    s, h, _, _ = c.request("GET", "/durum")
    done(True, f"{s} {h.get('location', '')}")


def case_lock_here():
    c = Client(ARG)
    codes = [c.login("yonetici", f"yanlis-{i}")[0] for i in range(5)]
    s, _, _, _ = c.login(*ADMIN)
    done(codes[-1] == 429 and s == 429, f"{codes} then {s}")


def case_login_here():
    s, _, _, _ = Client(ARG).login(*ADMIN)
    done(True, str(s))


globals()["case_" + CASE]()
