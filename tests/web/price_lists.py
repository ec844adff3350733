"""Random price lists for the browser tests, made from the default one and turned into data files
by tessaroquint-cenik, and the native batch calculator that prices orders against them."""
import copy
import json
import os
import random
import subprocess

ROUNDING = ["Haléře", "Desetníky", "Padesátníky", "Koruny", "Desetikoruny"]
TERM_NAMES = ["Expres 24 hodin", "Expres 48 hodin", "Expres 3 dny", "Expres 4 dny",
              "Zrychlený 5 dnů", "Zrychlený 7 dnů", "Standard 10 dnů", "Standard 14 dnů"]
MATERIAL_NAMES = ["FR4 1,5 mm", "FR4 1,0 mm", "FR4 0,8 mm", "FR4 2,0 mm", "Pertinax FR2 1,5 mm",
                  "Polyimidová fólie 0,1 mm", "Čtvrtý materiál", "CEM-1 1,5 mm"]


def decimal_text(value, rng):
    """A number as the price list writes it: a decimal comma and up to three decimals."""
    text = f"{value:.{rng.randint(0, 3)}f}"
    return text.replace(".", ",")


def perturb_number(text, rng):
    try:
        value = float(text.replace(",", "."))
    except ValueError:
        return text
    if value == 0 or rng.random() < 0.25:
        return text
    return decimal_text(value * rng.uniform(0.6, 1.6), rng)


def case_variant(name, rng):
    return "".join(c.upper() if rng.random() < 0.3 else c for c in name)


def random_price_list(default, rng):
    """A copy of the default price list with other prices, rates, rounding, materials and terms;
    the two board types' lists share some names (in other letter case) and differ in others."""
    prices = copy.deepcopy(default)
    tables = prices["tables"]
    for name, rows in tables.items():
        if name.startswith(("Materialy", "Ex", "DoporucenePocty")):
            continue
        for row in rows:
            # Column 0 holds the band limits; they stay in order.
            for column in range(1, len(row)):
                row[column] = perturb_number(row[column], rng)

    for board in "JOP":
        count = rng.randint(1, 6)
        names = rng.sample(MATERIAL_NAMES, count)
        if board == "O":
            names = [case_variant(n, rng) for n in names]
        tables["Materialy" + board] = [
            [n, decimal_text(rng.uniform(0.8, 1.5), rng), str(rng.randint(1, 5))] for n in names]
        term_count = rng.randint(1, 5)
        terms = sorted(rng.sample(TERM_NAMES, term_count), key=TERM_NAMES.index)
        if board == "O":
            terms = [case_variant(n, rng) for n in terms]
        tables["Ex" + board] = [[t, str(rng.choice([0, 10, 25, 30, 50, 60, 100]))] for t in terms]
        index = rng.choice([str(rng.randint(1, count)), "0", "", "2,5", str(count + 1)])
        prices["settings"]["Index" + board] = index
    # Film surcharges by term name, some written with other blanks, which still match.
    tables["ExF"] = [[t if rng.random() < 0.7 else t.replace(" ", "  "),
                      str(rng.randint(0, 120)), str(rng.randint(0, 200))]
                     for t in rng.sample(TERM_NAMES, rng.randint(1, len(TERM_NAMES)))]

    settings = prices["settings"]
    for name in ["SazbaDigit", "SazbaFilm", "SazbaTech", "SazbaDPS"]:
        settings[name] = str(rng.choice([0, 10, 15, 19, 20, 21, 25]))
    for name in ["MinCenaLak", "CenaRucnihoVrtani", "MinCenaFilmu", "TechPripDraz", "TechPripFrez",
                 "Plus1", "Plus2", "Plus3", "NMinCenaLak", "NCenaRucnihoVrtani"]:
        settings[name] = perturb_number(settings[name], rng)
    for name in ["Pri1", "Pri2", "Pri3"]:
        settings[name] = decimal_text(rng.uniform(0, 3), rng)
    for name in prices["rounding"]:
        prices["rounding"][name] = rng.choice(ROUNDING + [None])
    return prices


def load_default(source_dir):
    with open(os.path.join(source_dir, "data", "default", "cenik.json"), encoding="utf-8") as f:
        return json.load(f)


def write_data_file(prices, tools, folder, name):
    """The data file of a price list (a JSON document as tessaroquint-cenik reads it)."""
    json_path = os.path.join(folder, name + ".json")
    data_path = os.path.join(folder, name + ".DAT")
    with open(json_path, "w", encoding="utf-8") as f:
        json.dump(prices, f, ensure_ascii=False, indent=1)
    subprocess.run([os.path.join(tools, "tessaroquint-cenik"), "import", json_path, "-o",
                    data_path], check=True)
    return data_path


def native_quotes(tools, data_path, orders, options=()):
    """The answers of the native tessaroquint-quote to order lines, in order; `options` such as
    --quote and --price-table add to them."""
    lines = "".join(json.dumps(order, ensure_ascii=False) + "\n" for order in orders)
    done = subprocess.run([os.path.join(tools, "tessaroquint-quote"), "--data", data_path,
                           *options],
                          input=lines.encode(), capture_output=True, check=True)
    answers = [json.loads(line) for line in done.stdout.decode().splitlines()]
    assert len(answers) == len(orders), done.stderr.decode()
    return answers
