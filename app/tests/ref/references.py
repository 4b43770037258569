#!/usr/bin/python3
# Reference values of the quantities window's tests, computed once with numpy (Debian's python3-numpy) and
# checked in beside the tests: run "/usr/bin/python3 references.py > references.txt" in this folder.
# Lines: "<set> <row> <value>" with the value written by repr (shortest round trip).
import numpy as np

N = 1048576
rows = sorted(set(list(range(0, N, 65537)) + [1, 2, 3, N // 2, N - 2, N - 1]))

# a document of one page: x = i / 1000, t = i * 1e-4 (s), tau = 2 s
i = np.arange(N, dtype=np.float64)
x = i / 1000.0
t = i * 1e-4
tau = 2.0
sets = {
    "y": 2 * x + 3,
    "z": np.sqrt(x ** 2 + 1),
    "w": np.exp(-t / tau),
}
# the simulated control variable: n points from mini, the maximum excluded (step (maxi - mini) / n), linear or
# by a constant ratio
sets["lin"] = np.linspace(-2.5, 7.5, 4096, endpoint=False)
sets["geo"] = np.geomspace(0.01, 1000.0, 4096, endpoint=False)
for name, values in sets.items():
    for r in rows if len(values) == N else range(0, len(values), 97):
        print(name, r, repr(float(values[r])))
# four significant digits, as printf's %.4g writes them
for v in [0.0, 1.0, -1.0, 3.14159265, 1234.5678, 12345.678, 0.000123456, 1e-5, 99999.0, 0.99995, 2.5e10, -7.000049]:
    print("g4", repr(v), "%.4g" % v)
