"""Saving, sharing and coming back to an order on the web page, in headless Chromium: the link in
the address reopens the order exactly, a reload keeps it, the saved-order file is the desktop
program's own both ways, a bad link or file changes nothing; and offline: the page, once loaded,
prices without its server, picks up a new price list when online, is installable, and a new upload
of the site replaces the browser's offline copy."""
import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browser  # noqa: E402
import price_lists  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402

# Everything the form shows: each control with whether it is enabled, the lists with their
# items, and the labels.
READ_FORM = """
const v = (id) => document.getElementById(id);
const form = {};
for (const id of arguments[0]) form[id] = [v(id).value, v(id).disabled];
for (const g of arguments[1]) form[g] = document.querySelector(`input[name="${g}"]:checked`).id;
for (const id of arguments[2]) form[id] = v(id).checked;
for (const id of ["Material", "Termin"])
    form[id] = [v(id).selectedIndex, Array.from(v(id).options, (o) => o.text)];
for (const id of arguments[3]) form[id] = v(id).value;
return form;
"""

SHARED_ORDER_FILE = "tests/support/zakazka.tqz.json"


def field_limit(source):
    """What a text field of the window, and so of the page, holds: the shared constant."""
    with open(os.path.join(source, "order_io", "order_line.h"), encoding="utf-8") as f:
        return int(re.search(r"MaxFieldLength = (\d+);", f.read()).group(1))


class ShareTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folders = browser.FOLDERS
        cls.tools = folders.tools
        cls.out = folders.out
        cls.site = folders.site
        cls.source = folders.source
        cls.work = tempfile.mkdtemp(prefix="tessaroquint-share-")
        cls.downloads = os.path.join(cls.work, "downloads")
        os.makedirs(cls.downloads)
        cls.default_data = os.path.join(folders.site, browser.DATA_FILE)
        cls.server = browser.SiteServer(folders.site)
        cls.driver = browser.start_chromium()
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))

    def el(self, element_id):
        return browser.element(self.driver, element_id)

    def form(self):
        return self.driver.execute_script(READ_FORM, browser.TEXT_FIELDS, browser.GROUPS,
                                          browser.CHECKS, browser.LABELS)

    def message(self):
        return self.el("ZpravaZakazky").text

    def type_into(self, element_id, text):
        field = self.el(element_id)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text)

    def enter_order(self):
        """An order in most groups, typed and clicked: double-sided (other lists), a material
        with Czech letters, milling, a layout, texts JSON and the address must escape."""
        self.el("Oboustranna").click()
        self.type_into("X", "12,5")
        self.type_into("Y", "8")
        self.type_into("Pocet", "24")
        Select(self.el("Material")).select_by_visible_text("Polyimidová fólie 0,1 mm")
        Select(self.el("Termin")).select_by_index(1)
        for button in ["Smaskou", "Cinovani", "OboustrannyPotisk", "StrojneVrtana", "Jiny",
                       "Frezovani", "Drazkovani"]:
            self.el(button).click()
        self.type_into("FR2", "30")
        self.type_into("DrazkaX", "2")
        self.type_into("PocetMotivu", '1 "%#&')

    def assert_native_labels(self, data_path):
        """The labels are the native batch calculator's answer to the form as it stands."""
        order = browser.read_order(self.driver)
        [answer] = price_lists.native_quotes(self.tools, data_path, [order])
        shown = browser.labels(self.driver)
        for label in browser.LABELS:
            if label == "PocetPredloh" and answer[label] is None:
                continue
            self.assertEqual(shown[label], answer[label], f"{label} of {order}")

    def test_link_in_the_address_reopens_the_order_exactly(self):
        browser.open_page(self.driver, self.server.base)
        self.enter_order()
        shown = self.form()
        # What the page puts on the clipboard, seen after its own copy handler.
        self.driver.execute_script("window.copies = []; window.addEventListener('copy', "
                                   "e => copies.push(e.clipboardData.getData('text/plain')))")
        self.el("OdkazNaZakazku").click()
        WebDriverWait(self.driver, 5).until(lambda d: self.message())
        self.assertEqual(self.message(), "Odkaz na zakázku je ve schránce.")
        link = self.driver.current_url
        self.assertEqual(self.driver.execute_script("return window.copies"), [link])
        self.assertTrue(link.startswith(self.server.base + "#zakazka=%7B"), link)
        # The saved order's JSON, compact, percent-encoded: readable back as one.
        order = json.loads(urllib.parse.unquote(link.split("#zakazka=", 1)[1]))
        self.assertEqual(order["Material"], "Polyimidová fólie 0,1 mm")
        self.assertEqual(order["PocetMotivu"], '1 "%#&')
        for initial in ["RucneVrtanaOtvoru", "FR1", "DigitalizaceVse"]:
            self.assertNotIn(initial, order)

        # Opened elsewhere, with nothing stored: the same form, the same prices.
        self.driver.get("about:blank")
        browser.open_page(self.driver, link)
        self.assertEqual(self.form(), shown)
        self.assert_native_labels(self.default_data)
        self.assertEqual(self.message(), "")

    def test_reload_and_next_visit_keep_the_last_order(self):
        browser.open_page(self.driver, self.server.base)
        self.enter_order()
        shown = self.form()
        # At once, before the form's pause in typing has passed.
        self.driver.refresh()
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready === '1'"))
        self.assertEqual(self.form(), shown)
        # The next visit, without the link.
        self.driver.get("about:blank")
        browser.open_page(self.driver, self.server.base, keep_storage=True)
        self.assertEqual(self.form(), shown)
        self.assertIn("#zakazka=", self.driver.current_url)
        # A fresh visit starts on the start form.
        self.driver.get("about:blank")
        browser.open_page(self.driver, self.server.base)
        self.assertNotEqual(self.form(), shown)

    def test_bad_link_changes_nothing_and_says_why(self):
        limit = field_limit(self.source)
        # A link far longer than any order makes is refused unread: read, one of 1.5 MB kept the
        # page from pricing for minutes. (This one is shorter: the browser itself takes long
        # over an address of megabytes, before the page has a say.)
        huge = "%7B%22X%22:%22" + "1" * 300_000 + "%22%7D"
        cases = [
            ("%7B%22X%22:%G1%7D", "poškozený zápis znaku (%) na pozici 20"),
            ("%7B%22X%22:%2210%22", "řádek není objekt JSON"),
            ("%7B%22Material%22:%22Zlato%22%7D", "Chybná položka: Material"),
            ("%7B%22Deska%22:%22Prokovena%22%7D", "Chybná položka: Deska"),
            ("%7B%22X%22:%22" + "1" * 40001 + "%22%7D",
             "Chybná položka: X (X: text má 40001 znaků, pole jich pojme nejvýše "
             f"{limit})"),
            (huge, f"odkaz je příliš dlouhý ({len('zakazka=' + huge)} znaků"),
        ]
        browser.open_page(self.driver, self.server.base)
        self.enter_order()
        entered = self.form()
        self.el("OdkazNaZakazku").click()  # keeps the order at once
        stored = self.driver.execute_script(
            "return localStorage.getItem('tessaroquint.zakazka')")
        self.assertIsNotNone(stored)
        for fragment, detail in cases:
            with self.subTest(fragment=fragment):
                # Opened from a link: the start form, the link left as it was, nothing stored.
                self.driver.get("about:blank")
                link = self.server.base + "#zakazka=" + fragment
                browser.open_page(self.driver, link, keep_storage=True)
                said = self.message()
                self.assertTrue(said.startswith("Zakázku z odkazu nelze otevřít"), said[:300])
                self.assertIn(detail, said[:300])
                self.assertEqual(self.el("X").get_attribute("value"), "0")
                time.sleep(0.6)
                self.assertTrue(self.driver.current_url == link, "the link was changed")
                self.assertEqual(self.driver.execute_script(
                    "return localStorage.getItem('tessaroquint.zakazka')"), stored)

        # Nor did leaving those pages: the next visit comes back to the order entered.
        browser.open_page(self.driver, self.server.base, keep_storage=True)
        shown = self.form()
        self.assertEqual(shown, entered)
        # Pasted into the address of the open page: the form stays as it was.
        self.driver.execute_script("location.hash = arguments[0]", "zakazka=" + cases[2][0])
        WebDriverWait(self.driver, 5).until(lambda d: "Zlato" in self.message())
        self.assertEqual(self.form(), shown)
        # And a good one there is taken up.
        good = urllib.parse.quote(json.dumps({"X": "7", "Material": 0}, separators=(",", ":")))
        self.driver.execute_script("location.hash = arguments[0]", "zakazka=" + good)
        WebDriverWait(self.driver, 5).until(
            lambda d: self.el("X").get_attribute("value") == "7")
        self.assertEqual(self.el("Jednostranna").is_selected(), True)

    def downloaded(self, name):
        path = os.path.join(self.downloads, name)
        WebDriverWait(self.driver, 10).until(lambda d: os.path.exists(path))
        with open(path, "rb") as f:
            return f.read()

    def test_order_file_is_the_desktop_programs_both_ways(self):
        with open(os.path.join(self.source, SHARED_ORDER_FILE), "rb") as f:
            window_file = f.read()
        browser.open_page(self.driver, self.server.base)
        # The button asks for a file as the file input does.
        self.driver.execute_script(
            "window.chosen = 0; document.getElementById('SouborZakazky').click = "
            "() => ++window.chosen")
        self.el("OtevritZakazku").click()
        self.assertEqual(self.driver.execute_script("return window.chosen"), 1)

        # The window's file opens on the page as in the window, priced as the batch calculator
        # prices it.
        self.el("SouborZakazky").send_keys(os.path.join(self.source, SHARED_ORDER_FILE))
        WebDriverWait(self.driver, 5).until(lambda d: self.message())
        self.assertEqual(self.message(), "Zakázka je otevřena ze souboru zakazka.tqz.json.")
        form = self.form()
        self.assertEqual(form["Material"][1][form["Material"][0]], "Polyimidová fólie 0,1 mm")
        self.assertEqual(form["FR2"], ["30", False])
        [answer] = price_lists.native_quotes(self.tools, self.default_data,
                                             [json.loads(window_file)])
        for label in browser.LABELS:
            self.assertEqual(form[label], answer[label], label)

        # Saved again on the page: the window's bytes.
        self.el("UlozitZakazku").click()
        self.assertEqual(self.downloaded("zakazka.tqz.json"), window_file)
        self.assertEqual(self.message(),
                         "Zakázka je uložena do staženého souboru zakazka.tqz.json.")
        os.remove(os.path.join(self.downloads, "zakazka.tqz.json"))

        # An order entered on the page, saved: the batch calculator, which reads files as the
        # window opens them, prices it as the page does.
        browser.open_page(self.driver, self.server.base)
        self.enter_order()
        self.el("UlozitZakazku").click()
        saved = self.downloaded("zakazka.tqz.json")
        os.remove(os.path.join(self.downloads, "zakazka.tqz.json"))
        self.assertTrue(saved.endswith(b"}\n") and saved.count(b"\n") == 1, saved)
        [answer] = price_lists.native_quotes(self.tools, self.default_data, [json.loads(saved)])
        shown = self.form()
        for label in browser.LABELS:
            self.assertEqual(shown[label], answer[label], label)

    def test_fields_take_what_a_saved_order_and_a_link_hold(self):
        """Pasted into every field, a long text is cut to what the window's fields take, so the
        order the page keeps opens again from its link and its file, here and in the window."""
        limit = field_limit(self.source)
        browser.open_page(self.driver, self.server.base)
        self.el("Frezovani").click()
        self.el("Drazkovani").click()
        # The input events of a paste; the layout fields refuse letters, as typed ones.
        for field in browser.TEXT_FIELDS:
            self.el(field).click()
            self.driver.execute_script(
                "arguments[0].select(); document.execCommand('insertText', false, arguments[1])",
                self.el(field), "ř" * 40001)
        lengths = {field: len(self.el(field).get_attribute("value"))
                   for field in browser.TEXT_FIELDS if field not in ("DrazkaX", "DrazkaY")}
        self.assertEqual(lengths, {field: limit for field in lengths})
        shown = self.form()

        self.el("OdkazNaZakazku").click()
        WebDriverWait(self.driver, 5).until(lambda d: self.message())
        link = self.driver.current_url
        self.el("UlozitZakazku").click()
        saved = self.downloaded("zakazka.tqz.json")
        os.remove(os.path.join(self.downloads, "zakazka.tqz.json"))

        self.driver.get("about:blank")
        browser.open_page(self.driver, link)
        self.assertEqual(self.message(), "")
        self.assertEqual(self.form(), shown)
        browser.open_page(self.driver, self.server.base)
        path = os.path.join(self.work, "plna.tqz.json")
        with open(path, "wb") as f:
            f.write(saved)
        self.el("SouborZakazky").send_keys(path)
        WebDriverWait(self.driver, 5).until(lambda d: "plna" in self.message())
        self.assertEqual(self.message(), "Zakázka je otevřena ze souboru plna.tqz.json.")
        self.assertEqual(self.form(), shown)

    def test_bad_order_file_changes_nothing_and_says_why(self):
        cases = [
            ("nejson.tqz.json", b"Rozmer 10 x 8\n", "Nejde o uloženou zakázku"),
            ("material.tqz.json", '{"Material": "Zlato"}\n'.encode(),
             "Chybná položka: Material (Material: seznam nemá položku \"Zlato\")"),
            ("velky.tqz.json", b" " * (64 * 1024 + 1),
             "Soubor je na uloženou zakázku příliš velký."),
            ("win1250.tqz.json", '{"Material": "Polyimidová fólie 0,1 mm"}\n'.encode("cp1250"),
             "Nejde o uloženou zakázku"),
            # The window's fields hold no more; the batch calculator would price it.
            ("dlouhy.tqz.json", ('{"X": "' + "1" * 40001 + '"}\n').encode(),
             "Chybná položka: X (X: text má 40001 znaků, pole jich pojme nejvýše "
             f"{field_limit(self.source)})"),
        ]
        browser.open_page(self.driver, self.server.base)
        self.enter_order()
        shown = self.form()
        for name, content, detail in cases:
            with self.subTest(name=name):
                path = os.path.join(self.work, name)
                with open(path, "wb") as f:
                    f.write(content)
                self.el("SouborZakazky").send_keys(path)
                WebDriverWait(self.driver, 5).until(lambda d: name in self.message())
                said = self.message()
                self.assertTrue(said.startswith(f"Zakázku ze souboru {name} nelze otevřít."),
                                said)
                self.assertIn(detail, said)
                self.assertEqual(self.form(), shown)
        # A byte order mark, as editors on Windows write it, is no fault.
        path = os.path.join(self.work, "bom.tqz.json")
        with open(path, "wb") as f:
            f.write(b"\xef\xbb\xbf" + '{"X": "3"}\n'.encode())
        self.el("SouborZakazky").send_keys(path)
        WebDriverWait(self.driver, 5).until(lambda d: "bom" in self.message())
        self.assertEqual(self.el("X").get_attribute("value"), "3")


