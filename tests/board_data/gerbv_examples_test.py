"""gerbv's example files (Debian's gerbv) read by the readers here and by gerbv's own library.

Where both read a file, they must agree: the kind (Gerber or drill), the counts of draws, flashes
and regions (step and repeat included) or of drill hits, and the extents of the centre lines. A
file the readers here refuse, gerbv must have found fault with too. And every file, loose or with
its folder in a zip, must give tessaroquint-quote --board-data one JSON object whose refusals are
Czech, never a crash.
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gerbv_reference  # noqa: E402

EXAMPLES = "/usr/share/doc/gerbv/examples"
# Pictures and documents beside the drawings, which neither reader is meant for.
NOT_DRAWINGS = (".png", ".jpg", ".pdf", ".ps")
EXTENTS_TOLERANCE_MM = 0.001
CZECH = set("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ")


def gerbv_read(path):
    """gerbv's reading, and whether it logged a critical fault (on the standard error)."""
    with tempfile.TemporaryFile() as log:
        sys.stderr.flush()
        saved = os.dup(2)
        os.dup2(log.fileno(), 2)
        try:
            result = gerbv_reference.read(path)
        finally:
            os.dup2(saved, 2)
            os.close(saved)
        log.seek(0)
        complaints = [line for line in log.read().decode(errors="replace").splitlines()
                      if "CRITICAL" in line]
    return result, complaints


def compare(ours, theirs):
    if ours["type"] != theirs["type"]:
        return [f"read as {ours['type']}, gerbv reads {theirs['type']}"]
    faults = []
    if ours["type"] == "drill":
        if ours["hits"] != theirs["flashes"]:
            faults.append(f"hits {ours['hits']}, gerbv {theirs['flashes']}")
        return faults
    for key in ("draws", "flashes", "regions"):
        if ours[key] != theirs[key]:
            faults.append(f"{key} {ours[key]}, gerbv {theirs[key]}")
    extents = theirs.get("extents_mm")
    if extents and all(math.isfinite(v) for v in extents):
        mine = ours.get("extents_mm")
        if not mine or any(abs(a - b) > EXTENTS_TOLERANCE_MM for a, b in zip(mine, extents)):
            faults.append(f"centre-line extents {mine}, gerbv {extents}")
    return faults


def czech(text):
    return any(c in CZECH for c in text)


def check_program(quote, path):
    """One JSON object, refusals in Czech, exit 0 (read) or 1 (nothing usable)."""
    run = subprocess.run([quote, "--board-data", path], capture_output=True, check=False)
    name = os.path.basename(path)
    if run.returncode not in (0, 1):
        return [f"{name}: exit code {run.returncode} {run.stderr.decode(errors='replace')}"]
    try:
        answer = json.loads(run.stdout)
    except json.JSONDecodeError:
        return [f"{name}: not one JSON object: {run.stdout[:200]!r}"]
    texts = answer.get("Upozorneni", []) + ([answer["error"]] if "error" in answer else [])
    return [f"{name}: not Czech: {text}" for text in texts if not czech(text)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dump", required=True, help="the built board_file_dump")
    parser.add_argument("--quote", required=True, help="the built tessaroquint-quote")
    parser.add_argument("--out", required=True, help="a folder of the test's own, emptied first")
    parser.add_argument("--examples", default=EXAMPLES)
    args = parser.parse_args()
    if not os.path.isdir(args.examples):
        sys.exit(f"gerbv's examples are missing ({args.examples}): install the Debian package "
                 "gerbv (scripts/install-deps)")
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)

    files = sorted(os.path.join(folder, name) for folder, _, names in os.walk(args.examples)
                   for name in names if not name.lower().endswith(NOT_DRAWINGS))
    ours = {}
    dump = subprocess.run([args.dump] + files, capture_output=True, text=True, check=True)
    for line in dump.stdout.splitlines():
        answer = json.loads(line)
        ours[answer["file"]] = answer

    faults = []
    compared = refused = unsupported = 0
    for path in files:
        name = os.path.relpath(path, args.examples)
        theirs, complaints = gerbv_read(path)
        mine = ours[path]
        if mine["type"] in ("gerber", "drill") and mine["error"]:
            refused += 1
            if not czech(mine["error"]):
                faults.append(f"{name}: refused not in Czech: {mine['error']}")
            if theirs and not complaints:
                faults.append(f"{name}: refused ({mine['error']}), gerbv reads it without fault")
        elif theirs and theirs["type"] in ("gerber", "drill"):
            if mine["type"] == "none":
                if not complaints:
                    faults.append(f"{name}: not taken for a drawing, gerbv reads it as "
                                  f"{theirs['type']}")
                refused += 1
            elif any("rout" in complaint for complaint in complaints):
                # gerbv takes a routed path's moves for hits and says so: nothing to compare.
                unsupported += 1
            else:
                compared += 1
                faults += [f"{name}: {fault}" for fault in compare(mine, theirs)]
        faults += check_program(args.quote, path)

    # Each folder as a customer might send it: all its files in one zip.
    folders = sorted({os.path.dirname(path) for path in files})
    for folder in folders:
        zip_path = os.path.join(args.out, os.path.basename(folder) + ".zip")
        with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as archive:
            for path in files:
                if os.path.dirname(path) == folder:
                    archive.write(path, os.path.basename(path))
        faults += check_program(args.quote, zip_path)

    print(f"{len(files)} files: {compared} compared with gerbv, {refused} refused, "
          f"{unsupported} routed (beyond gerbv), {len(folders)} folders zipped")
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(f"{len(faults)} differences")


if __name__ == "__main__":
    main()
