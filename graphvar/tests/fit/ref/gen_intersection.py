#!/usr/bin/python3
# Reference for the crossing of two lines fitted to a cooling curve, made once with numpy (Debian's python3-numpy):
# each line's least-squares slope and intercept with their covariance, then 10^5 seeded draws of both lines from
# those normal laws, and the standard deviation of the crossing's abscissa and ordinate over the draws (a
# Monte-Carlo propagation, against the program's first-order one). Without chi2 the covariance is s²(XᵀX)⁻¹ of
# the data; with chi2 (every temperature ±0.3) it is (XᵀWX)⁻¹, W = 1/0.3².
# Writes intersection.txt:
#   "donnees <theta at t = 0..29>"
#   "croisement <chi2 0|1> <x> <y> <sigma x> <sigma y>"
import numpy as np

n = 30
i = np.arange(n)
t = i.astype(float)
bruit = 0.3 * np.sin(12.9898 * i + 78.233) * np.cos(4.1 * i)
theta = np.where(t < 12, 80 - 2.0 * t, 56 - 0.3 * (t - 12)) + bruit
intervalles = [(0, 11), (14, 29)]  # rows of line 1, of line 2
u = 0.3

rng = np.random.default_rng(20261217)
tirages = 100000
with open("intersection.txt", "w") as f:
    f.write("donnees " + " ".join(repr(v) for v in theta) + "\n")
    for chi2 in (0, 1):
        droites = []
        for debut, fin in intervalles:
            x, y = t[debut:fin + 1], theta[debut:fin + 1]
            X = np.column_stack([x, np.ones_like(x)])
            p, *_ = np.linalg.lstsq(X, y, rcond=None)
            if chi2:
                cov = np.linalg.inv(X.T @ X / u**2)
            else:
                s2 = np.sum((y - X @ p) ** 2) / (x.size - 2)
                cov = s2 * np.linalg.inv(X.T @ X)
            droites.append((p, cov))
        (p1, c1), (p2, c2) = droites
        xc = (p1[1] - p2[1]) / (p2[0] - p1[0])
        yc = p1[0] * xc + p1[1]
        d1 = rng.multivariate_normal(p1, c1, tirages)
        d2 = rng.multivariate_normal(p2, c2, tirages)
        xs = (d1[:, 1] - d2[:, 1]) / (d2[:, 0] - d1[:, 0])
        ys = d1[:, 0] * xs + d1[:, 1]
        f.write(f"croisement {chi2} {xc!r} {yc!r} {np.std(xs)!r} {np.std(ys)!r}\n")
