#!/usr/bin/env python3
"""The public price list prices every order as the full one does: tessaroquint-quote, with the
quote and the price matrix by count, answers byte for byte the same on a random full price list and
on the public file tessaroquint-cenik makes from it, over many random orders. The purchase side of
each full list is random and wild (prices, texts, blanks, huge numbers), so that an answer that read
any of it would differ. The public file must hold no purchase value and keep its 8583 lines.

  public_price_list_test.py --cenik PROGRAM --quote PROGRAM [--lists K] [--orders N] [--seed S]
"""
import argparse
import importlib.machinery
import json
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
compare_soft = importlib.machinery.SourceFileLoader(
    "compare_soft", os.path.join(ROOT, "scripts", "compare-soft")).load_module()
quote_compare = compare_soft.quote_compare

PURCHASE_TABLES = ["NcenikJednostranne", "NcenikOboustranne", "NcenikProkovene",
                   "NcenikFolioveJednostranne", "NCenikFolioveOboustranne"]
PURCHASE_TEXTS = ["NMinCenaLak", "NCenaRucnihoVrtani"]


def wild_purchase_side(prices, rng):
    for name in PURCHASE_TABLES:
        rows = prices["tables"][name]
        width = len(rows[0]) if rows else (7 if name == "NcenikProkovene" else 12)
        rows[:] = [[compare_soft.random_number(rng) if rng.random() < 0.7 else "Nákup"
                    for _ in range(width)] for _ in range(rng.randint(0, 49))]
    for name in PURCHASE_TEXTS:
        prices["settings"][name] = compare_soft.random_number(rng)
    prices["rounding"]["NZaokrDesky"] = rng.choice(compare_soft.ROUNDING)
    return prices


def data_lines(path):
    with open(path, "rb") as f:
        return f.read().split(b"\r\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cenik", required=True)
    parser.add_argument("--quote", required=True)
    parser.add_argument("--lists", type=int, default=12)
    parser.add_argument("--orders", type=int, default=24000)
    parser.add_argument("--seed", type=int, default=21)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with open(os.path.join(ROOT, "data", "default", "cenik.json"), encoding="utf-8") as f:
        base = json.load(f)

    failures = []
    compared = 0
    priced = 0
    with tempfile.TemporaryDirectory() as work:
        for index in range(args.lists):
            full_dir = os.path.join(work, f"full{index}")
            public_dir = os.path.join(work, f"public{index}")
            os.mkdir(full_dir)
            os.mkdir(public_dir)
            prices = compare_soft.random_price_list(rng, base) if index else json.loads(
                json.dumps(base))
            if index:
                wild_purchase_side(prices, rng)
            json_path = os.path.join(work, f"cenik{index}.json")
            with open(json_path, "w", encoding="utf-8") as f:
                json.dump(prices, f, ensure_ascii=False)
            # One name in two folders: the quote names the file, and that must not differ.
            full = os.path.join(full_dir, "Tessaroquint.DAT")
            public = os.path.join(public_dir, "Tessaroquint.DAT")
            subprocess.run([args.cenik, "import", json_path, "-o", full], check=True)
            subprocess.run([args.cenik, "public", full, "-o", public], check=True)

            lines = data_lines(public)
            if len(lines) != 8584 or lines[-1] != b"":
                failures.append(f"list {index}: the public file has {len(lines) - 1} lines")
            exported = json.loads(subprocess.run([args.cenik, "export", public], check=True,
                                                 capture_output=True).stdout)
            for name in PURCHASE_TABLES:
                if any(cell for row in exported["tables"][name] for cell in row):
                    failures.append(f"list {index}: {name} keeps a purchase cell")
            if any(exported["settings"][name] for name in PURCHASE_TEXTS) \
                    or exported["rounding"]["NZaokrDesky"] is not None:
                failures.append(f"list {index}: a purchase setting is kept")
            check = subprocess.run([args.cenik, "check", "--public", public], capture_output=True)
            if b"n\xc3\xa1kupn\xc3\xad ceny" in check.stdout:
                failures.append(f"list {index}: check --public finds purchase prices in it")

            count = args.orders // args.lists
            orders = b"".join((compare_soft.priceable_line(rng) if rng.random() < 0.7
                               else quote_compare.random_line(rng)) + b"\n" for _ in range(count))
            # The price matrix prices an order a hundred times and more; a share of the orders is
            # enough for it.
            matrix_orders = b"".join(
                line + b"\n" for line in orders.split(b"\n")[:count // 50])
            for options, given in (([], orders), (["--quote"], orders),
                                   (["--quote", "--price-table"], matrix_orders)):
                expected = given.count(b"\n")
                answers = []
                for data in (full, public):
                    run = subprocess.run([args.quote, "--data", data, *options], input=given,
                                         capture_output=True)
                    if run.returncode != 0:
                        failures.append(f"list {index}: {data} exited {run.returncode}: "
                                        f"{run.stderr.decode(errors='replace')}")
                    answers.append(run.stdout.split(b"\n"))
                if len(answers[0]) != expected + 1:
                    failures.append(f"list {index}: {len(answers[0]) - 1} answers to {expected}")
                for number, (a, b) in enumerate(zip(*answers)):
                    compared += 1
                    priced += b'"CenaCelkem"' in a
                    if a != b and len(failures) < 20:
                        failures.append(f"list {index} {options} order {number + 1}:\n"
                                        f"  full:   {a[:300]!r}\n  public: {b[:300]!r}")
    print(f"{compared} answers compared, {priced} of them priced, {len(failures)} failures")
    for failure in failures:
        print(failure)
    # A run in which hardly anything got a price would prove nothing.
    if priced < compared // 4:
        print("too few orders got a price")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
