#!/usr/bin/env python3
"""Speed of the web page in headless Chromium: from a keystroke to updated labels, and from the
request of the page to a form that is filled and priced, over loopback. Prints the figures; the
targets are in docs/PERFORMANCE.md. Needs the site built (cmake --build --preset web).

  bench/web_page.py [--site build-web/site] [--keys 200] [--loads 20] [--clicks 10]
  bench/web_page.py --compare SITE SITE... [--rounds 4] [--keys 200] [--loads 5]

A keystroke is timed inside the page: from the keydown event's time stamp to the moment the
labels have been written and laid out (a mutation observer on the result labels reads the layout,
so that it is included). With Y at 10 cm, X goes from 1 to 1 and a digit and back with every key,
typed one at a time, so that every key changes the area. The keys go in twice: through WebDriver,
which sends the key-down and the character as two messages, and as a keyboard sends them, one
key event each through the DevTools protocol (Input.dispatchKeyEvent). The page's own share is
timed from the input event to the same moment: reading the form, the core's calculation and
writing the labels and the summary. Page ready is timed by the browser from the start of the navigation
to the page's "tessaroquint-ready" mark, with the browser cache off, so that every file comes over
the loopback again. The price matrix is timed from the click on its button to the dialog filled
and shown, for a 10 × 8 cm double-sided board with every price of its 13 counts and 4 terms and the
search for cheaper larger counts; the quote as the click handler of "Zkopírovat kalkulaci" makes it
(the quote, its mail link and the copy). What the page loads is every file the browser fetched for
a load, each compressed as a web server sends it (gzip, level 6), added up. Board data: a typical
1 MB zip of Gerber and drill files read by the page's reader, from the call to the findings, the
first time with the reader's own module fetched and compiled. With --compare, only
the page load and the keystrokes as a keyboard sends them, for two or more builds served side by
side and measured in turns, since one run's figures move with the load by more than most changes."""
import argparse
import base64
import gzip
import io
import os
import random
import statistics
import sys
import urllib.parse
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))

import browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

WATCH_KEYSTROKES = """
window.keystrokeTimes = [];
window.inputTimes = [];
let pressed = null;
let input = null;
document.addEventListener("keydown", (e) => { pressed = e.timeStamp; }, true);
document.addEventListener("input", () => { input = performance.now(); }, true);
new MutationObserver(() => {
    if (pressed === null) return;
    document.getElementById("Plocha").getBoundingClientRect();
    const now = performance.now();
    window.keystrokeTimes.push(now - pressed);
    window.inputTimes.push(now - input);
    pressed = null;
}).observe(document.querySelector(".ceny"), {childList: true, characterData: true, subtree: true});
"""


