#!/usr/bin/python3
# Reference values of the tests of the fit results, made once with scipy and statsmodels (Debian's python3-scipy,
# python3-statsmodels): two-sided Student p-values (scipy.stats.t.sf * 2), the 95 % factors t.ppf(0.975, nu),
# the runs test of residual signs (statsmodels runstest_1samp, cutoff 0, no correction) and the line of
# scipy.stats.linregress with its correlation (numpy.corrcoef); for small samples the exact two-sided probability of
# the number of runs, by enumerating every order of the signs (Wald-Wolfowitz). Writes stats.txt.
import itertools
from fractions import Fraction

import numpy as np
from scipy import stats
from statsmodels.sandbox.stats.runs import runstest_1samp

with open("stats.txt", "w") as f:
    for nu, tt in [(3, 2.5), (10, 1.2), (25, 3.1), (58, 0.7)]:
        f.write(f"pvaleur {nu} {tt!r} {2 * stats.t.sf(tt, nu)!r}\n")
    for nu in list(range(1, 21)) + [25, 40, 100, 1000]:
        f.write(f"t95 {nu} {stats.t.ppf(0.975, nu)!r}\n")
    rng = np.random.default_rng(20261217)
    for n in (30, 60, 120):
        r = rng.normal(size=n) + np.where(np.arange(n) % 17 < 8, 0.4, -0.4)
        z, p = runstest_1samp(r, cutoff=0, correction=False)
        f.write("runs " + " ".join(repr(v) for v in r) + f" | {p!r}\n")
    x = np.arange(12) + 1.0
    y = 2 * x + 0.01 + 0.3 * np.sin(12.9898 * np.arange(12) + 78.233) * np.cos(4.1 * np.arange(12))
    lr = stats.linregress(x, y)
    f.write(f"droite {lr.slope!r} {lr.intercept!r} {lr.stderr!r} {lr.intercept_stderr!r} "
            f"{np.corrcoef(x, y)[0, 1]!r}\n")


# exact: the probability of a number of runs at least as far from its mean as r, over every order of the signs
def runs(signes):
    return 1 + sum(a != b for a, b in zip(signes, signes[1:]))


with open("stats.txt", "a") as f:
    for n1, n2, r in [(5, 5, 2), (5, 5, 6), (6, 4, 8), (8, 2, 5), (9, 11, 6), (10, 10, 16), (7, 12, 10), (3, 9, 7)]:
        n = n1 + n2
        compte = {}
        for dessus in itertools.combinations(range(n), n1):
            s = [0] * n
            for k in dessus:
                s[k] = 1
            k = runs(s)
            compte[k] = compte.get(k, 0) + 1
        total = sum(compte.values())
        mu = Fraction(2 * n1 * n2, n) + 1
        p = Fraction(sum(c for k, c in compte.items() if abs(k - mu) >= abs(r - mu)), total)
        f.write(f"runsexact {n1} {n2} {r} {float(p)!r}\n")
