"""The web page in headless Chromium: what the order window does, done on the page by keyboard and
mouse, with the labels compared with the native batch calculator; a missing or damaged price list;
no request beyond the page's own files; the layout at 1280 and at 360 pixels wide."""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browser  # noqa: E402
import price_lists  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402

# The tables of "Proč tato cena?": per figure its caption and the cells of its rows.
STEP_TABLES = """
return [...document.querySelectorAll("#Rozpis table")].map((table) => ({
    field: table.dataset.field,
    caption: table.caption.textContent,
    rows: [...table.tBodies[0].rows].map((row) => [...row.cells].map((cell) => cell.textContent)),
}));
"""


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folders = browser.FOLDERS
        cls.tools = folders.tools
        cls.out = folders.out
        cls.work = tempfile.mkdtemp(prefix="tessaroquint-web-")
        cls.default_data = os.path.join(folders.site, browser.DATA_FILE)

        # Lists that share some names between the board types, in other letter case.
        prices = price_lists.load_default(folders.source)
        tables = prices["tables"]
        tables["MaterialyJ"] = [["FR4 1,5 mm", "1", "1"], ["Čtvrtý", "1,1", "1"],
                                ["Jen jednostranný", "1,2", "1"]]
        tables["MaterialyO"] = [["FR4 2,0 mm", "1,15", "2"], ["ČTVRTÝ", "1,1", "2"]]
        tables["ExJ"] = [["Expres", "100"], ["Zrychlený", "30"], ["Standard J", "0"]]
        tables["ExO"] = [["EXPRES", "100"], ["Standard O", "0"]]
        prices["settings"]["IndexJ"] = "2"
        prices["settings"]["IndexO"] = "1"
        cls.lists_data = price_lists.write_data_file(prices, cls.tools, cls.work, "lists")

        # The default list with a rounding setting (the last but two lines) that is no number.
        with open(cls.default_data, "rb") as f:
            lines = f.read().split(b"\r\n")
        lines[-4] = b"abc"
        cls.damaged_data = os.path.join(cls.work, "damaged.DAT")
        with open(cls.damaged_data, "wb") as f:
            f.write(b"\r\n".join(lines))
        cls.damaged_line = len(lines) - 3

        # The default list cut off within the film term table, as an interrupted upload leaves it.
        cls.short_lines = 8500
        cls.short_data = os.path.join(cls.work, "short.DAT")
        with open(cls.short_data, "wb") as f:
            f.write(b"\r\n".join(lines[:cls.short_lines]) + b"\r\n")

        # The default list padded to 40 MB, beyond what any of the programs reads.
        cls.large_size = 40 * 1024 * 1024
        cls.large_data = os.path.join(cls.work, "large.DAT")
        with open(cls.default_data, "rb") as f:
            whole = f.read()
        with open(cls.large_data, "wb") as f:
            f.write(whole + b"\r\n" * ((cls.large_size - len(whole)) // 2))

        cls.server = browser.SiteServer(folders.site)
        cls.lists_url = cls.server.add_price_list("seznamy", cls.lists_data)
        cls.missing_url = cls.server.add_price_list("chybi", None)
        cls.damaged_url = cls.server.add_price_list("poskozeny", cls.damaged_data)
        cls.short_url = cls.server.add_price_list("kratky", cls.short_data)
        cls.large_url = cls.server.add_price_list("velky", cls.large_data)
        cls.driver = browser.start_chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def open(self, url=None):
        browser.open_page(self.driver, url or self.server.base)

    def el(self, element_id):
        return browser.element(self.driver, element_id)

    def text_of(self, element_id):
        """The text as the page holds it, no-break spaces and all."""
        return self.driver.execute_script(
            "return document.getElementById(arguments[0]).textContent", element_id)

    def focused_id(self):
        return self.driver.execute_script("return document.activeElement.id")

    def assert_text_selected(self, element_id):
        start, end, length = self.driver.execute_script(
            "const f = document.getElementById(arguments[0]);"
            "return [f.selectionStart, f.selectionEnd, f.value.length];", element_id)
        self.assertEqual((start, end), (0, length), f"text of {element_id} not selected")

    def type_into(self, element_id, text):
        field = self.el(element_id)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text if text else Keys.BACKSPACE)

    def assert_native_labels(self, data_path):
        """Every label equals the native batch calculator's answer to the form as it stands."""
        order = browser.read_order(self.driver)
        [answer] = price_lists.native_quotes(self.tools, data_path, [order])
        shown = browser.labels(self.driver)
        for label in browser.LABELS:
            if label == "PocetPredloh" and answer[label] is None:
                continue  # an early end leaves the label as it was
            self.assertEqual(shown[label], answer[label], f"{label} of {order}")
        for name in ["Material", "Termin"]:
            state = browser.list_state(self.driver, name)
            selected = state["items"][state["index"]] if state["index"] >= 0 else None
            self.assertEqual(selected, answer[name], name)

    def test_start_enter_ring_and_selected_text(self):
        self.open()
        self.assertEqual(self.focused_id(), "X")
        self.assert_text_selected("X")
        material = browser.list_state(self.driver, "Material")
        term = browser.list_state(self.driver, "Termin")
        self.assertEqual(material["index"], 0)
        self.assertEqual(term["index"], len(term["items"]) - 1, "the standard term")
        self.assert_native_labels(self.default_data)

        self.el("X").send_keys("12,5")
        for expected in ["Y", "Pocet", "PocetMotivu", "X", "Y"]:
            self.driver.switch_to.active_element.send_keys(Keys.ENTER)
            self.assertEqual(self.focused_id(), expected)
            self.assert_text_selected(expected)
        self.driver.switch_to.active_element.send_keys("8")
        self.assertEqual(self.el("X").get_attribute("value"), "12,5")
        self.assertEqual(self.el("Y").get_attribute("value"), "8")
        self.assert_native_labels(self.default_data)

        # Enter elsewhere moves nothing.
        self.el("DigitalizacePocet").click()
        self.el("DigitalizacePocet").send_keys(Keys.ENTER)
        self.assertEqual(self.focused_id(), "DigitalizacePocet")

    def test_board_type_keeps_choices_the_new_lists_hold(self):
        cases = [
            # chosen on single-sided, then on double-sided, then on single-sided again
            (("Čtvrtý", "Expres"), ("ČTVRTÝ", "EXPRES"), ("Čtvrtý", "Expres")),
            # no match: the default material (IndexO 1, then IndexJ 2) and the standard term
            (("Jen jednostranný", "Zrychlený"), ("FR4 2,0 mm", "Standard O"),
             ("Čtvrtý", "Standard J")),
        ]
        for chosen, double_sided, single_sided in cases:
            with self.subTest(chosen=chosen):
                self.open(self.lists_url)
                self.assertEqual(browser.list_state(self.driver, "Material")["index"], 1,
                                 "IndexJ 2 selects the second material")
                self.type_into("X", "10")
                self.type_into("Y", "7")
                Select(self.el("Material")).select_by_visible_text(chosen[0])
                Select(self.el("Termin")).select_by_visible_text(chosen[1])
                self.assert_native_labels(self.lists_data)
                for button, items, expected in [
                        ("Oboustranna", (["FR4 2,0 mm", "ČTVRTÝ"], ["EXPRES", "Standard O"]),
                         double_sided),
                        ("Jednostranna", (["FR4 1,5 mm", "Čtvrtý", "Jen jednostranný"],
                                          ["Expres", "Zrychlený", "Standard J"]), single_sided)]:
                    self.el(button).click()
                    for name, list_items, selected in zip(["Material", "Termin"], items, expected):
                        state = browser.list_state(self.driver, name)
                        self.assertEqual(state["items"], list_items)
                        self.assertEqual(state["items"][state["index"]], selected, name)
                    self.assert_native_labels(self.lists_data)

    def test_plated_through_shows_the_notice_and_goes_back_to_double_sided(self):
        self.open(self.lists_url)
        self.type_into("X", "5")
        self.type_into("Y", "5")
        dialog_open = "return document.getElementById('Informace').open"
        for close in [Keys.ESCAPE, Keys.ENTER, "button"]:
            with self.subTest(close=close):
                before = (browser.list_state(self.driver, "Material"),
                          browser.list_state(self.driver, "Termin"), browser.labels(self.driver),
                          self.el("Oboustranna").is_selected())
                self.el("Prokovena").click()
                self.assertTrue(self.driver.execute_script(dialog_open))
                self.assertIn("Ceny prokovených desek zatím nejsou v tomto ceníku obsaženy,",
                              self.el("Informace").text)
                self.assertIn("rádi Vám je sdělíme na dotaz.", self.el("Informace").text)
                if close == "button":
                    self.el("InformaceOK").click()
                else:
                    self.driver.switch_to.active_element.send_keys(close)
                browser.wait_for_notice_gone(self.driver)
                self.assertTrue(self.el("Oboustranna").is_selected())
                self.assertFalse(self.el("Prokovena").is_selected())
                self.assertEqual(browser.list_state(self.driver, "Material")["items"],
                                 ["FR4 2,0 mm", "ČTVRTÝ"])
                if before[3]:
                    # From double-sided it ends where it began.
                    self.assertEqual((browser.list_state(self.driver, "Material"),
                                      browser.list_state(self.driver, "Termin"),
                                      browser.labels(self.driver)), before[:3])
                self.assert_native_labels(self.lists_data)

    def test_milling_and_scoring_enable_their_fields(self):
        self.open()
        groups = {"Frezovani": ["FR1", "FR2", "FR3"], "Drazkovani": ["DrazkaX", "DrazkaY"]}
        for box, fields in groups.items():
            with self.subTest(box=box):
                for field in fields:
                    self.assertFalse(self.el(field).is_enabled())
                self.el(box).click()
                for field in fields:
                    self.assertTrue(self.el(field).is_enabled())
                self.type_into(fields[0], "3")
                self.assert_native_labels(self.default_data)
                self.el(box).click()
                self.assertFalse(self.el(fields[0]).is_enabled())
                self.assertEqual(self.el(fields[0]).get_attribute("value"), "3")
                self.assert_native_labels(self.default_data)
        spin_buttons = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('button[data-spin]'), b => b.disabled)")
        self.assertEqual(spin_buttons, [True] * 4)

    def test_layout_fields_keep_to_1_to_500_when_left(self):
        self.open()
        self.type_into("X", "10")
        self.type_into("Y", "10")
        self.type_into("Pocet", "40")
        self.el("Drazkovani").click()
        cases = [
            # typed, text while in the field, text once left
            ("999", "999", "500"),
            ("0", "0", "1"),
            ("-7", "-7", "1"),
            ("+4", "+4", "+4"),
            ("1,5", "1,5", "1,5"),
            ("2a.b", "2.", "2."),  # letters are refused; the point separates decimals as the comma does
            ("2.5", "2.5", "2.5"),
            ("", "", ""),
        ]
        for typed, while_in, left in cases:
            with self.subTest(typed=typed):
                self.type_into("DrazkaX", typed)
                self.assertEqual(self.el("DrazkaX").get_attribute("value"), while_in)
                self.assert_native_labels(self.default_data)
                self.el("DrazkaX").send_keys(Keys.TAB)
                self.assertEqual(self.el("DrazkaX").get_attribute("value"), left)
                self.assert_native_labels(self.default_data)

        steps = [("500", Keys.ARROW_UP, "500"), ("7", Keys.ARROW_DOWN, "6"), ("x", Keys.ARROW_UP, "2"),
                 ("1", Keys.ARROW_DOWN, "1")]
        for start, key, expected in steps:
            with self.subTest(start=start, key=key):
                self.type_into("DrazkaY", start.replace("x", ""))
                self.el("DrazkaY").send_keys(key)
                self.assertEqual(self.el("DrazkaY").get_attribute("value"), expected)
                self.assert_native_labels(self.default_data)
        self.type_into("DrazkaY", "3")
        self.driver.find_element("css selector", "button[data-spin=DrazkaY][data-step='1']").click()
        self.assertEqual(self.el("DrazkaY").get_attribute("value"), "4")
        self.assertEqual(self.focused_id(), "DrazkaY")
        self.assert_native_labels(self.default_data)

    def test_missing_or_damaged_price_list(self):
        cases = [
            (self.missing_url, "Ceník (soubor Tessaroquint.DAT) na serveru není."),
            (self.damaged_url, "Ceník (soubor Tessaroquint.DAT) je poškozený a nelze ho přečíst "
             f"(Invalid numeric input (line {self.damaged_line}))."),
            # The rule of the desktop programs, in their words.
            (self.large_url, "Ceník (soubor Tessaroquint.DAT) je poškozený a nelze ho přečíst "
             f"(File too large ({self.large_size} bytes); a price data file holds at most 32 MB)."),
            # Cut off by an interrupted upload: its prices may be wrong, so none is given.
            (self.short_url, "Ceník (soubor Tessaroquint.DAT) na serveru není celý."),
        ]
        for url, message in cases:
            with self.subTest(url=url):
                self.open(url)
                box = self.el("ZpravaCeniku")
                self.assertTrue(box.is_displayed())
                self.assertTrue(box.text.startswith(message), box.text)
                self.assertIn("Ceny proto nelze spočítat", box.text)
                self.assertEqual(browser.list_state(self.driver, "Material"),
                                 {"items": [], "index": -1})
                self.assertEqual(browser.list_state(self.driver, "Termin"),
                                 {"items": [], "index": -1})
                shown = browser.labels(self.driver)
                self.assertEqual(shown["CenaCelkem"], "0,00")
                self.assertEqual(shown["Plocha"], "0,00 dm2")
                self.assertEqual(shown["PocetPredloh"], "1")
                # The form still works on what it has: the areas need no price list.
                self.type_into("X", "10")
                self.type_into("Y", "10")
                self.el("NaFilmu").click()
                shown = browser.labels(self.driver)
                self.assertEqual(shown["Plocha"], "1.00 dm2")
                self.assertIn(shown["CenaCelkem"], ["0,00", "0.00", ""])
                self.assertEqual(self.el("SouhrnCelkem").text, "–")
                # No quote either, and the customer is told why.
                self.driver.execute_script(
                    "window.copies = 0; window.addEventListener('copy', () => ++copies)")
                self.el("ZkopirovatKalkulaci").click()
                self.assertEqual(self.driver.execute_script("return window.copies"), 0)
                self.assertIn("Ceník Tessaroquint.DAT", self.el("ZpravaAkce").text)
                # Nor can the order be shared, saved or opened: the buttons say why, and so
                # does the note beside them.
                note = self.el("ZpravaZakazky")
                self.assertTrue(note.is_displayed())
                self.assertGreater(note.size["width"], 100)
                self.assertTrue(note.text.startswith(
                    "Zakázku teď nelze sdílet, uložit ani otevřít: bez ceníku"), note.text)
                for button in ["OdkazNaZakazku", "UlozitZakazku", "OtevritZakazku"]:
                    self.assertFalse(self.el(button).is_enabled(), button)
                    self.assertEqual(self.el(button).get_attribute("title"), note.text, button)
        self.open()
        self.assertFalse(self.el("ZpravaCeniku").is_displayed())
        self.assertEqual(self.el("ZpravaZakazky").text, "")
        self.assertEqual(self.el("OdkazNaZakazku").get_attribute("title"), "")

    def test_refused_form_clears_the_figures_and_says_why(self):
        self.enter_board_order("12")
        self.assertEqual(browser.labels(self.driver)["CenaCelkem"], "5762.00")
        # Half of a surrogate pair, pasted: the input events of a paste, with text no form can
        # hold as UTF-8.
        self.el("X").click()
        self.driver.execute_script("document.execCommand('insertText', false, '10\\uD800');")
        shown = browser.labels(self.driver)
        self.assertEqual(shown["Info"],
                         "Pole „Rozměr X“ obsahuje neplatný znak; zakázku nelze spočítat.")
        self.assertEqual({label: shown[label] for label in browser.LABELS if label != "Info"},
                         {label: "" for label in browser.LABELS if label != "Info"})
        # Typed again, the order is priced as the batch calculator prices it.
        self.type_into("X", "10")
        self.assert_native_labels(self.default_data)

    def test_why_this_price_lists_the_steps_of_the_batch_calculator(self):
        self.enter_board_order("12")
        self.assertIsNone(self.el("ProcTatoCena").get_attribute("open"))
        self.driver.execute_script(
            "document.querySelector('#ProcTatoCena > summary').scrollIntoView()")
        self.driver.find_element("css selector", "#ProcTatoCena > summary").click()
        # The steps are drawn at the section's toggle event, which the browser sends as a task of
        # its own after the click, so they can come a moment after it.
        shown = WebDriverWait(self.driver, 10).until(lambda d: d.execute_script(STEP_TABLES))
        order = browser.read_order(self.driver)
        [answer] = price_lists.native_quotes(self.tools, self.default_data, [order],
                                             ["--explain"])
        expected = {}
        for step in answer["Rozpis"]:
            place = " › ".join(step[key] for key in ("table", "row", "column") if step.get(key))
            expected.setdefault(step["field"], []).append(
                [step["text"], step["after"], place, step.get("read", "")])
        self.assertEqual([table["field"] for table in shown],
                         [field for field in browser.LABELS if field in expected])
        labels = browser.labels(self.driver)
        for table in shown:
            self.assertEqual(table["rows"], expected[table["field"]], table["field"])
            self.assertTrue(table["caption"].endswith(": " + labels[table["field"]]),
                            table["caption"])
        # Open, the steps follow the order.
        self.type_into("Pocet", "40")
        total = [t for t in self.driver.execute_script(STEP_TABLES) if t["field"] == "CenaCelkem"]
        self.assertTrue(
            total[0]["caption"].endswith(": " + browser.labels(self.driver)["CenaCelkem"]))
        self.assertIn("40 ks", total[0]["rows"][0][0])
        # An order without a price ends with the check that failed.
        self.el("Lakovani").click()
        board = [t for t in self.driver.execute_script(STEP_TABLES) if t["field"] == "Cena"][0]
        self.assertEqual(board["rows"][-1][0], browser.labels(self.driver)["Info"])
        self.assertEqual(board["rows"][-1][1], "Chyba! ")

    def enter_board_order(self, count):
        """10 × 8 cm, double-sided, mask, tin, machine drilling, EAGLE data: on the default price
        list 12 pieces cost more than 13."""
        self.open()
        self.type_into("X", "10")
        self.type_into("Y", "8")
        self.type_into("Pocet", count)
        for button in ["Oboustranna", "Smaskou", "Cinovani", "StrojneVrtana", "Eagle"]:
            self.el(button).click()

    def test_price_matrix_equals_the_batch_calculator_and_a_cell_sets_count_and_term(self):
        self.enter_board_order("12")
        order = browser.read_order(self.driver)
        [answer] = price_lists.native_quotes(self.tools, self.default_data, [order],
                                             ["--price-table"])
        expected = answer["CenyPodlePoctu"]
        self.el("CenyPodlePoctu").click()
        self.assertTrue(self.el("CenyDialog").is_displayed())
        shown = self.driver.execute_script("""
            const t = document.getElementById('CenyTabulka');
            return {terms: Array.from(t.tHead.rows[0].cells).slice(1).map(c => c.firstChild.textContent),
                    dispatch: Array.from(t.tHead.rows[0].cells).slice(1).map(
                        c => (c.querySelector('.expedice') || {}).textContent),
                    rows: Array.from(t.tBodies[0].rows, r => ({
                        head: r.cells[0].textContent, typed: r.className === 'zadano',
                        cells: Array.from(r.cells).slice(1).map(c => ({
                            text: c.querySelector('button').innerText,
                            title: c.querySelector('button').title}))})),
                    hints: document.getElementById('CenyLevneji').textContent.split('\\n')};""")
        self.assertEqual(shown["terms"], expected["Terminy"])
        # Every default term names its duration, so every heading carries its dispatch day.
        for dispatch in shown["dispatch"]:
            self.assertRegex(dispatch or "", r"^expedice nejpozději \d{1,2}\. \d{1,2}\. \d{4}$")
        cheaper = {(hint["Pocet"], hint["Termin"]): hint for hint in expected["Levneji"]}
        reasons = []
        self.assertEqual(len(shown["rows"]), len(expected["Radky"]))
        for row, want in zip(shown["rows"], expected["Radky"]):
            self.assertEqual(row["head"], want["Pocet"] + " ks" + (" (zadáno)" if want["Zadano"]
                                                                    else ""))
            self.assertEqual(row["typed"], want["Zadano"])
            for term, cell, price in zip(expected["Terminy"], row["cells"], want["Ceny"]):
                if "Chyba" in price:
                    if price["Chyba"] not in reasons:
                        reasons.append(price["Chyba"])
                    lines = ["nelze – na dotaz"]
                    if (want["Pocet"], term) not in cheaper:
                        self.assertEqual(cell["title"], price["Chyba"])
                else:
                    lines = [price["CenaCelkem"], price["CenaZaKus"] + " / ks"]
                hint = cheaper.get((want["Pocet"], term))
                if hint:
                    lines.append(hint["LevnejsiPocet"] + " ks vyjde levněji")
                self.assertEqual(cell["text"].split("\n"), lines, f"{want['Pocet']} ks, {term}")
        # The typed count's hint comes first, with both totals; every reason is written out.
        self.assertEqual(shown["hints"][0],
                         "13 ks vyjde levněji než 12 ks (Expres 4 dny: 10272.00 místo 11449.00)")
        self.assertIn("13 ks vyjde levněji než 12 ks (Standard 12 dnů: 5174.00 místo 5762.00)",
                      shown["hints"])
        self.assertTrue(reasons, "the table holds no impossible cell to show")
        self.assertEqual(shown["hints"][-len(reasons):],
                         [f"Nelze – na dotaz: {reason}" for reason in reasons])

        # A cell sets its count and term in the form, which is priced as typed.
        row = [r["Pocet"] for r in expected["Radky"]].index("20")
        self.driver.execute_script(
            "document.querySelector(`#CenyTabulka button[data-row='${arguments[0]}']"
            "[data-column='1']`).click()", row)
        self.assertFalse(self.el("CenyDialog").is_displayed())
        self.assertEqual(self.el("Pocet").get_attribute("value"), "20")
        self.assertEqual(browser.list_state(self.driver, "Termin")["index"], 1)
        self.assert_native_labels(self.default_data)
        self.assertEqual(self.el("CenaCelkem").get_attribute("value"),
                         expected["Radky"][row]["Ceny"][1]["CenaCelkem"])

    def test_copied_and_mailed_quote_is_the_batch_calculators(self):
        # Every option: a quote too long for a mail link, which then goes to the clipboard.
        long_order = [("FR1", "20"), ("FR2", "5"), ("DrazkaX", "2"), ("DrazkaY", "2"),
                      ("DigitalizacePocet", "150")]
        for count, extra in [("12", []), ("24", long_order)]:
            with self.subTest(count=count):
                self.enter_board_order(count)
                if extra:
                    for box in ["Frezovani", "Drazkovani", "DigitalizaceVse"]:
                        self.el(box).click()
                    self.el("OboustrannyPotisk").click()
                    for field, text in extra:
                        self.type_into(field, text)
                order = browser.read_order(self.driver)
                [answer] = price_lists.native_quotes(self.tools, self.default_data, [order],
                                                     ["--quote"])
                quote = answer["Kalkulace"]
                # What the page puts on the clipboard, seen after its own copy handler.
                self.driver.execute_script(
                    "window.copies = []; window.addEventListener('copy', e => copies.push("
                    "[e.clipboardData.getData('text/plain'), e.clipboardData.getData('text/html')]))")

                self.el("ZkopirovatKalkulaci").click()
                [[plain, html]] = self.driver.execute_script("return window.copies")
                self.assertEqual(plain, quote)
                self.assertIn("<html", html)
                self.assertIn("Orientační kalkulace plošného spoje", html)
                self.assertEqual(self.el("ZpravaAkce").text, "Kalkulace je ve schránce.")

                link = self.el("OdeslatPoptavku")
                link.click()
                href = link.get_attribute("href")
                self.assertLess(len(href), 2000)
                address, query = href.removeprefix("mailto:").split("?", 1)
                self.assertEqual(address, "info@velmorand.example")
                fields = urllib.parse.parse_qs(query)
                self.assertEqual(fields["subject"],
                                 [f"Poptávka DPS 10 × 8 cm, {count} ks, {answer['Termin']}"])
                body = fields["body"][0].replace("\r\n", "\n")
                self.assertTrue(body.startswith("Dobrý den,"), body)
                self.assertIn("\nJméno: \nFirma: \nTelefon: \n", body)
                # The staff open the order from the mail's last line: the order the page shows.
                sent = json.loads(body.rstrip("\n").splitlines()[-1])
                self.assertEqual(str(sent["Pocet"]), count)
                copies = self.driver.execute_script("return window.copies")
                total = next(line for line in quote.splitlines()
                             if line.startswith("Celkem s DPH"))
                if len(copies) == 2:
                    # Too long for a link: the whole quote went to the clipboard instead.
                    self.assertNotIn(total, body)
                    self.assertEqual(copies[1][0], quote)
                    self.assertTrue(self.el("ZpravaAkce").text.startswith(
                        "Kalkulace se do odkazu nevešla. Je ve schránce"))
                else:
                    self.assertIn(total, body)
                    self.assertEqual(len(copies), 1)
                if extra:
                    self.assertEqual(len(copies), 2)

    def test_no_request_leaves_the_page_but_the_price_list(self):
        # The browser's own start page is not the page's doing: leave it, then empty the log.
        self.driver.get("about:blank")
        browser.requested_urls(self.driver)
        self.open()
        self.type_into("X", "10")
        self.el("Smaskou").click()
        self.driver.execute_script("document.querySelector('.kontakt a').scrollIntoView()")
        urls = browser.requested_urls(self.driver)
        own = {self.server.base + name for name in
               ["", "page.css", "page.js", "explain.js", "tessaroquint.js", "tessaroquint.wasm",
                browser.DATA_FILE, "share.js", "board.js", "sw.js", "manifest.webmanifest", "icon-192.png",
                "icon-512.png"]}
        outside = [url for url in urls if url not in own and not url.startswith("data:")]
        self.assertEqual(outside, [])
        self.assertEqual(urls.count(self.server.base + browser.DATA_FILE), 1)

    def set_viewport(self, width, height):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})

    def fill_sample_order(self):
        self.type_into("X", "10")
        self.type_into("Y", "8,5")
        self.type_into("Pocet", "25")
        # By keyboard: on a phone the summary bar at the bottom of the screen may cover a button
        # that WebDriver scrolls to the screen's edge before it clicks.
        for button in ["Smaskou", "Cinovani", "StrojneVrtana", "Eagle"]:
            self.el(button).send_keys(Keys.SPACE)

    def capture(self, name):
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
        with open(os.path.join(self.out, name), "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    LAYOUT_PROBLEMS = """
        const width = arguments[0];
        const out = [];
        const root = document.documentElement;
        if (root.scrollWidth > width || root.clientWidth !== width)
            out.push(`scrolls sideways: ${root.scrollWidth} in ${root.clientWidth} of ${width}`);
        const rect = (e) => e.getBoundingClientRect();
        const name = (e) => e.id || e.className || e.tagName;
        // The blocks of the page lie side by side or one under another, never over each other.
        const blocks = [...new Set([...document.querySelectorAll('.skupiny > *'),
            ...document.querySelectorAll('.celkem, .ceny, .akce, .kontakt')])];
        for (let i = 0; i < blocks.length; ++i) {
            const a = rect(blocks[i]);
            if (a.left < 0 || a.right > width + 0.5)
                out.push(`${name(blocks[i])} beyond the screen: ${a.left}..${a.right}`);
            for (let j = i + 1; j < blocks.length; ++j) {
                const b = rect(blocks[j]);
                if (a.left < b.right - 0.5 && b.left < a.right - 0.5
                        && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5)
                    out.push(`${name(blocks[i])} overlaps ${name(blocks[j])}`);
            }
            // Nothing sticks out of its block.
            for (const c of blocks[i].querySelectorAll('input, select, button, output, label')) {
                const r = rect(c);
                if (r.width > 0 && (r.left < a.left - 0.5 || r.right > a.right + 0.5))
                    out.push(`${name(c)} sticks out of ${name(blocks[i])}: ${r.left}..${r.right}`
                        + ` in ${a.left}..${a.right}`);
            }
        }
        // Every item of a list is shown whole when selected: its text fits beside the arrow.
        const measure = document.createElement('canvas').getContext('2d');
        for (const list of document.querySelectorAll('select')) {
            const style = getComputedStyle(list);
            measure.font = style.font;
            const room = list.clientWidth - parseFloat(style.paddingLeft)
                - parseFloat(style.paddingRight) - 20;
            if (list.options.length === 0)
                out.push(`${list.id} is empty`);
            for (const option of list.options) {
                const needed = measure.measureText(option.text).width;
                if (needed > room)
                    out.push(`${list.id} cuts "${option.text}": ${needed} in ${room}`);
            }
        }
        return out;"""

    def test_layout_holds_at_every_width(self):
        """No sideways scrolling, no overlapping blocks and no cut list items from a small phone
        to a wide screen, for both board types' lists, with every hint opened; pictures of
        three widths to look at."""
        try:
            for width in [320, 360, 414, 600, 768, 820, 1024, 1280, 1440, 1920]:
                with self.subTest(width=width):
                    self.set_viewport(width, 800)
                    self.open()
                    self.fill_sample_order()
                    # The whole page in one viewport, so that the summary, which stays in
                    # sight while the page scrolls, is measured and pictured in its place.
                    height = self.driver.execute_script(
                        "return document.documentElement.scrollHeight")
                    self.set_viewport(width, height)
                    self.assertEqual(self.driver.execute_script(self.LAYOUT_PROBLEMS, width), [])
                    if width in (360, 768, 1280):
                        self.capture(f"page-{width}.png")
                    self.el("Oboustranna").send_keys(Keys.SPACE)
                    self.driver.execute_script(
                        "document.querySelectorAll('.napoveda button').forEach(b => b.click())")
                    height = self.driver.execute_script(
                        "return document.documentElement.scrollHeight")
                    self.set_viewport(width, height)
                    self.assertEqual(self.driver.execute_script(self.LAYOUT_PROBLEMS, width), [])
                    if width == 360:
                        self.capture(f"napovedy-{width}.png")
                    # The price matrix over the form, as the screen shows it.
                    self.set_viewport(width, 800)
                    self.el("CenyPodlePoctu").send_keys(Keys.ENTER)
                    if width in (360, 1280):
                        self.capture(f"ceny-{width}.png")
                    box = self.driver.execute_script(
                        "const d = document.getElementById('CenyDialog').getBoundingClientRect();"
                        "return [d.left, d.right, d.bottom];")
                    self.assertGreaterEqual(box[0], 0)
                    self.assertLessEqual(box[1], width, "the price matrix is wider than the screen")
                    self.assertLessEqual(box[2], 800, "the price matrix is taller than the screen")
                    self.el("CenyZavrit").click()
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_summary_stays_in_sight(self):
        """Beside the form on a wide screen, at the bottom of a phone's screen, wherever the
        page is scrolled; on a phone every control can still be reached and hit."""
        try:
            for width, height in [(360, 640), (768, 1024), (1280, 800)]:
                with self.subTest(width=width):
                    self.set_viewport(width, height)
                    self.open()
                    self.fill_sample_order()
                    for place in ["0", "document.documentElement.scrollHeight / 3",
                                  "document.querySelector('.digitalizace').offsetTop"]:
                        box = self.driver.execute_script(
                            f"window.scrollTo(0, {place});"
                            "const r = document.querySelector('.celkem').getBoundingClientRect();"
                            "return {top: r.top, bottom: r.bottom, left: r.left};")
                        self.assertGreaterEqual(box["top"], -0.5, place)
                        self.assertLessEqual(box["bottom"], height + 0.5, place)
                    if width >= 900:
                        form = self.driver.execute_script(
                            "return document.querySelector('.skupiny').getBoundingClientRect().right")
                        self.assertGreaterEqual(box["left"], form, "the summary is not beside the form")
                    if width < 600:
                        # The bar covers nothing a finger must reach: WebDriver-free hit test.
                        problems = self.driver.execute_script("""
                            const out = [];
                            for (const c of document.querySelectorAll('.skupiny :is(input, select, button)')) {
                                c.scrollIntoView({block: 'center'});
                                const r = c.getBoundingClientRect();
                                const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
                                if (r.width < 12 || r.height < 12)
                                    out.push(c.id + ' too small: ' + r.width + 'x' + r.height);
                                else if (hit !== c && !(c.labels && Array.from(c.labels).includes(hit)))
                                    out.push((c.id || c.textContent) + ' covered by ' + (hit ? hit.outerHTML.slice(0, 60) : 'nothing'));
                            }
                            return out;""")
                        self.assertEqual(problems, [])
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_summary_figures(self):
        self.open()
        # A board of no size has no quote: nothing to sum up yet.
        self.assertEqual(self.el("SouhrnCelkem").text, "–")
        self.assertTrue(self.el("SouhrnPoznamka").text.startswith("Deska nemá rozměr"))
        self.enter_board_order("12")
        order = browser.read_order(self.driver)
        [answer] = price_lists.native_quotes(self.tools, self.default_data, [order], ["--quote"])
        quote = answer["Kalkulace"]
        line = lambda label: next(  # noqa: E731
            l for l in quote.splitlines() if l.startswith(label + ":")).split(": ", 1)[1]
        self.assertEqual(self.text_of("SouhrnCelkem"), line("Celkem s DPH"))
        self.assertEqual(self.text_of("SouhrnBezDPH"), line("Celkem bez DPH"))
        self.assertEqual(self.text_of("SouhrnDPH"), line("DPH 21 %"))
        self.assertEqual(self.text_of("SouhrnCelkem"), "5\u00a0762,00 Kč")
        self.assertEqual(self.el("SouhrnZaKus").text, "480,17 Kč")  # 5 762,00 ÷ 12
        self.assertRegex(self.el("SouhrnExpedice").text, r"^\d{1,2}\. \d{1,2}\. \d{4}$")
        self.assertIn("expedice nejpozději " + self.el("SouhrnExpedice").text, quote)
        self.assertFalse(self.el("SouhrnPoznamka").is_displayed())
        headings = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.ceny .hlavicka-cen'), e => e.textContent)")
        self.assertEqual(headings, ["Kč", "s DPH", "bez DPH"])
        # An order that cannot be made (machine drilled and lacquered) has no total.
        self.el("Lakovani").click()
        self.assertEqual(self.el("SouhrnCelkem").text, "–")
        # Scoring at an express term: the labels show what the run gives, but that is no price,
        # and the page neither sums it up nor hands it out as a quote.
        self.el("Cinovani").click()
        self.el("Drazkovani").click()
        self.type_into("DrazkaX", "2")
        self.type_into("DrazkaY", "2")
        terms = Select(self.el("Termin"))
        terms.select_by_index(len(terms.options) - 2)
        conflict = "Drážkování nelze dělat s expresním termínem !!"
        self.assertEqual(self.el("Info").get_attribute("value"), conflict)
        self.assertNotEqual(self.el("CenaCelkem").get_attribute("value"), "")
        self.assertEqual(self.el("SouhrnCelkem").text, "–")
        self.assertEqual(self.el("SouhrnPoznamka").text, conflict)
        self.driver.execute_script(
            "window.copies = 0; window.addEventListener('copy', () => copies++)")
        self.el("ZkopirovatKalkulaci").click()
        self.assertEqual(self.driver.execute_script("return window.copies"), 0)
        self.assertTrue(self.el("ZpravaAkce").text.startswith("Kalkulaci nelze vystavit"))
        self.assertIn(conflict, self.el("ZpravaAkce").text)
        link = self.el("OdeslatPoptavku")
        link.click()
        body = urllib.parse.parse_qs(link.get_attribute("href").split("?", 1)[1])["body"][0]
        self.assertIn("prosím o Vaši odpověď", body)
        self.assertIn(conflict, body)

    def test_print_gives_the_quote_not_the_form(self):
        self.enter_board_order("12")
        # The browser's print dialog stands in for the printer WebDriver drives below.
        self.driver.execute_script("window.printed = 0; window.print = () => ++window.printed")
        self.el("TiskPDF").click()
        self.assertEqual(self.driver.execute_script("return window.printed"), 1)
        self.assertTrue(self.driver.execute_script("return !!document.querySelector('#Tisk h2')"),
                        "nothing to print")
        pdf = os.path.join(self.out, "kalkulace.pdf")
        with open(pdf, "wb") as f:
            f.write(base64.b64decode(self.driver.print_page()))
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True,
                              text=True).stdout.replace("\u00a0", " ")
        order = browser.read_order(self.driver)
        [answer] = price_lists.native_quotes(self.tools, self.default_data, [order], ["--quote"])
        quote = answer["Kalkulace"].replace("\u00a0", " ")
        number = re.search(r"č\. (\d{8}-[0-9a-f]{16})\b", quote).group(1)
        date = re.search(r"^Datum: (.*)$", quote, re.M).group(1)
        for expected in ["Celkem s DPH", "5 762,00 Kč", number, date]:
            self.assertIn(expected, text)
        for form_text in ["Rozměr X", "Zkopírovat kalkulaci", "Tisk / PDF", "Odeslat poptávku",
                          "Souhrn zakázky", "Kontakt"]:
            self.assertNotIn(form_text, text)

        # The browser's own print command prints the quote of the order as it now stands, and
        # says why where there is none.
        self.type_into("Pocet", "13")
        self.assertRegex(self.printed_text(), r"Počet kusů: +13\n")
        self.open()
        text = self.printed_text()
        self.assertIn("Deska nemá rozměr", text)
        self.assertNotIn("Rozměr X", text)

    def printed_text(self):
        pdf = os.path.join(self.out, "tisk.pdf")
        with open(pdf, "wb") as f:
            f.write(base64.b64decode(self.driver.print_page()))
        return subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True,
                              text=True).stdout.replace("\u00a0", " ")

    def test_help_texts_are_the_windows(self):
        """Each input the core explains has its hint, the same text as the window's tooltip,
        opened by its button from the keyboard."""
        with open(os.path.join(browser.FOLDERS.source, "pricing", "help_texts.cpp"),
                  encoding="utf-8") as f:
            source = f.read()
        table = {name: "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals))
                 for name, literals in re.findall(
                     r'HelpText\{\s*"(\w+)",\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\}', source)}
        self.assertGreater(len(table), 15)
        self.open()
        shown = self.driver.execute_script("""
            const out = {};
            for (const c of document.querySelectorAll('[title]'))
                if (c.id) out[c.id] = {title: c.title,
                    described: (document.getElementById(c.getAttribute('aria-describedby')) || {}).textContent};
            return out;""")
        self.assertEqual({name: shown[name]["title"] for name in shown}, table)
        for name, text in table.items():
            self.assertEqual(shown[name]["described"], text, name)
        empty = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.napoveda:not(:has(button))'),"
            " e => e.dataset.pro)")
        self.assertEqual(empty, [])
        for name, caption in [("PocetMotivu", "Počet motivů na předloze"),
                              ("DrazkaX", "Rozložení na přířezu"),
                              ("Drazkovani", "Drážkování"),
                              ("DigitalizacePocet", "Počet pinu na DPS")]:
            with self.subTest(name=name):
                hint = self.el(self.el(name).get_attribute("aria-describedby"))
                self.assertFalse(hint.is_displayed())
                button = self.driver.find_element(
                    "css selector", f"button[aria-controls='{hint.get_attribute('id')}']")
                self.assertEqual(button.get_attribute("aria-label"), f"Nápověda: {caption}")
                button.send_keys(Keys.ENTER)
                self.assertTrue(hint.is_displayed())
                self.assertEqual(hint.text, table[name])
                self.assertEqual(button.get_attribute("aria-expanded"), "true")
                button.send_keys(Keys.SPACE)
                self.assertFalse(hint.is_displayed())

if __name__ == "__main__":
    browser.main()