def key_events(i):
    """The i-th key of the run as a keyboard sends it: a digit, then Backspace."""
    if i % 2 == 0:
        digit = str(2 + i // 2 % 8)
        return {"type": "keyDown", "key": digit, "code": "Digit" + digit, "text": digit,
                "windowsVirtualKeyCode": ord(digit)}
    return {"type": "rawKeyDown", "key": "Backspace", "code": "Backspace",
            "windowsVirtualKeyCode": 8}


def press(driver, i):
    down = key_events(i)
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", {**down, "type": "keyUp"})


def summary(values):
    values = sorted(values)
    # The page's clock counts in steps of 0.1 ms, so medians come in those steps; the mean
    # tells smaller changes apart.
    return (f"median {statistics.median(values):.2f} ms, mean {statistics.mean(values):.2f} ms, "
            f"90th percentile {values[int(len(values) * 0.9)]:.2f} ms, min {values[0]:.2f}, "
            f"max {values[-1]:.2f} ({len(values)} samples)")


def typical_board_zip():
    """A customer's typical zip, as the native benchmark of board data makes it: four Gerber
    layers with some tens of thousands of draws and flashes, an outline and a drill file, about
    1 MB zipped."""
    rand = random.Random(1)

    def layer(function, draws):
        text = [f"%TF.FileFunction,{function}*%\n%FSLAX46Y46*%\n%MOMM*%\n"
                "%ADD10C,0.250000*%\n%ADD11R,1.500000X1.500000*%\nD10*\n"]
        for _ in range(draws):
            x, y = rand.randint(0, 100_000_000), rand.randint(0, 80_000_000)
            text.append(f"X{x}Y{y}D02*\nX{x + rand.randint(0, 5_000_000)}Y{y}D01*\n")
        text.append("D11*\n")
        for _ in range(draws // 4):
            text.append(f"X{rand.randint(0, 100_000_000)}Y{rand.randint(0, 80_000_000)}D03*\n")
        return "".join(text) + "M02*\n"

    drill = "M48\nMETRIC\nT1C0.800\n%\nT1\n" + "".join(
        f"X{rand.uniform(0, 100):.3f}Y{rand.uniform(0, 80):.3f}\n" for _ in range(3000)) + "M30\n"
    entries = [("t-F_Cu.gbr", layer("Copper,L1,Top", 20000)),
               ("t-B_Cu.gbr", layer("Copper,L2,Bot", 20000)),
               ("t-F_Mask.gbr", layer("Soldermask,Top", 3000)),
               ("t-F_Silkscreen.gbr", layer("Legend,Top", 6000)),
               ("t-Edge_Cuts.gbr", "%TF.FileFunction,Profile,NP*%\n%FSLAX46Y46*%\n%MOMM*%\n"
                "%ADD10C,0.1*%\nD10*\nX0Y0D02*\nX100000000Y0D01*\n"
                "X100000000Y80000000D01*\nX0Y80000000D01*\nX0Y0D01*\nM02*\n"),
               ("t-PTH.drl", drill)]
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in entries:
            archive.writestr(name, text)
    return data.getvalue()


# Times TessaroquintBoard.read on the zip, from the call to the answer: the first read fetches and
# compiles the reader's module too.
READ_BOARD = """
const done = arguments[arguments.length - 1];
const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
const reads = arguments[1];
(async () => {
    const times = [];
    let answer = null;
    for (let i = 0; i < reads; ++i) {
        const start = performance.now();
        answer = await TessaroquintBoard.read([{name: "board.zip", bytes}]);
        times.push(performance.now() - start);
    }
    done({times, error: answer.error});
})();
"""


def load_average():
    """The machine's load average over 1, 5 and 15 minutes: the figures depend on it."""
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "unknown"


def compare(sites, rounds, keys, loads):
    """Page ready and keystrokes of several builds of the site, interleaved in one browser: each
    round loads every site `loads` times and types `keys` keys into it, the sites in turn and in
    the other order every second round, so that a change in the machine's load falls on all of
    them alike."""
    servers = [browser.SiteServer(site) for site in sites]
    driver = browser.start_chromium()
    figures = [{"ready": [], "keys": [], "page": []} for _ in sites]
    try:
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        for round_ in range(rounds):
            order = list(range(len(sites)))
            for index in order if round_ % 2 == 0 else order[::-1]:
                for _ in range(loads):
                    browser.open_page(driver, servers[index].base)
                    figures[index]["ready"].append(driver.execute_script(
                        "return performance.getEntriesByName('tessaroquint-ready')[0].startTime"))
                driver.execute_script(WATCH_KEYSTROKES)
                browser.element(driver, "Y").send_keys(Keys.CONTROL, "a", Keys.NULL, "10")
                browser.element(driver, "X").send_keys(Keys.CONTROL, "a", Keys.NULL, "1")
                driver.execute_script("window.keystrokeTimes = []; window.inputTimes = []")
                for i in range(keys):
                    press(driver, i)
                figures[index]["keys"] += driver.execute_script("return window.keystrokeTimes")
                figures[index]["page"] += driver.execute_script("return window.inputTimes")
    finally:
        driver.quit()
        for server in servers:
            server.close()
    for site, figure in zip(sites, figures):
        print(site)
        print("  page ready:", summary(figure["ready"]))
        print("  keystroke to labels, one key event as a keyboard sends it:", summary(figure["keys"]))
        print("  of which the page's own work, from the input event:", summary(figure["page"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    parser.add_argument("--site", default=os.path.join(root, "build-web", "site"))
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--loads", type=int, help="20, or 5 a round with --compare")
    parser.add_argument("--clicks", type=int, default=10)
    parser.add_argument("--boards", type=int, default=5, help="reads of the typical board zip")
    parser.add_argument("--compare", nargs="+", metavar="SITE",
                        help="compare these builds of the site interleaved, --rounds rounds of "
                        "--loads loads and --keys keys each, in place of the full run")
    parser.add_argument("--rounds", type=int, default=4)
    args = parser.parse_args()

    print("load average at the start:", load_average())
    if args.compare:
        compare(args.compare, args.rounds, args.keys, args.loads or 5)
        print("load average at the end:", load_average())
        return
    server = browser.SiteServer(args.site)
    driver = browser.start_chromium()
    try:
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        # Nor from the service worker's copy: every file over the loopback.
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        ready = []
        for _ in range(args.loads or 20):
            browser.open_page(driver, server.base)
            ready.append(driver.execute_script(
                "return performance.getEntriesByName('tessaroquint-ready')[0].startTime"))
        print("page ready:", summary(ready))
        fetched = driver.execute_script(
            "return [location.href, ...performance.getEntriesByType('resource').map(e => e.name)]")
        total = 0
        for url in fetched:
            path = urllib.parse.urlsplit(url).path.lstrip("/") or "index.html"
            with open(os.path.join(args.site, path), "rb") as f:
                size = len(gzip.compress(f.read(), compresslevel=6))
            print(f"  {path}: {size / 1024:.1f} kB compressed")
            total += size
        print(f"everything the page loads: {total / 1024:.1f} kB compressed, {len(fetched)} files")

        browser.open_page(driver, server.base)
        driver.execute_script(WATCH_KEYSTROKES)
        browser.element(driver, "Y").send_keys(Keys.CONTROL, "a", Keys.NULL, "10")
        x = browser.element(driver, "X")
        x.send_keys(Keys.CONTROL, "a", Keys.NULL, "1")
        driver.execute_script("window.keystrokeTimes = []; window.inputTimes = []")
        for i in range(args.keys):
            key = str(2 + i // 2 % 8) if i % 2 == 0 else Keys.BACKSPACE
            ActionChains(driver).send_keys(key).perform()
        times = driver.execute_script("return window.keystrokeTimes")
        if len(times) != args.keys:
            print(f"warning: {len(times)} of {args.keys} keystrokes changed the labels")
        print("keystroke to labels, through WebDriver:", summary(times))
        print("of which the page's own work, from the input event:",
              summary(driver.execute_script("return window.inputTimes")))

        driver.execute_script("window.keystrokeTimes = []; window.inputTimes = []")
        for i in range(args.keys):
            press(driver, i)
        times = driver.execute_script("return window.keystrokeTimes")
        if len(times) != args.keys:
            print(f"warning: {len(times)} of {args.keys} keystrokes changed the labels")
        print("keystroke to labels, one key event as a keyboard sends it:", summary(times))
        print("of which the page's own work, from the input event:",
              summary(driver.execute_script("return window.inputTimes")))

        # What the browser takes from a key to the input event with no page at all: a bare field.
        driver.get("data:text/html,<input id=X>")
        driver.execute_script(
            "window.baseline = []; let pressed = null;"
            "document.addEventListener('keydown', (e) => { pressed = e.timeStamp; }, true);"
            "document.addEventListener('input', () => baseline.push(performance.now() - pressed),"
            " true); document.getElementById('X').focus();")
        for i in range(args.keys):
            press(driver, i)
        print("the browser alone, key to input event in a bare field:",
              summary(driver.execute_script("return window.baseline")))

        browser.open_page(driver, server.base)
        for field, text in [("X", "10"), ("Y", "8"), ("Pocet", "12")]:
            browser.element(driver, field).send_keys(Keys.CONTROL, "a", Keys.NULL, text)
        for button in ["Oboustranna", "Smaskou", "Cinovani", "StrojneVrtana", "Eagle"]:
            browser.element(driver, button).send_keys(Keys.SPACE)
        matrices = driver.execute_script("""
            const times = [];
            for (let i = 0; i < arguments[0]; ++i) {
                const start = performance.now();
                document.getElementById("CenyPodlePoctu").click();
                document.getElementById("CenyTabulka").getBoundingClientRect();
                times.push(performance.now() - start);
                document.getElementById("CenyDialog").close();
            }
            return times;""", args.clicks)
        print("price matrix, click to dialog:", summary(matrices))
        quotes = driver.execute_script("""
            const times = [];
            for (let i = 0; i < arguments[0]; ++i) {
                const start = performance.now();
                document.getElementById("ZkopirovatKalkulaci").click();
                times.push(performance.now() - start);
            }
            return times;""", args.clicks)
        print("copy quote, its click handler:", summary(quotes))

        board_zip = typical_board_zip()
        browser.open_page(driver, server.base)
        driver.set_script_timeout(120)
        read = driver.execute_async_script(
            READ_BOARD, base64.b64encode(board_zip).decode(), args.boards + 1)
        if read["error"]:
            print("warning: the typical zip gave", read["error"])
        reader = 0
        for name in ["tessaroquint-board.js", "tessaroquint-board.wasm"]:
            with open(os.path.join(args.site, name), "rb") as f:
                reader += len(gzip.compress(f.read(), compresslevel=6))
        print(f"board data, a typical {len(board_zip) / 1024:.0f} kB zip read in the page: the "
              f"first read, with the reader's load ({reader / 1024:.1f} kB compressed), "
              f"{read['times'][0]:.0f} ms; then", summary(read["times"][1:]))
        print("load average at the end:", load_average())
    finally:
        driver.quit()
        server.close()


if __name__ == "__main__":
    main()
