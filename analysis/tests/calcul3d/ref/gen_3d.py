#!/usr/bin/python3
# Reference values of the 3-D graph's matrices and clipping, made with numpy and scipy.spatial.transform.Rotation.
# Run once with Debian's /usr/bin/python3; writes ref_3d.inc beside this script.
# Points are row vectors (p @ M): scipy's matrices act on column vectors, so a row-vector matrix is a transposed one.
import os
import numpy as np
from scipy.spatial.transform import Rotation

out = []


def arr(v):
    return "{" + ", ".join(repr(float(x)) for x in np.ravel(v)) + "}"


def rot_row(axis, a):
    # row-vector rotation whose matrix has (c, -s) on its first row for z: turns points by -a
    m = np.eye(4)
    m[:3, :3] = Rotation.from_euler(axis, -a).as_matrix().T
    return m


def translation(t):
    m = np.eye(4)
    m[3, :3] = t
    return m


def viewing(th, ph, d, sx, sy, sd):
    e = np.array([-d * np.cos(ph) * np.sin(th), d * np.cos(ph) * np.cos(th), -d * np.sin(ph)])
    s = np.diag([2 * sd / sx, 2 * sd / sy, -1.0, 1.0])
    return translation(e) @ rot_row("x", np.pi / 2) @ rot_row("y", th) @ rot_row("x", -ph) @ s


# rotations: axis index (0 x, 1 y, 2 z), angle, inverse direction, matrix
out.append("struct CasRotation { int axe; double angle; bool inverse; double m[16]; };")
out.append("const CasRotation casRotations[] = {")
for ax, name in enumerate("xyz"):
    for a in (0.3, -1.2, 2.5, 4.0):
        for inv in (False, True):
            m = rot_row(name, -a if inv else a)
            out.append(f"  {{{ax}, {a!r}, {'true' if inv else 'false'}, {arr(m)}}},")
out.append("};")

# products: translation then rotation then rotation
a = translation([1.5, -2.0, 0.25]) @ rot_row("z", 0.7)
b = rot_row("y", -0.4) @ np.diag([2.0, 0.5, -1.0, 1.0])
out.append(f"const double produitA[16] = {arr(a)};")
out.append(f"const double produitB[16] = {arr(b)};")
out.append(f"const double produitAB[16] = {arr(a @ b)};")

# viewing matrices and points seen through them: the eye's pinhole camera
pts = np.array([[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1], [-2.5, 1.25, 3.0], [4.0, -3.0, -1.5]])
out.append("struct CasVue { double theta, phi, d, sx, sy, sd; double m[16]; double points[6][3]; };")
out.append("const double pointsVue[6][3] = {" + ", ".join(arr(p) for p in pts) + "};")
out.append("const CasVue casVues[] = {")
for th, ph, d, sx, sy, sd in ((0, 0, 10, 5, 5, 30), (0.6, 0.3, 8, 4, 3, 10), (-2.0, -0.5, 20, 6, 6, 15), (3.0, 1.2, 5, 2, 2, 2)):
    m = viewing(th, ph, d, sx, sy, sd)
    h = np.hstack([pts, np.ones((len(pts), 1))]) @ m
    out.append(f"  {{{th!r}, {ph!r}, {d!r}, {sx!r}, {sy!r}, {sd!r}, {arr(m)}, {{" +
               ", ".join(arr(p[:3]) for p in h) + "}},")
out.append("};")
# their pixels on a 201 x 201 canvas showing the world window -1..1 (pinhole: x / z), canvas rows from the top;
# numpy rounds half to even
out.append("const int pixelsVue[4][6][2] = {")
for th, ph, d, sx, sy, sd in ((0, 0, 10, 5, 5, 30), (0.6, 0.3, 8, 4, 3, 10), (-2.0, -0.5, 20, 6, 6, 15), (3.0, 1.2, 5, 2, 2, 2)):
    h = np.hstack([pts, np.ones((len(pts), 1))]) @ viewing(th, ph, d, sx, sy, sd)
    i = np.round((h[:, 0] / h[:, 2] + 1) * 100).astype(int)
    j = np.round((h[:, 1] / h[:, 2] + 1) * 100).astype(int)
    out.append("  {" + ", ".join(f"{{{a}, {200 - b}}}" for a, b in zip(i, j)) + "},")
out.append("};")


# Clipping against the pyramid |x| <= z, |y| <= z, by the parametric method: each face is a half-space
# linear in t along a + t (b - a); the visible part is the t interval where all four hold.
def clip(a, b):
    a, b = np.array(a, float), np.array(b, float)
    d = b - a
    t0, t1 = 0.0, 1.0
    for n in ((1, 0, 1), (-1, 0, 1), (0, 1, 1), (0, -1, 1)):  # n . p >= 0
        n = np.array(n, float)
        fa, fd = n @ a, n @ d
        if fd == 0:
            if fa < 0:
                return None
            continue
        t = -fa / fd
        if fd > 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    if t0 > t1:
        return None
    return a + t0 * d, a + t1 * d


