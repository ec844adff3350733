#!/usr/bin/env python3
"""Replays the traced calculation runs of random orders over random price lists (the generators of
scripts/compare-soft) with the trace_replay program: every traced run must give the untraced
run's labels, and its steps, redone from their own operands, every figure exactly.

  trace_replay.py --replay PROGRAM --cenik PROGRAM [--orders N] [--lists K] [--seed S]
"""
import argparse
import importlib.machinery
import json
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
compare_soft = importlib.machinery.SourceFileLoader(
    "compare_soft", os.path.join(ROOT, "scripts", "compare-soft")).load_module()
quote_compare = compare_soft.quote_compare


def scoring_line(rng):
    """A machine-drilled order with scoring in whole panels and milling, at the standard term."""
    order = json.loads(compare_soft.priceable_line(rng))
    order.pop("Termin", None)
    nx, ny = rng.randint(1, 4), rng.randint(1, 4)
    order.update({"TypVrtani": "StrojneVrtana", "TypPredlohy": rng.choice(["Eagle", "Jiny"])})
    if rng.random() < 0.7:
        order.update({"Drazkovani": True, "DrazkaX": nx, "DrazkaY": ny,
                      "Pocet": str(nx * ny * rng.randint(1, 40))})
    if rng.random() < 0.7:
        order["Frezovani"] = True
        for field in ("FR1", "FR2", "FR3"):
            if rng.random() < 0.7:
                order[field] = f"{rng.uniform(0, 80):.{rng.randint(0, 2)}f}".replace(".", ",")
    return json.dumps(order, ensure_ascii=False).encode()


def random_order(rng):
    kind = rng.random()
    if kind < 0.45:
        return compare_soft.priceable_line(rng)
    if kind < 0.7:
        return scoring_line(rng)
    return quote_compare.random_line(rng)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--replay", required=True, help="the trace_replay program")
    parser.add_argument("--cenik", required=True, help="the tessaroquint-cenik program")
    parser.add_argument("--orders", type=int, default=2000)
    parser.add_argument("--lists", type=int, default=4)
    parser.add_argument("--seed", type=int, default=20261217)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with open(os.path.join(ROOT, "data", "default", "cenik.json"), encoding="utf-8") as f:
        base = json.load(f)
    quote_compare.TEXTS = quote_compare.TEXTS + [t for t in compare_soft.NASTY if "\t" not in t]

    failed = False
    with tempfile.TemporaryDirectory() as work:
        for index in range(args.lists):
            json_path = os.path.join(work, f"cenik{index}.json")
            data_path = os.path.join(work, f"cenik{index}.DAT")
            with open(json_path, "w", encoding="utf-8") as f:
                prices = compare_soft.random_price_list(rng, base) if index else base
                json.dump(prices, f, ensure_ascii=False)
            subprocess.run([args.cenik, "import", json_path, "-o", data_path], check=True,
                           stdout=subprocess.DEVNULL)
            count = args.orders // args.lists + (1 if index < args.orders % args.lists else 0)
            lines = b"".join(random_order(rng) + b"\n" for _ in range(count))
            done = subprocess.run([args.replay, data_path], input=lines, capture_output=True)
            print(f"price list {index}: {done.stdout.decode(errors='replace').strip()}")
            if done.returncode != 0:
                print(done.stderr.decode(errors="replace"))
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
