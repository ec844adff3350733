"""tessaroquint-quote --board-data on KiCad's demonstration boards against each board's own truth.

The corpus (kicad_corpus.py) is generated afresh into --out; every zip is read by the program and
its answer compared: sizes within 0.01 mm, copper layers, vias and holes exact, slots in their
note. Without attributes, what the reader documents: copper told by Protel's names or by KiCad's
own layer names only, vias not counted but said so.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kicad_corpus  # noqa: E402

TOLERANCE_MM = 0.01


def board_kind(copper, vias):
    if copper > 2 or vias > 0:
        return "Prokovena"
    return {0: None, 1: "Jednostranna"}.get(copper, "Oboustranna")


def check(name, variant, truth, answer):
    """The differences between the answer and the truth, as text."""
    faults = []

    def expect(key, wanted):
        got = answer.get(key)
        if got != wanted:
            faults.append(f"{key}: {got!r}, the board has {wanted!r}")

    notes = answer.get("Upozorneni", [])
    for key, truth_key in (("X", "width_mm"), ("Y", "height_mm")):
        if key not in answer:
            faults.append(f"{key} missing, the board has {truth[truth_key]:.3f} mm")
        elif abs(float(answer[key]) * 10 - truth[truth_key]) > TOLERANCE_MM + 1e-9:
            faults.append(f"{key}: {answer[key]} cm, the board has {truth[truth_key]:.4f} mm")
    expect("Obrysy", 1)
    expect("Otvory", truth["holes"])
    slot_note = f"frézované drážky ve vrtacích datech: {truth['slots']}"
    if (slot_note in notes) != (truth["slots"] > 0):
        faults.append(f"slots: the board has {truth['slots']}, the notes say {notes}")

    if not variant.endswith("stripped"):
        expect("MedeneVrstvy", truth["copper_layers"])
        expect("Prokovy", truth["vias"])
        expect("Deska", board_kind(truth["copper_layers"], truth["vias"]))
    else:
        # Protel's names tell every copper layer; KiCad's only those the board left unnamed.
        named = truth["copper_layers"] if variant.startswith("protel") else truth[
            "copper_layers_named"]
        expect("MedeneVrstvy", named or None)
        unnamed = sum("nelze přiřadit žádné vrstvě" in note for note in notes)
        if unnamed < truth["copper_layers"] - named:
            faults.append(f"{truth['copper_layers'] - named} copper layers have names of their "
                          f"own, the notes name {unnamed} files as unassigned")
        if truth["holes"] == 0:
            expect("Prokovy", 0)  # no hole, no via, attributes or not
        else:
            expect("Prokovy", None)
            if named <= 2 and not any("prokovy nejsou spočteny" in note for note in notes):
                faults.append(f"no note that vias are not counted: {notes}")
        # Vias cannot be told, so only the layers decide.
        expect("Deska", board_kind(named, 0))
    return [f"{name}-{variant}: {fault}" for fault in faults]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quote", required=True, help="the built tessaroquint-quote")
    parser.add_argument("--out", required=True, help="a folder of the test's own, emptied first")
    parser.add_argument("--demos", default=kicad_corpus.DEMOS)
    args = parser.parse_args()

    shutil.rmtree(args.out, ignore_errors=True)
    start = time.monotonic()
    corpus = kicad_corpus.generate(args.out, args.demos)
    generated = time.monotonic() - start

    faults = []
    read = 0
    for name, truth in sorted(corpus.items()):
        for variant, path in sorted(truth["zips"].items()):
            run = subprocess.run([args.quote, "--board-data", path], capture_output=True,
                                 text=True, check=False)
            read += 1
            if run.returncode != 0:
                faults.append(f"{name}-{variant}: exit code {run.returncode}: {run.stdout}"
                              f"{run.stderr}")
                continue
            faults += check(name, variant, truth, json.loads(run.stdout))
    print(f"{len(corpus)} boards, {read} zips: generated in {generated:.1f} s, read in "
          f"{time.monotonic() - start - generated:.1f} s")
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(f"{len(faults)} differences from the boards' truth")


if __name__ == "__main__":
    main()
