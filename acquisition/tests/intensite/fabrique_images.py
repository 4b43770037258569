#!/usr/bin/python3
"""Pictures of the light intensity tests and the profiles numpy reads on them (run once, output checked in).

Writes with numpy and PIL (python3-pil) into images/: a horizontal gradient, cos^2 fringes of a 40-pixel period
(PNG, JPEG, GIF, BMP), a line with black ends and a black pixel in the middle, three dots, a random colour picture;
then ref_profils.txt: profiles of the random picture decoded by PIL, read by numpy fancy indexing along lines
(index mode), and ref_luminance.txt: PIL's convert("L") of one row.
"""
import os
import numpy as np
from PIL import Image

ici = os.path.dirname(os.path.abspath(__file__))
dossier = os.path.join(ici, "images")
os.makedirs(dossier, exist_ok=True)

# horizontal gradient: red grows with x, green falls, blue with y
w, h = 160, 120
x = np.arange(w)[None, :].repeat(h, 0)
y = np.arange(h)[:, None].repeat(w, 1)
degrade = np.stack([x * 255 // (w - 1), 255 - x * 255 // (w - 1), y * 2], -1).astype(np.uint8)
Image.fromarray(degrade).save(os.path.join(dossier, "degrade.png"))

# fringes: cos^2 of period 40 pixels, maxima at x = 0, 40, 80, ...
w, h = 400, 60
periode = 40
f = np.cos(np.pi * np.arange(w) / periode) ** 2
gris = np.round(20 + 230 * f).astype(np.uint8)
franges = np.repeat(np.repeat(gris[None, :, None], h, 0), 3, 2)
for ext in ("png", "jpg", "gif", "bmp"):
    Image.fromarray(franges).save(os.path.join(dossier, "franges." + ext))

# black ends: 10 black columns at each end, a black column in the middle
bords = np.full((20, 100, 3), 128, np.uint8)
bords[:, :10] = 0
bords[:, 90:] = 0
bords[:, 50] = 0
Image.fromarray(bords).save(os.path.join(dossier, "bords_noirs.png"))

# three black dots on white, 3x3 each
points = np.full((200, 300, 3), 255, np.uint8)
for (px, py) in [(50, 150), (150, 150), (150, 50)]:
    points[py - 1:py + 2, px - 1:px + 2] = 0
Image.fromarray(points).save(os.path.join(dossier, "points.png"))

# random colours for the band, oblique and luminance checks
rng = np.random.default_rng(64)
couleurs = rng.integers(1, 256, size=(48, 64, 3), dtype=np.uint8)
Image.fromarray(couleurs).save(os.path.join(dossier, "couleurs.png"))
# the same pixels as PIL decodes the PNGs, as plain PPM for the tests without a picture decoder
for nom in ("couleurs", "franges"):
    Image.open(os.path.join(dossier, nom + ".png")).convert("RGB").save(os.path.join(dossier, nom + ".ppm"))

# the JPEG as PIL decodes it, and a PNG announcing 30,000 x 30,000 pixels (header, a scrap of data, end)
Image.open(os.path.join(dossier, "franges.jpg")).convert("RGB").save(os.path.join(dossier, "franges_jpg.ppm"))
import struct
import zlib


def bloc(genre, donnees):
    return struct.pack(">I", len(donnees)) + genre + donnees + struct.pack(">I", zlib.crc32(genre + donnees))


with open(os.path.join(dossier, "geante.png"), "wb") as g:
    g.write(b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", struct.pack(">IIBBBBB", 30000, 30000, 8, 2, 0, 0, 0)) +
            bloc(b"IDAT", zlib.compress(b"\x00" * 90001)) + bloc(b"IEND", b""))

# --- references, on the PNG as PIL decodes it ---
im = np.asarray(Image.open(os.path.join(dossier, "couleurs.png")).convert("RGB")).astype(np.int64)
H, W = im.shape[:2]


def luminance(mode, r, g, b):
    if mode == 0:
        return (r + g + b) / 765.0
    if mode == 1:
        return np.maximum(np.maximum(r, g), b) / 255.0
    if mode == 2:
        return (np.maximum(np.maximum(r, g), b) + np.minimum(np.minimum(r, g), b)) / 2.0 / 255.0
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255.0


def profil(O, D, moyenne, mode, gamma):
    ox, oy = O
    dx, dy = D
    if dx == ox:
        axe, pente, invcos = "aY", 0.0, 1.0
    elif dy == oy:
        axe, pente, invcos = "aX", 0.0, 1.0
    else:
        pente = (oy - dy) / (ox - dx)
        if abs(pente) <= 1:
            axe, invcos = "apX", np.sqrt(1 + pente ** 2)
        else:
            axe, invcos = "apY", np.sqrt(1 + 1 / pente ** 2)
    selon_x = axe in ("aX", "apX")
    debut = (-ox if selon_x else -oy) + moyenne
    fin = ((W - ox) if selon_x else (H - oy)) - moyenne
    i = np.arange(debut, fin + 1)
    if selon_x:
        dec = np.round(i * pente).astype(np.int64)  # numpy rounds halves to even
    else:
        dec = np.round(i / pente).astype(np.int64) if pente != 0 else np.zeros_like(i)
    sommes = np.zeros((4, len(i)))
    ordre = [0]
    for k in range(1, moyenne + 1):
        ordre += [k, -k]
    for k in ordre:
        if selon_x:
            col, row = ox + i, oy + k + dec
        else:
            row, col = oy + i, ox + k + dec
        dedans = (col >= 0) & (row >= 0) & (col < W) & (row < H)
        px = im[np.where(dedans, row, 0), np.where(dedans, col, 0)]
        r, g, b = px[:, 0], px[:, 1], px[:, 2]
        ajout = np.stack([luminance(mode, r, g, b), r, g, b])
        sommes = np.where(dedans, sommes + ajout, 0.0)
    deb, fi = 0, len(i) - 1
    while i[deb] < 0 and sommes[0, deb] == 0:
        deb += 1
    while i[fi] >= 1 and sommes[0, fi] == 0:
        fi -= 1
    n = 2 * moyenne + 1
    s = sommes[:, deb:fi + 1]
    return i[deb:fi + 1], i[deb:fi + 1] * invcos, (s[0] / n) ** gamma, s[1] / 255 / n, s[2] / 255 / n, s[3] / 255 / n


cas = [
    ("horizontal", (32, 24), (50, 24), 0, 1, 1.0),
    ("vertical_bande", (20, 24), (20, 40), 3, 0, 1.0),
    ("oblique_douce", (30, 20), (50, 27), 2, 2, 1.0),
    ("oblique_raide", (30, 20), (37, 40), 1, 3, 1.0),
    ("diagonale_gamma", (20, 20), (40, 40), 0, 3, 2.0),
    ("bande_hors_image", (32, 2), (60, 2), 4, 1, 1.5),
]
with open(os.path.join(ici, "ref_profils.txt"), "w") as sortie:
    for nom, O, D, moyenne, mode, gamma in cas:
        idx, pos, L, R, G, B = profil(O, D, moyenne, mode, gamma)
        sortie.write(f"cas {nom} {O[0]} {O[1]} {D[0]} {D[1]} {moyenne} {mode} {gamma!r} {idx[0]} {idx[-1]}\n")
        for v in zip(idx, pos, L, R, G, B):
            sortie.write(" ".join(repr(float(a)) for a in v) + "\n")

# PIL's own luminance of row 10 of the random picture
ligne = np.asarray(Image.open(os.path.join(dossier, "couleurs.png")).convert("L"))[10]
with open(os.path.join(ici, "ref_luminance.txt"), "w") as sortie:
    sortie.write(" ".join(str(int(v)) for v in ligne) + "\n")

# angles between the three dots, by numpy
A = {"A1": (150, 150), "A2": (50, 150), "A3": (150, 50)}


def angle(a1, a2, a3):
    u = np.subtract(a1, a2)
    v = np.subtract(a3, a2)
    return float(np.degrees(np.arctan2(u[1] * v[0] - u[0] * v[1], u[0] * v[0] + u[1] * v[1])))


with open(os.path.join(ici, "ref_angles.txt"), "w") as sortie:
    for a1, a2, a3 in [((150, 150), (50, 150), (150, 50)), ((150, 50), (50, 150), (150, 150)),
                       ((10, 3), (0, 0), (-7, 12)), ((300, 20), (100, 100), (40, 240)), ((5, 5), (0, 0), (10, 10)),
                       ((-20, 0), (0, 0), (30, 0)), ((33, -17), (1, 2), (-40, -45))]:
        sortie.write(f"{a1[0]} {a1[1]} {a2[0]} {a2[1]} {a3[0]} {a3[1]} {angle(a1, a2, a3)!r}\n")
