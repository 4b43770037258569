#!/usr/bin/python3
"""Reference pictures of the picture-operation tests.

source.ppm: a 7 x 5 picture of pseudo-random colours.
tourne_<n>.ppm: ImageMagick's `convert source.ppm -rotate <90 n>` (n = 1, 2, 3), the quarter turns clockwise.
redim_<f>.ppm: the rescaling by f computed here independently: each target pixel (j, i) takes the source point
(j/f - 0.5, i/f - 0.5), limited to the picture, and the mean of its neighbours weighted by the inverse of their
distance to it (the pixel itself when the point is whole), each channel truncated.
Run from this folder: /usr/bin/python3 gen_images.py (needs ImageMagick's convert).
"""
import math
import random
import subprocess

W, H = 7, 5
random.seed(1134)
src = [[tuple(random.randrange(256) for _ in range(3)) for _ in range(W)] for _ in range(H)]


def ecrit(nom, pix):
    h, w = len(pix), len(pix[0])
    with open(nom, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        for ligne in pix:
            for p in ligne:
                f.write(bytes(p))


ecrit("source.ppm", src)
for n in (1, 2, 3):
    subprocess.run(["/usr/bin/convert", "source.ppm", "-rotate", str(90 * n), "tourne_%d.ppm" % n], check=True)


def redim(f):
    w, h = round(W * f), round(H * f)
    out = []
    for i in range(h):
        ligne = []
        for j in range(w):
            sx = min(max(j / f - 0.5, 0), W - 1)
            sy = min(max(i / f - 0.5, 0), H - 1)
            x0, y0 = math.floor(sx), math.floor(sy)
            dx, dy = sx - x0, sy - y0
            if dx == 0 and dy == 0:
                ligne.append(src[y0][x0])
                continue
            voisins = [(x0 + a, y0 + b) for b in (0, 1) for a in (0, 1)
                       if (a == 0 or dx > 0) and (b == 0 or dy > 0)]
            poids = [1 / math.hypot(x - sx, y - sy) for x, y in voisins]
            total = sum(poids)
            ligne.append(tuple(int(sum(w * src[y][x][k] for w, (x, y) in zip(poids, voisins)) / total + 1e-9)
                               for k in range(3)))
        out.append(ligne)
    return out


for f, nom in ((2.0, "2"), (1.5, "1_5"), (0.6, "0_6"), (2.3, "2_3")):
    ecrit("redim_%s.ppm" % nom, redim(f))
