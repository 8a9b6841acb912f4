#!/usr/bin/env python3
"""The web view in a real browser (Debian's chromium, headless, through chromedriver), on 127.0.0.1 only.

    browser_check.py PORT CERT SHOTDIR NEXTBELL
Logs in as yonetici, sees the next bell, looks at Durum and Bugün at 360x740 and 1366x768 (screenshots into
SHOTDIR), watches Durum refresh itself, presses "Öğrenci Zili Çal" and confirms, logs out and tries the old
cookie. Prints one JSON object; "clickedMs" is the moment "Evet" was pressed (ms since the epoch).
"""
import base64
import hashlib
import http.client
import json
import ssl
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import WebDriverWait

PORT, CERT, SHOTS, NEXT_BELL = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
BASE = f"https://127.0.0.1:{PORT}"
result = {"ok": False, "steps": []}


def step(text):
    result["steps"].append(text)


def finish(ok, why=""):
    result["ok"] = ok
    result["why"] = why
    print(json.dumps(result, ensure_ascii=False))
    sys.exit(0 if ok else 1)


def spki_hash(cert):
    # The certificate is accepted by its public key alone: exactly this one, no other error ignored.
    pub = subprocess.run(["openssl", "x509", "-in", cert, "-noout", "-pubkey"], check=True, capture_output=True).stdout
    der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"], input=pub, check=True,
                         capture_output=True).stdout
    return base64.b64encode(hashlib.sha256(der).digest()).decode()


options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-default-apps", "--disable-extensions", "--metrics-recording-only", "--no-default-browser-check",
            "--disable-features=Translate,OptimizationHints,MediaRouter",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            f"--ignore-certificate-errors-spki-list={spki_hash(CERT)}", "--lang=tr-TR"):
    options.add_argument(arg)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
wait = WebDriverWait(driver, 10)


def fits():
    return driver.execute_script("return document.documentElement.scrollWidth <= window.innerWidth + 1")


def text(id_):
    return driver.find_element(By.ID, id_).text


try:
    driver.set_window_rect(width=360, height=740)
    driver.get(BASE + "/")
    wait.until(EC.presence_of_element_located((By.ID, "kullanici")))
    if driver.title != "Giriş - VenrokDorvanta":
        finish(False, "no login page: " + driver.title)
    driver.find_element(By.ID, "kullanici").send_keys("yonetici")
    driver.find_element(By.ID, "parola").send_keys("Tarayici-Parola-3")
    driver.find_element(By.ID, "giris").click()
    wait.until(EC.presence_of_element_located((By.ID, "sonraki-saat")))
    step("logged in")
    wait.until(lambda d: d.find_element(By.ID, "sonraki-saat").text.strip() != "")
    if NEXT_BELL not in text("sonraki-saat") or "Öğrenci" not in text("sonraki-tur"):
        finish(False, f"next bell shown as {text('sonraki-tur')!r} {text('sonraki-saat')!r}")
    step(f"next bell {text('sonraki-tur')} {text('sonraki-saat')}, left {text('kalan')}")

    # Durum refreshes itself: the clock moves while the page stays the same page.
    driver.execute_script("window.vdMarker = 1")
    before = text("saat")
    wait.until(lambda d: d.find_element(By.ID, "saat").text != before)
    if driver.execute_script("return window.vdMarker") != 1:
        finish(False, "the page was reloaded")
    step(f"clock refreshed {before} -> {text('saat')} without reload")

    for width, height in ((360, 740), (1366, 768)):
        driver.set_window_rect(width=width, height=height)
        for path, name in (("/durum", "durum"), ("/bugun", "bugun")):
            driver.get(BASE + path)
            wait.until(EC.presence_of_element_located((By.TAG_NAME, "h1")))
            time.sleep(0.3)
            if not fits():
                finish(False, f"{name} wider than {width} px")
            driver.save_screenshot(f"{SHOTS}/{name}-{width}x{height}.png")
        step(f"screens at {width}x{height}")

    driver.set_window_rect(width=360, height=740)
    driver.get(BASE + "/durum")
    button = wait.until(EC.element_to_be_clickable((By.XPATH, "//button[text()='Öğrenci Zili Çal']")))
    button.click()
    wait.until(EC.presence_of_element_located((By.ID, "evet")))
    if "Emin misiniz?" not in driver.page_source:
        finish(False, "no question before the action")
    driver.save_screenshot(f"{SHOTS}/onay-360x740.png")
    result["clickedMs"] = time.time() * 1000.0
    driver.find_element(By.ID, "evet").click()
    wait.until(EC.presence_of_element_located((By.ID, "sonraki-saat")))
    if "Öğrenci zili çalındı." not in driver.page_source:
        finish(False, "no outcome on Durum")
    step("rang the student bell")

    sid = next(c["value"] for c in driver.get_cookies() if c["name"] == "vd_oturum")
    driver.find_element(By.XPATH, "//button[text()='Çıkış']").click()
    wait.until(EC.presence_of_element_located((By.ID, "kullanici")))
    driver.get(BASE + "/durum")
    wait.until(EC.presence_of_element_located((By.ID, "kullanici")))
    ctx = ssl.create_default_context(cafile=CERT)
    conn = http.client.HTTPSConnection("127.0.0.1", int(PORT), context=ctx, timeout=10)
    conn.request("GET", "/durum", headers={"Cookie": "vd_oturum=" + sid})
    r = conn.getresponse()
    r.read()
    if r.status != 303 or r.getheader("Location") != "/giris":
        finish(False, f"the old cookie still works: {r.status}")
    step("logged out; the old cookie is refused")
    finish(True)
except Exception as e:  # noqa: BLE001 - every failure is reported as the case's outcome
    finish(False, f"{type(e).__name__}: {e}")
finally:
    driver.quit()
