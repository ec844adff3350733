"""The web page for everyone: axe-core finds no accessibility fault at a phone's and a desktop's
width, before and after an order is priced, with the hints and the dialogs open; and an order can
be entered, priced and its quote copied with the keyboard alone. axe-core comes from npm
(tests/web/package.json; `npm ci --prefix tests/web`)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browser  # noqa: E402
import price_lists  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

AXE = os.environ.get("TESSAROQUINT_AXE", os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core", "axe.min.js"))

RUN_AXE = """
const done = arguments[arguments.length - 1];
axe.run(document, {resultTypes: ['violations']}).then(
    (r) => done(r.violations.map((v) => ({id: v.id, impact: v.impact, help: v.help,
        nodes: v.nodes.map((n) => n.target.join(' ') + ': ' + n.failureSummary)}))),
    (e) => done([{id: 'axe failed', help: String(e), nodes: []}]));
"""


class AccessTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(AXE):
            raise FileNotFoundError(f"{AXE} is missing: run npm ci --prefix tests/web")
        with open(AXE, encoding="utf-8") as f:
            cls.axe = f.read()
        cls.server = browser.SiteServer(browser.FOLDERS.site)
        cls.driver = browser.start_chromium()
        cls.driver.set_script_timeout(60)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()

    def el(self, element_id):
        return browser.element(self.driver, element_id)

    def active_id(self):
        return self.driver.execute_script("return document.activeElement.id")

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def violations(self):
        self.driver.execute_script(self.axe)
        return self.driver.execute_async_script(RUN_AXE)

    def assert_no_violations(self, state):
        found = self.violations()
        self.assertEqual(found, [], f"{state}: " + "\n".join(
            f"{v['id']} ({v['impact']}): {v['help']}\n  " + "\n  ".join(v["nodes"])
            for v in found))

    def test_axe_finds_nothing(self):
        try:
            for width in [360, 1280]:
                with self.subTest(width=width):
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": 800, "deviceScaleFactor": 1,
                        "mobile": width < 600})
                    browser.open_page(self.driver, self.server.base)
                    self.assert_no_violations("before pricing")
                    for field, text in [("X", "10"), ("Y", "8"), ("Pocet", "12")]:
                        self.el(field).send_keys(Keys.CONTROL, "a", Keys.NULL, text)
                    for button in ["Oboustranna", "Smaskou", "Cinovani", "StrojneVrtana",
                                   "Eagle"]:
                        self.el(button).send_keys(Keys.SPACE)
                    self.driver.execute_script(
                        "document.querySelectorAll('.napoveda button').forEach(b => b.click())")
                    self.assert_no_violations("priced, the hints open")
                    # A message in the status panel and beside the buttons.
                    self.el("Lakovani").send_keys(Keys.SPACE)
                    self.el("ZkopirovatKalkulaci").send_keys(Keys.ENTER)
                    self.assertNotEqual(self.el("ZpravaAkce").text, "")
                    self.assert_no_violations("an order that cannot be made")
                    self.el("Cinovani").send_keys(Keys.SPACE)
                    self.el("CenyPodlePoctu").send_keys(Keys.ENTER)
                    self.assertTrue(self.el("CenyDialog").is_displayed())
                    self.assert_no_violations("the price matrix open")
                    self.keys(Keys.ESCAPE)
                    self.el("Prokovena").send_keys(Keys.SPACE)
                    self.assertTrue(self.el("Informace").is_displayed())
                    self.assert_no_violations("the notice open")
                    self.keys(Keys.ESCAPE)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def tab_to(self, element_id, limit=120):
        """Presses Tab until the control has the focus, as a keyboard user would."""
        for _ in range(limit):
            if self.active_id() == element_id:
                return
            self.keys(Keys.TAB)
        self.fail(f"Tab never reached {element_id}")

    def test_order_and_copy_with_the_keyboard_alone(self):
        browser.open_page(self.driver, self.server.base)
        self.driver.execute_script(
            "window.copies = []; window.addEventListener('copy', e => copies.push("
            "e.clipboardData.getData('text/plain')))")
        self.assertEqual(self.active_id(), "X")
        self.keys("10", Keys.ENTER, "8", Keys.ENTER, "12")
        # In a radio group the arrows choose; Tab reaches the group's chosen button.
        for first, steps, chosen in [("Jednostranna", 1, "Oboustranna"),
                                     ("BezMasky", 1, "Smaskou"), ("Lakovani", 2, "Cinovani"),
                                     ("Nevrtana", 2, "StrojneVrtana"), ("NaPapire", 3, "Eagle")]:
            self.tab_to(first)
            for _ in range(steps):
                self.keys(Keys.ARROW_DOWN)
            self.assertEqual(self.active_id(), chosen)
            self.assertTrue(self.el(chosen).is_selected())
        # A hint opens from the keyboard.
        self.tab_to("Termin")
        self.keys(Keys.TAB)
        self.assertEqual(self.driver.execute_script(
            "return document.activeElement.getAttribute('aria-controls')"), "Napoveda-Termin")
        self.keys(Keys.ENTER)
        self.assertTrue(self.el("Napoveda-Termin").is_displayed())

        self.tab_to("CenyPodlePoctu")
        self.keys(Keys.ENTER)
        self.assertTrue(self.el("CenyDialog").is_displayed())
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.el("CenyDialog").is_displayed())

        self.tab_to("ZkopirovatKalkulaci")
        self.keys(Keys.ENTER)
        order = self.driver.execute_script("""
            const v = (id) => document.getElementById(id);
            const order = {X: v('X').value, Y: v('Y').value, Pocet: v('Pocet').value};
            for (const g of ['Deska', 'Maska', 'PovrchovaUprava', 'TypVrtani', 'TypPredlohy'])
                order[g] = document.querySelector(`input[name="${g}"]:checked`).id;
            order.Material = v('Material').selectedIndex;
            order.Termin = v('Termin').selectedIndex;
            return order;""")
        self.assertEqual(order["X"], "10")
        self.assertEqual(order["Pocet"], "12")
        data = os.path.join(browser.FOLDERS.site, browser.DATA_FILE)
        [answer] = price_lists.native_quotes(browser.FOLDERS.tools, data, [order], ["--quote"])
        self.assertEqual(self.driver.execute_script("return window.copies"), [answer["Kalkulace"]])
        self.assertEqual(self.el("ZpravaAkce").text, "Kalkulace je ve schránce.")


if __name__ == "__main__":
    browser.main()
