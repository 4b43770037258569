#!/usr/bin/python3
# Reference fits for the fit tests, made once with scipy.optimize.curve_fit (Debian's python3-scipy):
# the program's explicit model kinds on seeded noisy data, with the standard uncertainties sqrt(diag(pcov))
# without uncertainties (absolute_sigma=False) and with sigma_y given (absolute_sigma=True).
# Writes curvefit.txt: "model chi2 parameter value uncertainty" per line.
import numpy as np
from scipy.optimize import curve_fit


def bruit(i):
    return 0.05 * np.sin(12.9898 * i + 78.233) * np.cos(4.1 * i)


i = np.arange(60)
t = 0.1 * i
modeles = {
    "exp": (lambda t, a, tau, c: a * np.exp(-t / tau) + c, [3, 1.2, 0.5], [2, 1, 0], ["a", "tau", "c"]),
    "amortie": (lambda t, A, tau, T, phi, c: A * np.exp(-t / tau) * np.sin(2 * np.pi * t / T + phi) + c,
                [2, 3, 0.8, 0.5, 0.3], [1.8, 2.5, 0.78, 0.4, 0.2], ["A", "tau", "T", "phi", "c"]),
}
with open("curvefit.txt", "w") as f:
    for nom, (fn, vrai, depart, noms) in modeles.items():
        y = fn(t, *vrai) + bruit(i)
        for chi2 in (0, 1):
            kw = dict(sigma=np.full(t.size, 0.05), absolute_sigma=True) if chi2 else dict(absolute_sigma=False)
            p, cov = curve_fit(fn, t, y, p0=depart, ftol=1e-14, xtol=1e-14, gtol=1e-14, maxfev=100000, **kw)
            for k, n in enumerate(noms):
                f.write(f"{nom} {chi2} {n} {p[k]!r} {np.sqrt(cov[k, k])!r}\n")
