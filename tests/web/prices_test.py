"""The page's prices against the native batch calculator: random orders typed and clicked into the
page as a user would, over several random price lists, with every label compared, strictly; and
many more random order lines, good and broken, answered by the page's core in the browser, whose
answers must be the native program's byte for byte.

The test keeps its own account of what each field should hold (the texts typed, a layout field
brought within 1 to 500 when it is left), checks the page against it, and prices that account
with tessaroquint-quote; material and term are taken as the page selected them. The orders and
price lists come from a fixed seed, so that every run checks the same ones; TESSAROQUINT_WEB_SEED
draws others."""
import importlib.machinery
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browser  # noqa: E402
import price_lists  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

PRICE_LISTS = 4
# Typing is slow (a WebDriver round trip for each change), so the typed orders check what the form
# adds, and the order lines sent to the core in bulk the arithmetic on many more cases.
ORDERS_PER_LIST = 64
LINES_PER_LIST = 1500

TEXT_FIELDS = ["X", "Y", "Pocet", "PocetMotivu", "RucneVrtanaOtvoru", "FR1", "FR2", "FR3",
               "DigitalizacePocet"]
SPIN_FIELDS = ["DrazkaX", "DrazkaY"]
GROUPS = {
    "Deska": ["Jednostranna", "Oboustranna", "Prokovena"],
    "Maska": ["BezMasky", "Smaskou"],
    "PovrchovaUprava": ["Lakovani", "Pasivace", "Cinovani"],
    "Potisk": ["BezPotisku", "JednostranyPotisk", "OboustrannyPotisk"],
    "TypVrtani": ["Nevrtana", "RucneVrtana", "StrojneVrtana"],
    "TypPredlohy": ["NaPapire", "NaPauzaku", "NaFilmu", "Eagle", "Jiny"],
}
CHECKS = ["Frezovani", "Drazkovani", "DigitalizaceVrtacky", "DigitalizaceVse"]
ENABLED_BY = {"FR1": "Frezovani", "FR2": "Frezovani", "FR3": "Frezovani",
              "DrazkaX": "Drazkovani", "DrazkaY": "Drazkovani"}

READ_PAGE = """
const v = (id) => document.getElementById(id);
const page = {fields: {}, labels: {}};
for (const id of arguments[0]) page.fields[id] = v(id).value;
for (const id of arguments[1]) page.labels[id] = v(id).value;
page.choices = {};
for (const g of arguments[2]) page.choices[g] = document.querySelector(`input[name="${g}"]:checked`).id;
page.checks = {};
for (const id of arguments[3]) page.checks[id] = v(id).checked;
for (const id of ["Material", "Termin"]) {
    const l = v(id);
    page[id] = {index: l.selectedIndex, count: l.length,
                text: l.selectedIndex >= 0 ? l.options[l.selectedIndex].text : null};
}
return page;
"""


def number_text(rng, field):
    kind = rng.random()
    if field in ("X", "Y"):
        if kind < 0.75:
            return f"{rng.uniform(0.5, 45):.{rng.randint(0, 2)}f}".replace(".", rng.choice([",", "."]))
    elif field == "Pocet":
        if kind < 0.75:
            return str(rng.choice([1, 2, 3, 4, 5, 6, 8, 10, 12, 20, 24, 25, 50, 100, 250, 1000]))
    elif kind < 0.7:
        return str(rng.randint(0, 300))
    return rng.choice(["", "0", "abc", "1e2", "-5", " 7", "+3", "2,75", "0.5", "12 5", "999999"])


def spin_text(rng):
    return rng.choice(["1", "2", "3", "4", "5", "6", "10", "0", "999", "-2", "+3", "", "1,5",
                       "2147483648"])


def left_spin_text(text):
    """What a layout field holds once left: a whole number within 32 bits outside 1 to 500
    becomes the nearer limit; any other text stays."""
    if re.fullmatch(r"[+-]?[0-9]+", text) and -2**31 <= int(text) < 2**31:
        value = int(text)
        if value < 1:
            return "1"
        if value > 500:
            return "500"
    return text


