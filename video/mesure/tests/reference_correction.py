#!/usr/bin/python3
# Reference values of the rolling-shutter correction, made once with numpy (Debian's python3-numpy) and checked in
# as reference_correction.inc: corrected times, then each object re-sampled by numpy.polyfit(t, x, 2) over its
# three-frame window and numpy.polyval at the reference object's corrected time; a five-frame least-squares window;
# positions in the user's axes through a rotation matrix.
#   /usr/bin/python3 reference_correction.py > reference_correction.inc
import numpy as np

H, W, RS = 480, 640, 0.020
n = 8
# frame times of a phone clip: not quite regular
temps = np.array([0.0, 0.0334, 0.0666, 0.1001, 0.1333, 0.1668, 0.2, 0.2335]) + 1.5
i = np.arange(n, dtype=np.float64)
objets = {
    0: (np.float32(20 + 3 * i), np.float32(30 + 2 * i)),  # the moving origin
    1: (np.float32(100 + 40 * i), np.float32(300 - 15 * i + 2 * i * i)),
    2: (np.float32(400 - 30 * i + 3 * i * i), np.float32(50 + 25 * i)),
    3: (np.float32(250 + 5 * i * i), np.float32(440 - 50 * i)),
}


def corrige(x, y, fx, fy):
    return (temps - temps[0]) + RS * (fy * y.astype(np.float64) / H + fx * x.astype(np.float64) / W)


def fenetre(k):
    debut = min(max(k - 1, 0), n - 3)
    return slice(debut, debut + 3)


def c(v):
    return "{" + ", ".join(repr(float(a)) for a in v) + "}"


print("// made by reference_correction.py with numpy " + np.__version__ + "; do not edit")
print("constexpr int RefN = %d;" % n)
print("constexpr double RefH = %d, RefW = %d, RefRSms = %r;" % (H, W, RS * 1000))
print("constexpr double RefTemps[RefN] = %s;" % c(temps))
print("constexpr float RefXY[4][2][RefN] = {")
for j in range(4):
    print("  {%s, %s}," % (c(objets[j][0]), c(objets[j][1])))
print("};")
print("struct RefSens { int fx, fy; double t[4][RefN]; double x[4][RefN]; double y[4][RefN]; };")
print("const RefSens RefSensBalayage[] = {")
for fx, fy in [(0, 1), (0, -1), (1, 0), (-1, 0)]:
    t = {j: corrige(*objets[j], fx, fy) for j in range(4)}
    xs, ys = {}, {}
    for j in range(4):
        xs[j], ys[j] = [], []
        for k in range(n):
            if j == 1:
                xs[j].append(objets[j][0][k])
                ys[j].append(objets[j][1][k])
                continue
            w = fenetre(k)
            px = np.polyfit(t[j][w], objets[j][0][w].astype(np.float64), 2)
            py = np.polyfit(t[j][w], objets[j][1][w].astype(np.float64), 2)
            xs[j].append(np.polyval(px, t[1][k]))
            ys[j].append(np.polyval(py, t[1][k]))
    print("  {%d, %d, {%s}, {%s}, {%s}}," % (fx, fy, ", ".join(c(t[j]) for j in range(4)),
                                             ", ".join(c(xs[j]) for j in range(4)),
                                             ", ".join(c(ys[j]) for j in range(4))))
print("};")
# object 2 over frames 1..5 (least squares) at the reference object's corrected time of frame 3, top-to-bottom scan
t1 = corrige(*objets[1], 0, 1)
t2 = corrige(*objets[2], 0, 1)
px = np.polyfit(t2[1:6], objets[2][0][1:6].astype(np.float64), 2)
py = np.polyfit(t2[1:6], objets[2][1][1:6].astype(np.float64), 2)
print("constexpr double RefCinq[2] = {%r, %r};" % (float(np.polyval(px, t1[3])), float(np.polyval(py, t1[3]))))
# object 3 of frame 4 in the user's axes: fixed origin (50, 400), x axis turned by 0.3 rad, 0.002 m per pixel, y up
theta, E = 0.3, 0.002
rot = np.array([[np.cos(theta), np.sin(theta)], [-np.sin(theta), np.cos(theta)]])
d = np.array([objets[3][0][4] - np.float32(50), objets[3][1][4] - np.float32(400)], dtype=np.float64)
X, Y = E * (rot @ d) * np.array([1, -1])
print("constexpr double RefAxes[2] = {%r, %r};" % (float(X), float(Y)))
