"""KiCad's demonstration boards exported as customers export them, with each board's own truth.

Runs under Debian's /usr/bin/python3, whose pcbnew module (package kicad) loads the boards of the
package kicad-demos. Every board gives five zips:

  NAME-x2.zip        KiCad's default plot: X2 attributes, KiCad file names, the job file, and the
                     drill files (Excellon, plated and unplated apart) beside the layers
  NAME-protel.zip    the same plot with Protel file names (NAME.gtl, NAME.gm1, ...) in a folder
  NAME-comments.zip  X2 turned off: KiCad then writes the attributes as comments (G04 #@! ...)
  NAME-stripped.zip  no attributes at all, neither in the Gerbers nor in the drill files, as older
                     programs write them
  NAME-protel-stripped.zip  the same with Protel names in a folder, which name every layer

and an entry of truth.json, taken from the board itself rather than from any file: the extents of
the Edge.Cuts centre lines (not of the strokes), copper layers, vias, holes drilled as hits
(vias and round pad holes, plated or not) and oblong holes (which the drill files route as slots).
The demos are GPL: they are generated into the build folder, never kept in the sources.
"""

import argparse
import json
import math
import os
import re
import sys
import zipfile

DEMOS = "/usr/share/kicad/demos"
VARIANTS = ("x2", "protel", "comments", "stripped", "protel-stripped")


def import_pcbnew():
    try:
        import pcbnew  # noqa: PLC0415 (only Debian's interpreter has it)
    except ImportError as error:
        sys.exit(
            f"KiCad's Python module pcbnew is missing ({error}): install the Debian package kicad "
            "and run this with /usr/bin/python3 (scripts/install-deps)"
        )
    return pcbnew


def boards(demos):
    found = []
    for folder, _, files in os.walk(demos):
        found += [os.path.join(folder, f) for f in files if f.endswith(".kicad_pcb")]
    if not found:
        sys.exit(f"no KiCad demo boards under {demos}: install the Debian package kicad-demos")
    return sorted(found)


def arc_points(centre, start, end, mid):
    """The arc's ends and the points where it crosses the axes through its centre."""
    radius = math.hypot(start[0] - centre[0], start[1] - centre[1])
    angle = lambda p: math.atan2(p[1] - centre[1], p[0] - centre[0])  # noqa: E731
    turn = lambda p: (angle(p) - angle(start)) % (2 * math.pi)  # noqa: E731
    # The arc runs from start to end through mid, one way or the other round the circle.
    forward = turn(mid) <= turn(end)
    points = [start, end]
    for k in range(4):
        p = (centre[0] + radius * math.cos(k * math.pi / 2),
             centre[1] + radius * math.sin(k * math.pi / 2))
        t = turn(p)
        if (t <= turn(end)) if forward else (t >= turn(end) or t == 0):
            points.append(p)
    return points


def outline_points(pcbnew, board):
    """Every point whose extents are the Edge.Cuts centre lines' extents, in mm."""
    mm = lambda p: (pcbnew.ToMM(p.x), pcbnew.ToMM(p.y))  # noqa: E731
    shapes = [d for d in board.GetDrawings() if d.GetLayer() == pcbnew.Edge_Cuts
              and isinstance(d, pcbnew.PCB_SHAPE)]
    for footprint in board.GetFootprints():
        shapes += [g for g in footprint.GraphicalItems() if g.GetLayer() == pcbnew.Edge_Cuts
                   and isinstance(g, pcbnew.FP_SHAPE)]
    points = []
    for shape in shapes:
        kind = shape.GetShape()
        if kind == pcbnew.SHAPE_T_SEGMENT:
            points += [mm(shape.GetStart()), mm(shape.GetEnd())]
        elif kind == pcbnew.SHAPE_T_RECT:
            points += [mm(c) for c in shape.GetRectCorners()]
        elif kind == pcbnew.SHAPE_T_ARC:
            points += arc_points(mm(shape.GetCenter()), mm(shape.GetStart()), mm(shape.GetEnd()),
                                 mm(shape.GetArcMid()))
        elif kind == pcbnew.SHAPE_T_CIRCLE:
            cx, cy = mm(shape.GetCenter())
            r = pcbnew.ToMM(shape.GetRadius())
            points += [(cx - r, cy - r), (cx + r, cy + r)]
        elif kind == pcbnew.SHAPE_T_POLY:
            outline = shape.GetPolyShape().Outline(0)
            points += [mm(outline.CPoint(i)) for i in range(outline.PointCount())]
        else:
            sys.exit(f"{board.GetFileName()}: an Edge.Cuts shape of kind {kind} is not handled")
    return points


def copper_layers(pcbnew, board):
    inner = [pcbnew.In1_Cu + k for k in range(board.GetCopperLayerCount() - 2)]
    return [pcbnew.F_Cu] + inner + [pcbnew.B_Cu]


def copper_layers_used(pcbnew, board):
    """The copper layers on which the board has anything that the plot draws."""
    items = list(board.GetTracks()) + list(board.Zones()) + list(board.GetDrawings())
    for footprint in board.GetFootprints():
        items += list(footprint.GraphicalItems()) + list(footprint.Zones())
        items += [footprint.Reference(), footprint.Value()]

    def drawn(item, layer):
        if isinstance(item, (pcbnew.PCB_VIA, pcbnew.PAD)):
            return item.FlashLayer(layer)
        if isinstance(item, pcbnew.EDA_TEXT) and not item.IsVisible():
            return False
        return item.IsOnLayer(layer)

    items += list(board.GetPads())
    return [layer for layer in copper_layers(pcbnew, board)
            if any(drawn(item, layer) for item in items)]


