"""What gerbv's own library (libgerbv.so.1 of the Debian package gerbv) reads from one Gerber or
drill file, through ctypes: nothing of it is linked into any program of ours.

read(path) gives the layer type, the counts of draws (outside regions), flashes and regions, step
and repeat copies included, and the extents of the centre lines of draws and region contours in
mm, or None when gerbv opens no layer from the file.
"""

import ctypes
import math

LIBRARY = "libgerbv.so.1"

# gerbv.h, Debian 12's gerbv 2.9.6
APERTURE_MAX = 9999
LAYERTYPE = {0: "gerber", 1: "drill", 2: "pick-and-place", 3: "pick-and-place"}
STATE_ON, STATE_FLASH = 1, 2
CW, CCW, AREA_START, AREA_END, DELETED = 4, 5, 6, 7, 8
MM_PER_INCH = 25.4


class StepAndRepeat(ctypes.Structure):
    _fields_ = [("X", ctypes.c_int), ("Y", ctypes.c_int), ("dist_X", ctypes.c_double),
                ("dist_Y", ctypes.c_double)]


class Layer(ctypes.Structure):  # gerbv_layer_t, as far as needed
    _fields_ = [("stepAndRepeat", StepAndRepeat)]


class CircleSegment(ctypes.Structure):
    _fields_ = [("cp_x", ctypes.c_double), ("cp_y", ctypes.c_double),
                ("width", ctypes.c_double), ("height", ctypes.c_double),
                ("angle1", ctypes.c_double), ("angle2", ctypes.c_double)]


class Net(ctypes.Structure):
    pass


Net._fields_ = [
    ("start_x", ctypes.c_double), ("start_y", ctypes.c_double),
    ("stop_x", ctypes.c_double), ("stop_y", ctypes.c_double),
    ("boundingBox", ctypes.c_double * 4),
    ("aperture", ctypes.c_int), ("aperture_state", ctypes.c_int),
    ("interpolation", ctypes.c_int),
    ("cirseg", ctypes.POINTER(CircleSegment)),
    ("next", ctypes.POINTER(Net)),
    ("label", ctypes.c_void_p),
    ("layer", ctypes.POINTER(Layer)),
    ("state", ctypes.c_void_p),
]


class Image(ctypes.Structure):
    _fields_ = [
        ("layertype", ctypes.c_int),
        ("aperture", ctypes.c_void_p * APERTURE_MAX),
        ("layers", ctypes.c_void_p), ("states", ctypes.c_void_p), ("amacro", ctypes.c_void_p),
        ("format", ctypes.c_void_p), ("info", ctypes.c_void_p),
        ("netlist", ctypes.POINTER(Net)),
        ("gerbv_stats", ctypes.c_void_p), ("drill_stats", ctypes.c_void_p),
    ]


class FileInfo(ctypes.Structure):  # gerbv_fileinfo_t starts with its image
    _fields_ = [("image", ctypes.POINTER(Image))]


class Project(ctypes.Structure):
    _fields_ = [
        ("background", ctypes.c_uint32 * 3),  # GdkColor: pixel, red, green, blue
        ("max_files", ctypes.c_int),
        ("file", ctypes.POINTER(ctypes.POINTER(FileInfo))),
        ("curr_index", ctypes.c_int),
        ("last_loaded", ctypes.c_int),
    ]


_library = None


def library():
    global _library
    if _library is None:
        try:
            _library = ctypes.CDLL(LIBRARY)
        except OSError as error:
            raise SystemExit(f"gerbv's library {LIBRARY} is missing ({error}): install the Debian "
                             "package gerbv (scripts/install-deps)") from error
        _library.gerbv_create_project.restype = ctypes.POINTER(Project)
        _library.gerbv_open_layer_from_filename.argtypes = [ctypes.POINTER(Project),
                                                            ctypes.c_char_p]
        _library.gerbv_destroy_project.argtypes = [ctypes.POINTER(Project)]
    return _library


def arc_points(cirseg):
    """The arc's ends and where it crosses the axes through its centre, in inches."""
    radius = cirseg.width / 2
    a1, a2 = sorted((cirseg.angle1, cirseg.angle2))
    angles = [a1, a2] + [k * 90.0 for k in range(math.floor(a1 / 90) - 1, math.ceil(a2 / 90) + 2)
                         if a1 <= k * 90.0 <= a2]
    return [(cirseg.cp_x + radius * math.cos(math.radians(a)),
             cirseg.cp_y + radius * math.sin(math.radians(a))) for a in angles]


def read(path):
    lib = library()
    project = lib.gerbv_create_project()
    try:
        lib.gerbv_open_layer_from_filename(project, path.encode())
        if project.contents.last_loaded < 0:
            return None
        image = project.contents.file[project.contents.last_loaded].contents.image.contents
        counts = {"draws": 0, "flashes": 0, "regions": 0}
        xs, ys = [], []
        in_region = False
        net = image.netlist
        while net:
            n = net.contents
            copies, shifts = 1, [(0.0, 0.0)]
            if n.layer:
                sr = n.layer.contents.stepAndRepeat
                copies = max(sr.X, 1) * max(sr.Y, 1)
                shifts = [(ix * sr.dist_X, iy * sr.dist_Y)
                          for ix in range(max(sr.X, 1)) for iy in range(max(sr.Y, 1))]
            if n.interpolation == AREA_START:
                in_region = True
                counts["regions"] += copies
            elif n.interpolation == AREA_END:
                in_region = False
            elif n.interpolation != DELETED and n.aperture_state == STATE_FLASH:
                counts["flashes"] += copies
            elif n.interpolation != DELETED and n.aperture_state == STATE_ON:
                if not in_region:
                    counts["draws"] += copies
                points = [(n.start_x, n.start_y), (n.stop_x, n.stop_y)]
                if n.interpolation in (CW, CCW) and n.cirseg:
                    points += arc_points(n.cirseg.contents)
                for dx, dy in shifts:
                    xs += [x + dx for x, _ in points]
                    ys += [y + dy for _, y in points]
            net = n.next
        result = {"type": LAYERTYPE.get(image.layertype, str(image.layertype)), **counts}
        if xs:
            result["extents_mm"] = [min(xs) * MM_PER_INCH, min(ys) * MM_PER_INCH,
                                    max(xs) * MM_PER_INCH, max(ys) * MM_PER_INCH]
        return result
    finally:
        lib.gerbv_destroy_project(project)
