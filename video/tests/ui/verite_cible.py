#!/usr/bin/python3
# The truth of the tracking clips (video/av/tests/data/fabrique.sh, cible.mkv): the frames decoded by the ffmpeg
# command line to raw RGB, the red square's pixels found by numpy, their bounding box per frame written as a C++
# table (VeriteCible.inc). Run once: verite_cible.py <clips folder> > VeriteCible.inc
import subprocess
import sys

import numpy as np

clip = sys.argv[1].rstrip("/") + "/cible.mkv"
brut = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", clip, "-f", "rawvideo", "-pix_fmt", "rgb24",
                       "-"], check=True, capture_output=True).stdout
images = np.frombuffer(brut, np.uint8).reshape(-1, 240, 320, 3).astype(int)
print("// made by verite_cible.py (ffmpeg and numpy) from cible.mkv: per frame, the red square's first and last")
print("// column and row")
print("constexpr int VeriteCible[][4] = {")
for im in images:
    rouge = (im[:, :, 0] > 200) & (im[:, :, 1] < 60) & (im[:, :, 2] < 60)
    ys, xs = np.nonzero(rouge)
    print(f"    {{{xs.min()}, {xs.max()}, {ys.min()}, {ys.max()}}},")
print("};")
