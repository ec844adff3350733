"""What the browser tests of the web page share: a loopback web server for the built site, with
other price lists or none in place of the default one, and a headless Chromium driven through
Selenium."""
import http.server
import json
import os
import shutil
import tempfile
import threading
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = os.environ.get("TESSAROQUINT_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("TESSAROQUINT_CHROMEDRIVER", "/usr/bin/chromedriver")
DATA_FILE = "Tessaroquint.DAT"

LABELS = ["Plocha", "PlochaCelkem", "Cena", "CenaBD", "CenaPriprava", "CenaPripravaBD",
          "CenaDigit", "CenaDigitBD", "CenaFilm", "CenaFilmBD", "CenaCelkem", "PocetPredloh",
          "Info"]


class SiteServer:
    """Serves the site folder on 127.0.0.1. Under /<name>/ it serves the same site with the price
    list registered under that name, or with none when it is registered as None. Every request
    path is kept, so a test can see what the page asked for."""

    def __init__(self, site):
        self.site = os.path.abspath(site)
        self.price_lists = {}
        self.requests = []
        self.stopped = False
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=server.site, **kwargs)

            def translate_path(self, path):
                parts = urllib.parse.urlsplit(path).path.lstrip("/").split("/")
                if len(parts) == 2 and parts[0] in server.price_lists:
                    if parts[1] == DATA_FILE:
                        data = server.price_lists[parts[0]]
                        return data if data else os.path.join(server.site, "missing", DATA_FILE)
                    return super().translate_path("/" + parts[1])
                return super().translate_path(path)

            def do_GET(self):
                # The browser keeps connections open ahead of requests: one accepted before the
                # server stopped gets no answer either, as from a server that is gone.
                if server.stopped:
                    self.close_connection = True
                    return
                server.requests.append(self.path)
                super().do_GET()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def base(self):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}/"

    def add_price_list(self, name, path):
        """Path of a data file, or None for a site without one."""
        self.price_lists[name] = path
        return f"{self.base}{name}/"

    def close(self):
        self.stopped = True
        self.httpd.shutdown()
        self.httpd.server_close()


# The order form's controls by kind, as the page names them.
TEXT_FIELDS = ["X", "Y", "Pocet", "PocetMotivu", "RucneVrtanaOtvoru", "FR1", "FR2", "FR3",
               "DigitalizacePocet", "DrazkaX", "DrazkaY"]
GROUPS = ["Deska", "Maska", "PovrchovaUprava", "Potisk", "TypVrtani", "TypPredlohy"]
CHECKS = ["Frezovani", "Drazkovani", "DigitalizaceVrtacky", "DigitalizaceVse"]

READ_ORDER = """
const v = (id) => document.getElementById(id);
const order = {};
for (const id of arguments[0]) order[id] = v(id).value;
for (const g of arguments[1]) order[g] = document.querySelector(`input[name="${g}"]:checked`).id;
for (const id of arguments[2]) order[id] = v(id).checked;
order.Material = v("Material").selectedIndex;
order.Termin = v("Termin").selectedIndex;
return order;
"""


def read_order(driver):
    """The order the form holds, as the batch calculator reads it (the lists by position)."""
    return driver.execute_script(READ_ORDER, TEXT_FIELDS, GROUPS, CHECKS)


def start_chromium(width=1280, height=900):
    profile = tempfile.mkdtemp(prefix="tessaroquint-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--disable-dev-shm-usage", f"--user-data-dir={profile}",
                 f"--window-size={width},{height}"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.set_page_load_timeout(30)
    original_quit = driver.quit

    def quit_and_clean():
        try:
            original_quit()
        finally:
            shutil.rmtree(profile, ignore_errors=True)

    driver.quit = quit_and_clean
    return driver


def open_page(driver, url, keep_storage=False):
    """Opens the page and waits until it is ready; unless `keep_storage`, without the order that
    an earlier visit left in the browser's storage."""
    if not keep_storage:
        # The page keeps its order in the storage a moment after a change and as it is left, and
        # the browser applies a left page's writes when it gets to them, which can be after a
        # clearing of the storage from outside: the open page itself first stops writing and
        # clears, so that nothing of it comes in late. The storage is then cleared for the
        # origin too, for what an earlier page there left.
        if driver.current_url.startswith(("http://", "https://")):
            driver.execute_script("""
                Storage.prototype.setItem = function () {};
                window.addEventListener("pagehide", (event) => event.stopImmediatePropagation(),
                                        true);
                try { localStorage.clear(); } catch (error) { }""")
        driver.get("about:blank")
        parts = urllib.parse.urlsplit(url)
        driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
            "origin": f"{parts.scheme}://{parts.netloc}", "storageTypes": "local_storage"})
    driver.get(url)
    WebDriverWait(driver, 20).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready === '1'"))


def labels(driver):
    return driver.execute_script(
        "return Object.fromEntries(arguments[0].map(id => [id, document.getElementById(id).value]))",
        LABELS)


def list_state(driver, list_id):
    return driver.execute_script(
        "const l = document.getElementById(arguments[0]);"
        "return {items: Array.from(l.options, o => o.text), index: l.selectedIndex};", list_id)


def wait_for_notice_gone(driver):
    """Waits until the plated-through notice is closed and the page has gone back to double-sided
    boards. The dialog reports itself closed at once, but its close event, which switches the
    board type, comes as a task of its own a moment later."""
    WebDriverWait(driver, 5).until(lambda d: d.execute_script(
        "return !document.getElementById('Informace').open"
        " && document.getElementById('Oboustranna').checked"))


def element(driver, element_id):
    return driver.find_element(By.ID, element_id)


def requested_urls(driver):
    """Every URL the browser asked for since the last call, from its performance log."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def main():
    """Runs a test module's unittest cases with the folders given on the command line:
    --site (the built site), --tools (native tessaroquint-cenik and tessaroquint-quote), --source
    (the source tree) and --out (for screenshots and data files)."""
    import argparse
    import sys
    import unittest

    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--tools", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True)
    args, rest = parser.parse_known_args()
    os.makedirs(args.out, exist_ok=True)
    global FOLDERS
    FOLDERS = args
    unittest.main(argv=[sys.argv[0]] + rest, module="__main__", verbosity=2)


FOLDERS = None
