#!/usr/bin/python3
# Reference of the new-quantity dialog's derivative test, computed once with numpy (Debian's python3-numpy) and
# checked in beside the tests: run "/usr/bin/python3 derivee.py > derivee.txt" in this folder.
# y = sin(t) sampled at t = i * 0.01, i = 0..999; lines "<row> <numpy.gradient(y, t) at that row>" (repr).
import numpy as np

N = 1000
t = np.arange(N, dtype=np.float64) * 0.01
g = np.gradient(np.sin(t), t)
for r in sorted(set(list(range(0, N, 37)) + [1, 2, 3, N - 3, N - 2, N - 1])):
    print(r, repr(float(g[r])))
