#!/usr/bin/python3
"""Graph pictures of the curve digitiser's tests and the values matplotlib placed at their pixels (run once, output
checked in).

Draws with matplotlib (python3-matplotlib, Agg) three graphs whose axes lie on whole pixels:
  lineaire.png  y = x^2 and y = 25 - x^2 (sampled in between), linear axes 0..5 and 0..25
  loglog.png    y = 10 x^2, log-log axes 1..1000 and 10..1e7
  polaire.png   the cardioid r = 1 + cos(theta), polar axes up to r = 2
and beside each a .txt: the picture pixels (column, row from the top) of the origin and of the ends of the two axes,
the values the scale dialog takes, then for each data point its series, its pixel (rounded to the nearest whole
pixel) and the data values that matplotlib's ax.transData maps back from that pixel (angle in degrees in
(-180, 180] and radius for the polar graph).
"""
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

ici = os.path.dirname(os.path.abspath(__file__))
L, H = 600, 450  # figure size in pixels (dpi 100)


def figure(polaire=False):
    fig = plt.figure(figsize=(L / 100, H / 100), dpi=100)
    # axes on whole pixels: left 100, bottom 50, 450 x 350 (polar: a 350-pixel square, its pole on a whole pixel)
    if polaire:
        ax = fig.add_axes([125 / L, 50 / H, 350 / L, 350 / H], projection="polar")
    else:
        ax = fig.add_axes([100 / L, 50 / H, 450 / L, 360 / H])
    return fig, ax


def pixel(ax, x, y):
    """Display coordinates (y up) to picture pixels (row from the top)."""
    d = ax.transData.transform((x, y))
    return d[0], H - d[1]


def ecrit(nom, fig, ax, reperes, saisie, genre, series):
    fig.savefig(os.path.join(ici, nom + ".png"), dpi=100)
    inverse = ax.transData.inverted()
    with open(os.path.join(ici, nom + ".txt"), "w") as f:
        for cle, (x, y) in zip(("origine", "finx", "finy"), reperes):
            px, py = pixel(ax, x, y)
            assert abs(px - round(px)) < 1e-6 and abs(py - round(py)) < 1e-6, (nom, cle, px, py)
            f.write(f"{cle} {round(px)} {round(py)}\n")
        f.write(f"echelle {genre} {' '.join(saisie)}\n")
        for s, (xs, ys) in enumerate(series, 1):
            for x, y in zip(xs, ys):
                px, py = (int(round(v)) for v in pixel(ax, x, y))
                vx, vy = inverse.transform((px, H - py))
                if genre == "polaire":
                    vx = np.degrees(np.arctan2(np.sin(vx), np.cos(vx)))
                f.write(f"point {s} {px} {py} {vx!r} {vy!r}\n")
    plt.close(fig)


# y = x^2 and 25 - x^2 on linear axes
fig, ax = figure()
x = np.linspace(0, 5, 11)
x2 = np.linspace(0.25, 4.75, 10)  # between the first curve's abscissae: no point of one near a point of the other
ax.plot(x, x**2, "r+-", x2, 25 - x2**2, "bx-")
ax.set_xlim(0, 5)
ax.set_ylim(0, 25)
ecrit("lineaire", fig, ax, [(0, 0), (5, 0), (0, 25)], ["0", "5", "0", "25"], "lin", [(x, x**2), (x2, 25 - x2**2)])

# a power law on log-log axes
fig, ax = figure()
x = 10 ** np.linspace(0, 3, 13)
ax.loglog(x, 10 * x**2, "r+-")
ax.set_xlim(1, 1000)
ax.set_ylim(10, 1e7)
ax.grid(True, which="both")
ecrit("loglog", fig, ax, [(1, 10), (1000, 10), (1, 1e7)], ["1", "1000", "10", "1e7"], "log", [(x, 10 * x**2)])

# a cardioid on polar axes: the pole is the origin, the axis ends are at radius 2 along 0 and 90 degrees
fig, ax = figure(polaire=True)
t = np.radians(np.arange(-150, 151, 30))  # not 180: r = 0 there, the pole has no angle
ax.plot(t, 1 + np.cos(t), "r+-")
ax.set_ylim(0, 2)
ecrit("polaire", fig, ax, [(0, 0), (0, 2), (np.pi / 2, 2)], ["0", "2", "0", "2"], "polaire", [(t, 1 + np.cos(t))])