def truth(pcbnew, board):
    points = outline_points(pcbnew, board)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    used = copper_layers_used(pcbnew, board)
    vias = [t for t in board.GetTracks() if t.Type() == pcbnew.PCB_VIA_T]
    round_holes = oblong_holes = 0
    for pad in board.GetPads():
        if pad.GetAttribute() not in (pcbnew.PAD_ATTRIB_PTH, pcbnew.PAD_ATTRIB_NPTH):
            continue
        drill = pad.GetDrillSize()
        if drill.x <= 0 or drill.y <= 0:
            continue
        if drill.x == drill.y:
            round_holes += 1
        else:
            oblong_holes += 1
    return {
        "width_mm": max(xs) - min(xs) if points else None,
        "height_mm": max(ys) - min(ys) if points else None,
        "copper_layers": len(used),
        # Without attributes only KiCad's own layer names (F_Cu, In1_Cu, B_Cu) tell copper; a
        # board may have named its layers otherwise ("top_copper"), and the file names follow.
        "copper_layers_named": sum(
            1 for layer in used if board.GetLayerName(layer) == board.GetStandardLayerName(layer)),
        "vias": len(vias),
        "holes": len(vias) + round_holes,
        "slots": oblong_holes,
    }


def plot(pcbnew, board, folder, variant):
    """The board's Gerbers and drill files into folder, as the variant exports them."""
    os.makedirs(folder, exist_ok=True)
    # KiCad's defaults, not whatever the demo last plotted with.
    board.SetPlotOptions(pcbnew.PCB_PLOT_PARAMS())
    controller = pcbnew.PLOT_CONTROLLER(board)
    options = controller.GetPlotOptions()
    options.SetOutputDirectory(folder)
    options.SetFormat(pcbnew.PLOT_FORMAT_GERBER)
    protel = variant.startswith("protel")
    options.SetUseGerberProtelExtensions(protel)
    if variant in ("comments", "stripped", "protel-stripped"):
        # X2 turned off: KiCad writes the attributes as G04 #@! comments instead.
        options.SetUseGerberX2format(False)
        options.SetCreateGerberJobFile(False)
    layers = copper_layers(pcbnew, board) + [pcbnew.F_Mask, pcbnew.B_Mask, pcbnew.F_SilkS,
                                             pcbnew.B_SilkS, pcbnew.F_Paste, pcbnew.B_Paste,
                                             pcbnew.Edge_Cuts]
    job = pcbnew.GERBER_JOBFILE_WRITER(board)
    for layer in layers:
        controller.SetLayer(layer)
        # Protel names are the board's name with the layer's extension: NAME.gtl
        suffix = "" if protel else board.GetLayerName(layer).replace(".", "_")
        controller.OpenPlotfile(suffix, pcbnew.PLOT_FORMAT_GERBER, board.GetLayerName(layer))
        controller.PlotLayer()
        job.AddGbrFile(layer, os.path.basename(controller.GetPlotFileName()))
    controller.ClosePlot()
    if options.GetCreateGerberJobFile():
        name = os.path.splitext(os.path.basename(board.GetFileName()))[0]
        job.CreateJobFile(os.path.join(folder, f"{name}-job.gbrjob"))
    drill = pcbnew.EXCELLON_WRITER(board)
    drill.SetOptions(False, False, pcbnew.wxPoint(0, 0), False)
    drill.SetRouteModeForOvalHoles(True)
    drill.SetFormat(True)
    drill.CreateDrillandMapFilesSet(folder, True, False)
    if variant.endswith("stripped"):
        strip_attributes(folder)


def strip_attributes(folder):
    """No attribute left, neither KiCad's comments in the Gerbers nor those in the drill files."""
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            lines = f.readlines()
        kept = [line for line in lines if "#@!" not in line and not line.startswith("%T")]
        with open(path, "w", encoding="utf-8") as f:
            f.writelines(kept)


def zip_folder(folder, path, subfolder=""):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in sorted(os.listdir(folder)):
            archive.write(os.path.join(folder, name), subfolder + name)


def generate(out, demos=DEMOS, variants=VARIANTS):
    """Writes the zips and truth.json into out; returns the truth."""
    os.makedirs(out, exist_ok=True)
    # KiCad's settings and caches in the corpus's folder, not the user's.
    os.environ["KICAD_CONFIG_HOME"] = os.path.join(out, "kicad-config")
    os.environ["XDG_CACHE_HOME"] = os.path.join(out, "cache")
    os.environ["XDG_CONFIG_HOME"] = os.path.join(out, "config")
    pcbnew = import_pcbnew()
    result = {}
    for path in boards(demos):
        board = pcbnew.LoadBoard(path)
        name = re.sub(r"[^A-Za-z0-9_.-]", "_", os.path.splitext(os.path.basename(path))[0])
        entry = truth(pcbnew, board)
        entry["zips"] = {}
        for variant in variants:
            folder = os.path.join(out, name, variant)
            plot(pcbnew, board, folder, variant)
            zip_path = os.path.join(out, f"{name}-{variant}.zip")
            zip_folder(folder, zip_path, "gerber/" if variant.startswith("protel") else "")
            entry["zips"][variant] = zip_path
        result[name] = entry
    with open(os.path.join(out, "truth.json"), "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1, sort_keys=True)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--demos", default=DEMOS)
    args = parser.parse_args()
    generate(args.out, args.demos)


if __name__ == "__main__":
    main()
