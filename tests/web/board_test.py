"""The card "Data desky" of the web page, in headless Chromium: its reader is fetched only when
files are chosen, what it finds is shown with its file and reason, "Použít vše" and "Použít" fill
the form so that it is priced as the batch calculator prices it, and for every test zip the
page's reader gives byte for byte the JSON of `tessaroquint-quote --board-data`."""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browser  # noqa: E402
import price_lists  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

AXE = os.environ.get("TESSAROQUINT_AXE", os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core", "axe.min.js"))
RUN_AXE = """
const done = arguments[arguments.length - 1];
axe.run(document, {resultTypes: ['violations']}).then(
    (r) => done(r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')))),
    (e) => done(['axe failed: ' + e]));
"""


def um(mm):
    return round(mm * 1_000_000)


def gerber(function, body):
    return (f"%TF.FileFunction,{function}*%\n%FSLAX46Y46*%\n%MOMM*%\n{body}M02*\n")


def outline(*chains):
    """Closed chains of (x, y) in mm, drawn with a 0.1 mm line."""
    body = "%ADD10C,0.100000*%\nD10*\n"
    for chain in chains:
        body += f"X{um(chain[0][0])}Y{um(chain[0][1])}D02*\n"
        for x, y in chain[1:] + chain[:1]:
            body += f"X{um(x)}Y{um(y)}D01*\n"
    return gerber("Profile,NP", body)


def rectangle(x, y, width, height):
    return [(x, y), (x + width, y), (x + width, y + height), (x, y + height)]


def copper(function, vias=False):
    pads = "%ADD11C,1.6*%\nD11*\nX10000000Y10000000D03*\nX20000000Y10000000D03*\n"
    if vias:
        pads = ("%TA.AperFunction,ViaPad*%\n%ADD10C,0.8*%\n%TD*%\nD10*\n"
                "X15000000Y20000000D03*\nX25000000Y20000000D03*\n") + pads
    return gerber(function, pads)


def marked(function):
    return gerber(function, "%ADD10C,0.15*%\nD10*\nX10000000Y5000000D02*\nX20000000Y5000000D01*\n")


def drill(vias=False):
    text = "M48\n; #@! TF.FileFunction,Plated,1,2,PTH\nFMAT,2\nMETRIC\n"
    if vias:
        text += "; #@! TA.AperFunction,Plated,PTH,ViaDrill\nT1C0.400\n"
    text += "; #@! TA.AperFunction,Plated,PTH,ComponentDrill\nT2C1.000\n%\nG90\nG05\n"
    if vias:
        text += "T1\nX15.0Y20.0\nX25.0Y20.0\n"
    return text + "T2\nX10.0Y10.0\nX20.0Y10.0\nM30\n"


def zipped(entries):
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in entries:
            archive.writestr(name, text if isinstance(text, bytes) else text.encode())
    return data.getvalue()


# A rounded corner: milled, not a rectangle.
MILLED_OUTLINE = gerber("Profile,NP", (
    "%ADD10C,0.100000*%\nD10*\nX0Y0D02*\nX50000000Y0D01*\nX50000000Y30000000D01*\nG75*\nG03*\n"
    "X45000000Y35000000I-5000000J0D01*\nG01*\nX0Y35000000D01*\nX0Y0D01*\n"))

RECTANGULAR = [
    ("deska-Edge_Cuts.gbr", outline(rectangle(0, 0, 60, 40))),
    ("deska-F_Cu.gbr", copper("Copper,L1,Top")),
    ("deska-B_Cu.gbr", copper("Copper,L2,Bot")),
    ("deska-F_Mask.gbr", marked("Soldermask,Top")),
    ("deska-F_Silkscreen.gbr", marked("Legend,Top")),
    ("deska-PTH.drl", drill()),
]


def crc_broken(zip_bytes):
    """The zip with the first entry's CRC in its directory changed."""
    at = zip_bytes.index(b"PK\x01\x02") + 16
    return zip_bytes[:at] + bytes([zip_bytes[at] ^ 1]) + zip_bytes[at + 1:]


def test_zips():
    """name → bytes: the boards and the broken archives the page and the program are compared on."""
    rectangular = zipped(RECTANGULAR)
    return {
        "obdelnik.zip": rectangular,
        "frezovana.zip": zipped([("gerber/frez-Edge_Cuts.gbr", MILLED_OUTLINE),
                                 ("gerber/frez-F_Cu.gbr", copper("Copper,L1,Top"))]),
        "panel.zip": zipped([
            ("panel.gko", outline(*[rectangle(x, y, 30, 20) for x in (0, 32) for y in (0, 22)])),
            ("panel.gtl", copper("Copper,L1,Top")), ("panel.gbl", copper("Copper,L2,Bot"))]),
        "prokovy.zip": zipped([
            ("v-Edge_Cuts.gbr", outline(rectangle(0, 0, 50, 35))),
            ("v-F_Cu.gbr", copper("Copper,L1,Top", vias=True)),
            ("v-B_Cu.gbr", copper("Copper,L2,Bot", vias=True)),
            ("v-PTH.drl", drill(vias=True)), ("__MACOSX/._v-F_Cu.gbr", b"\0\5\26\7")]),
        # The drill file in a zip of its own inside the zip: the page inflates in two rounds.
        "vnorena.zip": zipped(RECTANGULAR[:-1] + [
            ("vrtani.zip", zipped(RECTANGULAR[-1:]))]),
        "poskozena.zip": b"PK\x03\x04" + b"\x55" * 200,
        "crc.zip": crc_broken(rectangular),
        # 60 MB of zeros: refused at 50 MB on both sides.
        "bomba.zip": zipped([("b-F_Cu.gbr", bytes(60 << 20))]),
    }


class BoardTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folders = browser.FOLDERS
        cls.tools = folders.tools
        cls.out = folders.out
        cls.default_data = os.path.join(folders.site, browser.DATA_FILE)
        cls.work = tempfile.mkdtemp(prefix="tessaroquint-board-", dir=folders.out)
        cls.zips = {}
        for name, data in test_zips().items():
            path = os.path.join(cls.work, name)
            with open(path, "wb") as f:
                f.write(data)
            cls.zips[name] = path
        cls.server = browser.SiteServer(folders.site)
        cls.driver = browser.start_chromium()
        cls.driver.set_script_timeout(60)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def el(self, element_id):
        return browser.element(self.driver, element_id)

    def choose(self, *paths):
        """Chooses files through the card's file input and waits for the reader's answer."""
        self.driver.execute_script("TessaroquintBoard.last = undefined")
        self.el("SouboryDesky").send_keys("\n".join(paths))
        WebDriverWait(self.driver, 60).until(
            lambda d: d.execute_script("return TessaroquintBoard.last !== undefined"))
        return self.driver.execute_script("return TessaroquintBoard.last")

    def findings(self):
        """What the card shows, one text a line."""
        return [item.text.replace("\n", " ") for item in
                self.driver.find_elements(By.CSS_SELECTOR, "#DataDeskyPole li")]

    def board_requests(self, site):
        return [path for path in self.server.requests
                if path.startswith(f"/{site}/") and "tessaroquint-board" in path]

    def test_reader_comes_with_the_first_files_and_fills_the_form(self):
        # A copy of the site of its own, whose service worker has cached nothing yet.
        site = self.server.add_price_list("prvni", self.default_data)
        browser.open_page(self.driver, site)
        browser.open_page(self.driver, site)
        self.assertEqual(self.board_requests("prvni"), [])
        self.assertTrue(self.el("DataDeskyNalez").get_attribute("hidden"))
        before = browser.labels(self.driver)

        self.choose(self.zips["obdelnik.zip"])
        self.assertEqual(sorted(self.board_requests("prvni")),
                         ["/prvni/tessaroquint-board.js", "/prvni/tessaroquint-board.wasm"])
        self.assertEqual(self.el("DataDeskyStav").text, "Přečten soubor obdelnik.zip.")
        shown = self.findings()
        for line in ["Rozměr X: 6 cm rozměr obrysu desky (osa čáry) (soubor deska-Edge_Cuts.gbr)",
                     "Deska: Oboustranná dvě vrstvy mědi (soubor deska-F_Cu.gbr, deska-B_Cu.gbr)",
                     "Potisk: Jednostranný potisk",
                     "Typ vrtání: Strojně vrtaná"]:
            self.assertTrue(any(text.startswith(line) for text in shown), f"{line} in {shown}")
        # Counts of the data alone are shown, not offered.
        holes = next(text for text in shown if text.startswith("Otvory"))
        self.assertNotIn("Použít", holes)
        self.assertEqual(browser.labels(self.driver), before)

        self.el("DataDeskyPouzitVse").click()
        order = browser.read_order(self.driver)
        self.assertEqual(
            [order[k] for k in ["X", "Y", "Deska", "Maska", "Potisk", "TypVrtani"]],
            ["6", "4", "Oboustranna", "Smaskou", "JednostranyPotisk", "StrojneVrtana"])
        shown = browser.labels(self.driver)
        self.assertEqual(shown["Plocha"], "0.24 dm2")
        [answer] = price_lists.native_quotes(self.tools, self.default_data, [order])
        for label in ["Plocha", "Cena", "CenaCelkem", "CenaPriprava"]:
            self.assertEqual(shown[label], answer[label], label)
        self.assertNotEqual(shown["CenaCelkem"], before["CenaCelkem"])

        # One field alone, from the keyboard: a milled board's X, and milling.
        self.choose(self.zips["frezovana.zip"])
        use_x = self.driver.find_element(
            By.CSS_SELECTOR, "#DataDeskyPole button[aria-label^='Použít Rozměr X']")
        use_x.send_keys(Keys.ENTER)
        self.assertEqual([self.el("X").get_attribute("value"), self.el("Y").get_attribute("value")],
                         ["5", "4"])
        self.assertFalse(self.el("Frezovani").is_selected())
        self.driver.find_element(
            By.CSS_SELECTOR, "#DataDeskyPole button[aria-label^='Použít Frézování']").click()
        self.assertTrue(self.el("Frezovani").is_selected())
        self.assertTrue(self.el("FR1").is_enabled())
        self.assertIn("obrys není obdélník: frézování, dráha frézy",
                      self.el("DataDeskyPoznamky").text)

    def mismatches(self):
        """The differences the card shows, or None while their heading is hidden."""
        block = self.el("DataDeskyRozdily")
        if not block.is_displayed():
            return None
        self.assertEqual(self.el("DataDeskyRozdilyNadpis").text,
                         "Rozdíly proti zakázce ve formuláři")
        return [item.text for item in
                self.driver.find_elements(By.CSS_SELECTOR, "#DataDeskyRozdilySeznam li")]

    def test_differences_from_the_order_follow_it(self):
        browser.open_page(self.driver, self.server.base)
        self.choose(self.zips["obdelnik.zip"])
        # A new order: single-sided, no print, not drilled; a size of 0 is not yet entered.
        shown = self.mismatches()
        self.assertIsNotNone(shown)
        print_note = "objednáno bez potisku, data mají potisk jen na straně součástek"
        for note in ["objednána jednostranná deska, data mají dvě vrstvy mědi bez prokovů",
                     print_note, "objednána deska bez vrtání, data mají otvory: 2"]:
            self.assertIn(note, shown)
        self.assertFalse(any(note.startswith("objednán rozměr") for note in shown), shown)

        # Each change of the customer's is compared afresh.
        x = self.el("X")
        x.send_keys(Keys.CONTROL, "a")
        x.send_keys("7")
        self.assertIn("objednán rozměr X 7 cm, data mají 6 cm", self.mismatches())
        self.driver.find_element(By.CSS_SELECTOR, "label[for=JednostranyPotisk]").click()
        self.assertNotIn(print_note, self.mismatches())

        self.el("DataDeskyPouzitVse").click()
        self.assertIsNone(self.mismatches())
        self.assertEqual(self.el("X").get_attribute("value"), "6")

        # A plated board is shown, and said to differ, but not offered: the price list has none.
        self.choose(self.zips["prokovy.zip"])
        board = next(text for text in self.findings() if text.startswith("Deska"))
        self.assertNotIn("Použít", board)
        self.assertTrue(any(note.startswith("objednána oboustranná deska, data jsou pro prokovenou")
                            for note in self.mismatches()), self.mismatches())

    def test_broken_data_say_why_in_czech(self):
        browser.open_page(self.driver, self.server.base)
        for name, message in [("poskozena.zip", "je poškozený nebo to není archiv ZIP"),
                              ("crc.zip", "nesouhlasí CRC"),
                              ("bomba.zip", "je po rozbalení větší než 50 MB")]:
            with self.subTest(name):
                self.choose(self.zips[name])
                error = self.el("DataDeskyChyba")
                self.assertTrue(error.is_displayed())
                self.assertIn(message, error.text)
                self.assertTrue(error.text.startswith("Data desky nelze přečíst: "))
                self.assertFalse(self.el("DataDeskyNalez").is_displayed())
        # Good files after bad ones take the message away.
        self.choose(self.zips["panel.zip"])
        self.assertFalse(self.el("DataDeskyChyba").is_displayed())
        self.assertTrue(any(t.startswith("Drážkování: ano") for t in self.findings()))

    def test_page_gives_the_batch_calculators_json_byte_for_byte(self):
        browser.open_page(self.driver, self.server.base)
        loose = os.path.join(self.work, "deska-Edge_Cuts.gbr")
        with open(loose, "w", encoding="utf-8") as f:
            f.write(RECTANGULAR[0][1])
        for path in [*self.zips.values(), loose]:
            with self.subTest(os.path.basename(path)):
                native = subprocess.run(
                    [os.path.join(self.tools, "tessaroquint-quote"), "--board-data", path],
                    capture_output=True, check=False).stdout
                page = self.choose(path)["json"]
                self.assertEqual(page.encode() + b"\n", native)

    def test_card_at_phone_tablet_and_desktop_widths(self):
        with open(AXE, encoding="utf-8") as f:
            axe = f.read()
        try:
            for width in [360, 768, 1280]:
                with self.subTest(width=width):
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": 900, "deviceScaleFactor": 1,
                        "mobile": width < 600})
                    browser.open_page(self.driver, self.server.base)
                    self.choose(self.zips["prokovy.zip"])
                    buttons = self.driver.find_elements(
                        By.CSS_SELECTOR, "#DataDesky button:not([hidden])")
                    self.assertGreater(len(buttons), 3)
                    if width < 600:
                        for button in buttons:
                            self.assertGreaterEqual(button.size["height"], 44, button.text)
                            self.assertGreaterEqual(button.size["width"], 44, button.text)
                    card = self.el("DataDesky")
                    self.assertLessEqual(card.size["width"], width)
                    card.screenshot(os.path.join(self.out, f"board-card-{width}.png"))
                    self.driver.execute_script(axe)
                    self.assertEqual(self.driver.execute_async_script(RUN_AXE), [])
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


if __name__ == "__main__":
    browser.main()