def pixel(p):
    if abs(p[2]) < 1e-8:
        return 100, 100
    return int(np.round((p[0] / p[2] + 1) * 100)), 200 - int(np.round((p[1] / p[2] + 1) * 100))


segments = (
    ("inside", (0, 0, 5), (1, 1, 5)),
    ("crossing x = z", (0, 0, 4), (8, 0.5, 4)),
    ("crossing x = -z", (0, 1, 4), (-8, -1, 4)),
    ("crossing y = z", (1, 0, 4), (1.5, 9, 4)),
    ("crossing y = -z", (-1, 0, 4), (0, -9, 2)),
    ("crossing two planes", (-6, 0.5, 3), (6, 6, 3)),
    ("from behind the eye", (0.5, 0, -2), (0, 0, 4)),
    ("behind the eye", (0, 0, -1), (1, 0, -3)),
    ("outside, sharing a bit", (5, 0, 2), (6, 1, 3)),
    ("outside past a corner", (-3, 0, 1), (0, 3, 1)),
)
out.append("struct CasClip { const char* nom; double a[3], b[3]; bool visible; double debut[3], fin[3]; int pixels[2][2]; };")
out.append("const CasClip casClips[] = {")
for nom, a, b in segments:
    r = clip(a, b)
    if r is None:
        out.append(f'  {{"{nom}", {arr(a)}, {arr(b)}, false, {{}}, {{}}, {{}}}},')
    else:
        p0, p1 = pixel(r[0]), pixel(r[1])
        out.append(f'  {{"{nom}", {arr(a)}, {arr(b)}, true, {arr(r[0])}, {arr(r[1])}, '
                   f'{{{{{p0[0]}, {p0[1]}}}, {{{p1[0]}, {p1[1]}}}}}}},')
out.append("};")


# The 3-D graph of small documents: points centred, brought to the unit cube, viewed, then seen through the pinhole
# onto a 401 x 301 canvas showing the world window 0..1 (pixel = 0.5 x / z + 0.5 of the canvas size).
def pixels_graphe(pts, bornes, th, ph):
    lo, hi = np.array(bornes[0::2], float), np.array(bornes[1::2], float)
    m = translation(-(lo + hi) / 2) @ np.diag(list(1 / (hi - lo)) + [1.0]) @ viewing(th, ph, 10, 5, 5, 30)
    h = np.hstack([np.array(pts, float), np.ones((len(pts), 1))]) @ m
    assert np.all(np.abs(h[:, 0]) <= h[:, 2]) and np.all(np.abs(h[:, 1]) <= h[:, 2])
    i = np.round((0.5 * h[:, 0] / h[:, 2] + 0.5) * 400).astype(int)
    j = np.round((0.5 * h[:, 1] / h[:, 2] + 0.5) * 300).astype(int)
    r = []
    for a, b in zip(i, 300 - j):
        if not r or r[-1] != (a, b):
            r.append((a, b))
    return r


def polylignes(nom, lignes):
    out.append(f"const std::vector<std::vector<Tpixel>> {nom} = {{")
    for l in lignes:
        out.append("  {" + ", ".join(f"{{{a}, {b}}}" for a, b in l) + "},")
    out.append("};")


def axes(b):
    return [[(0, 0, b[4]), (0, 0, b[5])], [(b[0], 0, 0), (b[1], 0, 0)], [(0, b[2], 0), (0, b[3], 0)]]


# one page, Y a variable: x, y, z by row; bounds widened to include 0
X, Y, Z = [1, 2, 3, 4], [0.5, 1.0, -1.0, 2.0], [2.0, -1.0, 3.0, 0.5]
b = (0, 4, -1, 2, -1, 3)
for nom, th, ph in (("vueVariable", 0.1, 0.1), ("vueVariableTournee", 0.7, -0.2)):
    polylignes(nom, [pixels_graphe(a, b, th, ph) for a in axes(b)] + [pixels_graphe(list(zip(X, Y, Z)), b, th, ph)])

# three pages, Y a model parameter k: one curve per page at the page's k
K = [1.5, 2.5, 4.0]
XP, ZP = [[0, 1, 2], [0, 1, 2], [0.5, 1.5, 2]], [[1, 2, 1], [2, 3, 2], [1, 0.5, -2]]
b = (0, 2, 0, 4, -2, 3)
polylignes("vueParametre", [pixels_graphe(a, b, 0.1, 0.1) for a in axes(b)] +
           [pixels_graphe([(x, k, z) for x, z in zip(xs, zs)], b, 0.1, 0.1) for k, xs, zs in zip(K, XP, ZP)])

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "ref_3d.inc"), "w") as f:
    f.write("// Generated by gen_3d.py (numpy, scipy.spatial.transform.Rotation); do not edit.\n")
    f.write("\n".join(out) + "\n")
