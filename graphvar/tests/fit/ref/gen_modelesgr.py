#!/usr/bin/python3
# Reference data for the predefined model kinds, made once with Debian's python3-numpy and python3-scipy:
# - Bode data of filters from scipy.signal.freqs (RC low-pass; RLC band-pass with known Q, linear and in dB;
#   RLC low-pass of the second order), and data of the other kinds with a small deterministic noise; for each,
#   scipy.optimize.curve_fit started from the truth gives the parameters the program's fit must reach from its
#   own start values;
# - numpy moments of the Gauss data (mean, standard deviation) and the centre and full width at half maximum of
#   the Lorentz data;
# - y = a*x + b with Gaussian noise of known sigma: curve_fit's standard errors of a and b, which the spread of
#   the Monte-Carlo draws must match.
# Writes modelesgr.txt: blocks "cas name kind decibel qualite", "x ...", "y ...", "popt ...", then "moments" and
# "montecarlo" lines.
import numpy as np
from scipy import signal
from scipy.optimize import curve_fit


def bruit(i):
    return 0.05 * np.sin(12.9898 * i + 78.233) * np.cos(4.1 * i)


def ecrit(f, nom, genre, x, y, fn, vrai, decibel=0, qualite=1):
    p, _ = curve_fit(fn, x, y, p0=vrai, ftol=1e-14, xtol=1e-14, gtol=1e-14, maxfev=100000)
    f.write(f"cas {nom} {genre} {decibel} {qualite}\n")
    f.write("x " + " ".join(repr(float(v)) for v in x) + "\n")
    f.write("y " + " ".join(repr(float(v)) for v in y) + "\n")
    f.write("popt " + " ".join(repr(float(v)) for v in p) + "\n")


def gain(b, a, f):
    _, h = signal.freqs(b, a, worN=2 * np.pi * f)
    return np.abs(h)