class OfflineTest(unittest.TestCase):
    """A server of its own, which the test stops: the page's origin is then one the browser has
    not seen before."""

    @classmethod
    def setUpClass(cls):
        folders = browser.FOLDERS
        cls.tools = folders.tools
        cls.work = tempfile.mkdtemp(prefix="tessaroquint-offline-")
        cls.site = folders.site
        cls.source = folders.source
        cls.default_data = os.path.join(folders.site, browser.DATA_FILE)
        # A price list with other prices, as the firm uploads a new one.
        prices = price_lists.load_default(folders.source)
        for row in prices["tables"]["MaterialyJ"]:
            row[1] = "2"
        cls.new_data = price_lists.write_data_file(prices, cls.tools, cls.work, "novy")
        # The day the server says it was changed, where the browser is (this machine).
        uploaded = datetime.datetime.fromtimestamp(int(os.path.getmtime(cls.new_data)))
        cls.new_data_date = f"{uploaded.day}. {uploaded.month}. {uploaded.year}"
        cls.server = browser.SiteServer(folders.site)
        cls.url = cls.server.add_price_list("cenik", cls.default_data)
        cls.driver = browser.start_chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def price(self):
        for field, text in [("X", "10"), ("Y", "8"), ("Pocet", "12")]:
            element = browser.element(self.driver, field)
            element.click()
            element.send_keys(Keys.CONTROL, "a")
            element.send_keys(text)
        return browser.labels(self.driver)

    def native(self, data_path):
        [answer] = price_lists.native_quotes(self.tools, data_path, [{
            "X": "10", "Y": "8", "Pocet": "12"}])
        return {label: answer[label] for label in browser.LABELS}

    def reload(self):
        self.driver.refresh()
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready === '1'"))

    def test_installable_and_prices_offline_with_the_last_price_list(self):
        browser.open_page(self.driver, self.url)
        # The worker has stored the page's files.
        self.driver.set_script_timeout(20)
        cached = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.ready
                .then(async () => {
                    const names = await caches.keys();
                    const urls = [];
                    for (const name of names)
                        for (const request of await (await caches.open(name)).keys())
                            urls.push(request.url);
                    return urls;
                })
                .then(done, (error) => done(String(error)));
        """)
        for name in ["", "index.html", "page.js", "share.js", "tessaroquint.wasm",
                     "manifest.webmanifest", "icon-192.png", browser.DATA_FILE]:
            self.assertIn(self.url + name, cached)
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors["installabilityErrors"], [])
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest["errors"], [])
        self.assertEqual(self.price(), self.native(self.default_data))

        # Online, a new price list counts at the next visit.
        self.server.price_lists["cenik"] = self.new_data
        self.reload()
        new_prices = self.native(self.new_data)
        self.assertNotEqual(new_prices["CenaCelkem"], self.native(self.default_data)["CenaCelkem"])
        self.assertEqual(self.price(), new_prices)
        self.assertFalse(browser.element(self.driver, "ZpravaOffline").is_displayed())

        # Offline: the page and the last price list from the browser's copy, and the customer
        # is told so, with the list's date.
        self.server.close()
        self.reload()
        self.assertFalse(browser.element(self.driver, "ZpravaCeniku").is_displayed())
        notice = browser.element(self.driver, "ZpravaOffline")
        self.assertTrue(notice.is_displayed())
        self.assertGreater(notice.size["height"], 10)
        self.assertTrue(notice.text.startswith("Stránka je offline"), notice.text)
        self.assertIn(f"podle ceníku ze dne {self.new_data_date}", notice.text)
        self.assertEqual(self.price(), new_prices)

    def test_new_upload_of_the_site_replaces_the_offline_copy(self):
        # A copy of the site on a server of its own, since the upload changes its files.
        site = os.path.join(self.work, "site")
        shutil.copytree(self.site, site)
        server = browser.SiteServer(site)
        self.addCleanup(server.close)
        url = server.add_price_list("nahrani", self.default_data)
        browser.open_page(self.driver, url)
        self.assertEqual(self.driver.execute_async_script(WORKER_STATE)["waiting"], False)

        # The firm uploads a changed page, with the service worker the build writes for it.
        marker = "<!-- nová verze stránky -->"
        index = os.path.join(site, "index.html")
        with open(index, encoding="utf-8") as f:
            page = f.read()
        with open(index, "w", encoding="utf-8") as f:
            f.write(page.replace("</body>", marker + "\n</body>"))
        subprocess.run(["cmake", f"-DSITE={site}",
                        f"-DTEMPLATE={os.path.join(self.source, 'web', 'sw.js')}", "-P",
                        os.path.join(self.source, "web", "service_worker.cmake")], check=True)

        # The first visit after it is served the version the browser has, and installs the new
        # one beside it, which takes over once no page of the old one is open: here, when the
        # browser is on a page of the same site outside the page's folder.
        shown = []
        for visit in range(2):
            self.driver.get(url)
            WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === '1'"))
            shown.append(marker in self.driver.page_source)
            if visit == 0:
                WebDriverWait(self.driver, 30).until(
                    lambda d: d.execute_async_script(WORKER_STATE)["waiting"])
                self.driver.get(server.base + "jinde")
                WebDriverWait(self.driver, 30).until(
                    lambda d: d.execute_async_script(NEW_WORKER_ACTIVE, url) is True)
        self.assertEqual(shown, [False, True])
        # Only the new version's copy is kept, beside the price list's.
        WebDriverWait(self.driver, 20).until(
            lambda d: len(d.execute_async_script(WORKER_STATE)["caches"]) == 2)
        self.assertEqual(self.price(), self.native(self.default_data))


# Whether a new service worker waits for the old one's pages to go, and the caches of this page's
# scope.
WORKER_STATE = """
const done = arguments[arguments.length - 1];
(async () => {
    const registration = await navigator.serviceWorker.ready;
    const scope = `tessaroquint ${registration.scope} `;
    return {waiting: registration.waiting !== null,
            caches: (await caches.keys()).filter((name) => name.startsWith(scope))};
})().then(done, (error) => done({error: String(error)}));
"""

# From a page of the same site outside the page's folder: whether the page's service worker has no
# new version waiting or installing.
NEW_WORKER_ACTIVE = """
const [scope, done] = arguments;
navigator.serviceWorker.getRegistration(scope).then(
    (registration) => done(registration !== undefined && registration.waiting === null
                           && registration.installing === null),
    (error) => done(String(error)));
"""


if __name__ == "__main__":
    browser.main()
