#!/usr/bin/python3
"""Chronophotograph of the tests and the values numpy reads on it (run once, output checked in).

Draws with PIL (python3-pil) chrono.png, 400 x 300: on a grey ground, two objects as 3-pixel dots at known pixels
(series 1 along a parabola, series 2 on a line), and writes ref_chrono.txt: for each dot its series, pixel and the
X, Y numpy computes with the origin (80, 240), the scale vector (100, 50)-(100, 250) of length 0.5 m and the Y axis
up, rounded to the step 10^floor(log10(scale)); then ref_angles.txt: for a rod rotating about the origin (points of
series 1 and 2), the angle from numpy's arctan2 on screen (y down, counter-clockwise positive).
"""
import os
import numpy as np
from PIL import Image, ImageDraw

ici = os.path.dirname(os.path.abspath(__file__))
w, h = 400, 300
image = Image.new("RGB", (w, h), (200, 200, 200))
d = ImageDraw.Draw(image)
t = np.arange(8)
serie1 = np.stack([60 + 40 * t, 60 + np.round(3 * t * t)], 1).astype(int)
serie2 = np.stack([50 + 30 * t, 200 - 10 * t], 1).astype(int)
for x, y in serie1:
    d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(200, 0, 0))
for x, y in serie2:
    d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(0, 0, 200))
image.save(os.path.join(ici, "chrono.png"))

origine = np.array([80, 240])
echelle = 0.5 / np.hypot(0, 200)
pas = 10.0 ** np.floor(np.log10(echelle))
decimales = max(0, -int(np.floor(np.log10(echelle))))
with open(os.path.join(ici, "ref_chrono.txt"), "w") as f:
    for s, serie in ((1, serie1), (2, serie2)):
        for x, y in serie:
            X = np.round((x - origine[0]) * echelle / pas) * pas
            Y = np.round(-(y - origine[1]) * echelle / pas) * pas
            f.write(f"{s} {x} {y} {X:.{decimales}f} {Y:.{decimales}f}\n")

# the rod: series 1 fixed to the right of the origin, series 2 turning by 25 degrees steps
with open(os.path.join(ici, "ref_angles.txt"), "w") as f:
    for k in range(-7, 8):
        a = np.radians(25 * k)
        p1 = origine + np.array([100, 0])
        p2 = origine + np.round(np.array([120 * np.cos(a), -120 * np.sin(a)])).astype(int)
        u = p1 - origine
        v = p2 - origine
        # screen y runs down: flip it to measure counter-clockwise as seen
        ang = np.degrees(np.arctan2(-(u[0] * v[1] - u[1] * v[0]), u[0] * v[0] + u[1] * v[1]))
        f.write(f"{p1[0]} {p1[1]} {p2[0]} {p2[1]} {ang!r}\n")