with open("modelesgr.txt", "w") as f:
    # RC low-pass: H = 1/(1 + j f/f0), G0 = 5, f0 = 1000 Hz
    fr = np.logspace(1, 5, 60)
    i = np.arange(fr.size)
    w0 = 2 * np.pi * 1000
    y = 5 * gain([1], [1 / w0, 1], fr) * (1 + 0.2 * bruit(i))
    ecrit(f, "rc_passe_bas", 10, fr, y, lambda x, G0, f0: G0 / np.abs(1 + 1j * x / f0), [5, 1000])
    # RLC band-pass: H = 1/(1 + jQ(f/f0 - f0/f)), G0 = 2, Q = 4, f0 = 500 Hz
    fr = np.logspace(np.log10(50), np.log10(5000), 80)
    i = np.arange(fr.size)
    w0, Q = 2 * np.pi * 500, 4
    h = gain([1 / (Q * w0), 0], [1 / w0 ** 2, 1 / (Q * w0), 1], fr)
    bande = lambda x, G0, f0, Q: G0 / np.abs(1 + 1j * (x / f0 - f0 / x) * Q)
    ecrit(f, "rlc_passe_bande", 12, fr, 2 * h * (1 + 0.2 * bruit(i)), bande, [2, 500, 4])
    bande_db = lambda x, G0, f0, Q: G0 - 20 * np.log10(np.abs(1 + 1j * (x / f0 - f0 / x) * Q))
    ecrit(f, "rlc_passe_bande_db", 12, fr, 20 * np.log10(2 * h) + 0.2 * bruit(i), bande_db, [20 * np.log10(2), 500, 4],
          decibel=1)
    # RLC low-pass of the second order: H = 1/(1 + j f/(f0 Q) - (f/f0)^2), G0 = 1.5, Q = 3, f0 = 2000 Hz
    fr = np.logspace(2, 4.5, 90)
    i = np.arange(fr.size)
    w0, Q = 2 * np.pi * 2000, 3
    h = gain([1], [1 / w0 ** 2, 1 / (Q * w0), 1], fr)
    bas2 = lambda x, G0, f0, Q: G0 / np.abs(1 + 1j * x / f0 / Q - (x / f0) ** 2)
    ecrit(f, "rlc_passe_bas2", 13, fr, 1.5 * h * (1 + 0.2 * bruit(i)), bas2, [1.5, 2000, 3])

    t = np.arange(600) * 0.01
    i = np.arange(t.size)
    amortie = lambda x, a, b, T, phi, tau: a + b * np.cos(2 * np.pi * x / T + phi) * np.exp(-x / tau)
    ecrit(f, "amortie", 3, t, amortie(t, 0.5, 2, 0.8, 0.5, 3) + bruit(i), amortie, [0.5, 2, 0.8, 0.5, 3])
    sinus = lambda x, a, b, T, phi: a + b * np.cos(2 * np.pi * x / T + phi)
    ecrit(f, "sinus", 2, t, sinus(t, 1, 2, 0.8, 0.5) + bruit(i), sinus, [1, 2, 0.8, 0.5])
    t = np.arange(300) * 0.01
    i = np.arange(t.size)
    echelon = lambda x, a, tau: a * (1 - np.exp(-x / tau))
    ecrit(f, "echelon", 4, t, echelon(t, 3, 0.5) + bruit(i), echelon, [3, 0.5])
    radio = lambda x, a, tau: a * np.exp(-x / tau)
    ecrit(f, "radio", 7, t, radio(t, 3, 0.7) + bruit(i), radio, [3, 0.7])
    t = np.arange(1, 201) * 0.05
    i = np.arange(t.size)
    puissance = lambda x, a, b: a * x ** b
    ecrit(f, "puissance", 5, t, puissance(t, 2, 1.5) + bruit(i), puissance, [2, 1.5])
    logistique = lambda x, y0, xm, dx: y0 / (1 + np.exp((xm - x) / dx))
    ecrit(f, "logistique", 21, t, logistique(t, 4, 3, 0.5) + bruit(i), logistique, [4, 3, 0.5])
    sigmoide = lambda x, ymin, ymax, x0, b: ymin + (ymax - ymin) / (1 + (x / x0) ** b)
    ecrit(f, "sigmoide", 17, t, sigmoide(t, 1, 5, 3, -4) + bruit(i), sigmoide, [1, 5, 3, -4])
    gauss = lambda x, A, x0, s: A * np.exp(-((x - x0) / s) ** 2 / 2)
    yg = gauss(t, 2, 5, 0.8)
    ecrit(f, "gauss", 18, t, yg + 0.2 * bruit(i), gauss, [2, 5, 0.8])
    lorentz = lambda x, A, x0, G: A / ((x - x0) ** 2 + (G / 2) ** 2)
    yl = lorentz(t, 1, 5, 0.6)
    ecrit(f, "lorentz", 19, t, yl + 0.2 * bruit(i), lorentz, [1, 5, 0.6])
    deuxexp = lambda x, y0, t1, t2: y0 * (1 + np.exp(-x / t1) * t1 / (t2 - t1) + np.exp(-x / t2) * t2 / (t1 - t2))
    ecrit(f, "deux_exp", 22, t, deuxexp(t, 2, 0.5, 2) + 0.2 * bruit(i), deuxexp, [2, 0.5, 2])

    # the noiseless Gauss and Lorentz curves: numpy moments, centre and full width at half maximum
    m = np.sum(t * yg) / np.sum(yg)
    s = np.sqrt(np.sum((t - m) ** 2 * yg) / np.sum(yg))
    f.write(f"moments gauss {m!r} {s!r}\n")
    k = int(np.argmax(yl))
    d = k + int(np.argmax(yl[k:] < yl[k] / 2))
    droite = np.interp(yl[k] / 2, [yl[d], yl[d - 1]], [t[d], t[d - 1]])
    f.write(f"moments lorentz {t[k]!r} {2 * (droite - t[k])!r}\n")

    # y = 2 x + 1 with Gaussian noise of sigma 0.5 on 1000 points: curve_fit's standard errors
    x = np.arange(1000) * 0.01
    rng = np.random.default_rng(20260214)
    y = 2 * x + 1 + rng.normal(0, 0.5, x.size)
    p, cov = curve_fit(lambda x, a, b: a * x + b, x, y, p0=[2, 1])
    f.write(f"montecarlo 0.5 {x.size} {np.sqrt(cov[0, 0])!r} {np.sqrt(cov[1, 1])!r}\n")