class PricesTest(unittest.TestCase):
    def setUp(self):
        self.folders = browser.FOLDERS
        seed = int(os.environ.get("TESSAROQUINT_WEB_SEED", 20261218))
        print(f"seed {seed}", flush=True)
        self.rng = random.Random(seed)
        self.work = tempfile.mkdtemp(prefix="tessaroquint-web-prices-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.server = browser.SiteServer(self.folders.site)
        self.addCleanup(self.server.close)
        self.driver = browser.start_chromium()
        self.addCleanup(self.driver.quit)
        self.default = price_lists.load_default(self.folders.source)

    def random_price_lists(self):
        """PRICE_LISTS random price lists, each as its number, its data file and the address of
        the page that prices with it."""
        for number in range(PRICE_LISTS):
            prices = price_lists.random_price_list(self.default, self.rng)
            data = price_lists.write_data_file(prices, self.folders.tools, self.work,
                                               f"cenik{number}")
            yield number, data, self.server.add_price_list(f"cenik{number}", data)

    def test_random_orders_equal_the_native_batch_calculator(self):
        driver, rng, folders = self.driver, self.rng, self.folders
        compared = 0
        differing = []
        for number, data, url in self.random_price_lists():
            session = UserSession(driver, rng)
            browser.open_page(driver, url)
            orders, pages = [], []
            page = driver.execute_script(READ_PAGE, TEXT_FIELDS + SPIN_FIELDS,
                                         browser.LABELS, list(GROUPS), CHECKS)
            for _ in range(ORDERS_PER_LIST):
                session.change_something(page)
                page = driver.execute_script(READ_PAGE, TEXT_FIELDS + SPIN_FIELDS,
                                             browser.LABELS, list(GROUPS), CHECKS)
                self.assertEqual(page["fields"], session.fields,
                                 "the page holds other texts than typed")
                self.assertEqual(page["choices"], session.choices,
                                 "the page shows other choices than made")
                self.assertEqual(page["checks"], session.checks,
                                 "the page shows other boxes ticked than ticked")
                orders.append(session.order(page))
                pages.append(page)
            answers = price_lists.native_quotes(folders.tools, data, orders)
            for order, page, answer in zip(orders, pages, answers):
                compared += 1
                if "error" in answer:
                    differing.append((number, order, {"error": answer["error"]}))
                    continue
                wrong = {}
                for label in browser.LABELS:
                    if label == "PocetPredloh" and answer[label] is None:
                        continue  # an early end leaves the label as it was
                    if page["labels"][label] != answer[label]:
                        wrong[label] = (page["labels"][label], answer[label])
                for name in ["Material", "Termin"]:
                    if page[name]["text"] != answer[name]:
                        wrong[name] = (page[name]["text"], answer[name])
                if wrong:
                    differing.append((number, order, wrong))

        print(f"{compared} orders over {PRICE_LISTS} price lists compared, "
              f"{len(differing)} differ", flush=True)
        for number, order, wrong in differing[:20]:
            print(f"  price list {number}: {order}\n    page, native: {wrong}")
        self.assertGreaterEqual(compared, PRICE_LISTS * ORDERS_PER_LIST)
        self.assertEqual(len(differing), 0)

    def test_core_in_the_page_answers_order_lines_as_the_native_program(self):
        driver, rng, folders = self.driver, self.rng, self.folders
        compare_soft = importlib.machinery.SourceFileLoader(
            "compare_soft", os.path.join(folders.source, "scripts", "compare-soft")).load_module()
        driver.set_script_timeout(300)
        compared = priced = 0
        differing = []
        for number, data, url in self.random_price_lists():
            # A page is needed for the core's loader; the form itself takes no part.
            browser.open_page(driver, url)
            lines = []
            while len(lines) < LINES_PER_LIST:
                line = (compare_soft.priceable_line(rng) if rng.random() < 0.6
                        else compare_soft.quote_compare.random_line(rng))
                # What a page can hand over: text, so valid UTF-8 without NUL.
                try:
                    text = line.decode("utf-8")
                except UnicodeDecodeError:
                    continue
                # A byte order mark first in the batch marks the stream, which the page's single
                # lines have none of; the native program skips it there alone.
                if not lines and text.startswith("\ufeff"):
                    continue
                if "\0" not in text and "\n" not in text and "\r" not in text:
                    lines.append(text)
            page = driver.execute_async_script(ANSWER_IN_PAGE, browser.DATA_FILE, lines)
            self.assertNotIn("error", page, page.get("error"))
            loaded = json.loads(page["loaded"])
            self.assertEqual(list(loaded), ["date"], f"the random price list is not whole: {loaded}")
            native = subprocess.run(
                [os.path.join(folders.tools, "tessaroquint-quote"), "--data", data],
                input="".join(line + "\n" for line in lines).encode(), capture_output=True,
                check=True).stdout.decode().split("\n")[:-1]
            self.assertEqual(len(native), len(lines))
            for line, in_page, answer in zip(lines, page["answers"], native):
                compared += 1
                priced += '"Cena": "Chyba' not in answer and not answer.startswith('{"error"')
                if in_page != answer:
                    differing.append((number, line, in_page, answer))

        print(f"{compared} order lines over {PRICE_LISTS} price lists ({priced} priced), "
              f"{len(differing)} answered otherwise in the page", flush=True)
        for number, line, in_page, answer in differing[:10]:
            print(f"  price list {number}: {line}\n    page   {in_page}\n    native {answer}")
        self.assertEqual(compared, PRICE_LISTS * LINES_PER_LIST)
        self.assertGreater(priced, compared // 10)
        self.assertEqual(len(differing), 0)


# The page's own core, made anew beside the form, reads the price list the page was served and
# answers each line as the batch calculator would.
ANSWER_IN_PAGE = """
const [dataFile, lines, done] = arguments;
(async () => {
    const core = await createTessaroquintCore();
    const bytes = new Uint8Array(await (await fetch(dataFile, {cache: "no-store"})).arrayBuffer());
    const text = (pointer) => core.UTF8ToString(pointer);
    const call = (name, line) => {
        const size = core.lengthBytesUTF8(line) + 1;
        const pointer = core._malloc(size);
        core.stringToUTF8(line, pointer, size);
        try { return text(core["_" + name](pointer)); } finally { core._free(pointer); }
    };
    const data = core._malloc(bytes.length);
    core.HEAPU8.set(bytes, data);
    const loaded = text(core._loadPriceList(data, bytes.length, 0));
    core._free(data);
    done({loaded, answers: lines.map((line) => call("answerOrder", line))});
})().catch((error) => done({error: String(error)}));
"""


class UserSession:
    """A user at the page, changing a few inputs at a time, with the account of what they typed.
    Each change is one WebDriver command where it can be, so the run stays short."""

    def __init__(self, driver, rng):
        self.driver = driver
        self.rng = rng
        self.fields = {"X": "0", "Y": "0", "Pocet": "1", "PocetMotivu": "1",
                       "RucneVrtanaOtvoru": "0", "FR1": "0", "FR2": "0", "FR3": "0",
                       "DigitalizacePocet": "0", "DrazkaX": "1", "DrazkaY": "1"}
        self.choices = {group: buttons[0] for group, buttons in GROUPS.items()}
        self.checks = {name: False for name in CHECKS}
        self.elements = {}

    def el(self, element_id):
        if element_id not in self.elements:
            self.elements[element_id] = browser.element(self.driver, element_id)
        return self.elements[element_id]

    def change_something(self, page):
        for _ in range(self.rng.randint(1, 4)):
            kind = self.rng.random()
            if kind < 0.45:
                self.type_field()
            elif kind < 0.7:
                self.choose()
            elif kind < 0.85:
                self.tick()
            else:
                self.pick_from_list(page)

    # By keyboard: WebDriver focuses the control and types, one command for each change. (A
    # mouse click waits for the page to be drawn, which makes it slower by far.)
    def type_field(self):
        field = self.rng.choice(TEXT_FIELDS + SPIN_FIELDS * 2)
        box = ENABLED_BY.get(field)
        if box and not self.checks[box]:
            self.tick(box)
        text = spin_text(self.rng) if field in SPIN_FIELDS else number_text(self.rng, field)
        # WebDriver puts the caret at the end of the text it types into: select it all first.
        keys = [Keys.CONTROL, "a", Keys.NULL, text if text else Keys.BACKSPACE]
        if field in SPIN_FIELDS:
            # Leaving the field brings it within its limits.
            keys.append(Keys.TAB)
            text = left_spin_text(text)
        self.el(field).send_keys(*keys)
        self.fields[field] = text

    def choose(self):
        group = self.rng.choice(list(GROUPS))
        button = self.rng.choice(GROUPS[group])
        if group == "Deska" and button == "Prokovena" and self.rng.random() < 0.7:
            button = "Oboustranna"
        self.el(button).send_keys(Keys.SPACE)
        if button == "Prokovena":
            # The notice; either way of closing it leads to double-sided boards.
            ActionChains(self.driver).send_keys(self.rng.choice([Keys.ENTER, Keys.ESCAPE])).perform()
            # As a user sees the box go before going on.
            browser.wait_for_notice_gone(self.driver)
            button = "Oboustranna"
        self.choices[group] = button

    def tick(self, box=None):
        box = box or self.rng.choice(CHECKS)
        self.el(box).send_keys(Keys.SPACE)
        self.checks[box] = not self.checks[box]

    def pick_from_list(self, page):
        name = self.rng.choice(["Material", "Termin"])
        count, index = page[name]["count"], page[name]["index"]
        if count:
            # The arrow keys walk a closed list, each step an item picked.
            steps = self.rng.randrange(count) - max(index, 0)
            self.el(name).send_keys(*([Keys.DOWN] * steps if steps > 0 else [Keys.UP] * -steps))

    def order(self, page):
        order = dict(self.fields)
        order.update(self.choices)
        order.update(self.checks)
        order["Material"] = page["Material"]["index"]
        order["Termin"] = page["Termin"]["index"]
        return order


if __name__ == "__main__":
    browser.main()
