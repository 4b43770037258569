#!/usr/bin/python3
# The dominant frequency of a mono WAV file by numpy's FFT, and the width of one bin: "<f> <bin>" in Hz.
# Reference of the recording tests (Debian's python3-numpy, python3-scipy).
import sys

import numpy as np
from scipy.io import wavfile

rate, x = wavfile.read(sys.argv[1])
x = x.astype(np.float64)
x -= x.mean()  # also the offset of 8-bit unsigned samples
spectre = np.abs(np.fft.rfft(x))
k = int(np.argmax(spectre[1:])) + 1
print(k * rate / len(x), rate / len(x))
