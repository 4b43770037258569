#!/usr/bin/python3
# Reference titrations for the tangent tool tests, run once; its output titrage.inc is checked in.
# - pH(V) from the exact charge balance, solved by scipy.optimize.brentq at every volume: 10 mL of hydrochloric acid
#   0.1 mol/L and of acetic acid 0.1 mol/L (pKa 4.76) by sodium hydroxide 0.1 mol/L (Ve = 10 mL), every 0.1, 0.2 and
#   0.5 mL from 0 to 20 mL;
# - numpy.gradient of pH by V, and for the points away from the jump and the ends the tolerance within which a
#   second-order scheme on the same step must agree with it: the leading error terms of the central difference
#   (h²f'''/6) and of the 5-point least-squares slope (34h²f'''/60) differ by 0.4·h²·f'''; the tolerance is
#   0.5·h²·max|f'''| over the 5-point window, f''' from the exact curve by finite differences, plus 1e-9;
# - the jump rule of the automatic search (5-point least-squares derivative, first point after the jump less steep
#   than the click) for clicks on the first branch, and numpy.polyfit of the local parabolas at the two tangent
#   points (and one point before and after the second);
# - scipy.optimize.curve_fit of the local logarithmic models pH = p1 - log10(p2 - V) before the jump and
#   p1 + log10(V - p2) after it, from p1 = pH at the centre and p2 = V one point beyond the window;
#   and the same fits by a numpy Gauss-Newton with the stop rule of the program (sum of squares steady within 0.1 %
#   or relative rms residual below 0.001, at most 33 iterations, halved steps while the sum grows), which stops well
#   before the least-squares optimum;
# - numpy.polyfit of the cubics V = P(pH) on five points around the equivalence;
# - lines cut by boxes: the exact intersections of random lines with the boxes' bottom and top rows, limited to the
#   boxes' X range (what a tangent or a parallel draws), and whether the line crosses the box at all;
# - readings of two cursors on linear, logarithmic, inverse and decibel axes: differences, ratios and slopes.
import numpy as np
from scipy.optimize import brentq, curve_fit

Kw = 1e-14
Ca, Va, Cb = 0.1, 10.0, 0.1
Ve = Ca * Va / Cb


def ph_hcl(v):
    na, cl = Cb * v / (Va + v), Ca * Va / (Va + v)
    return brentq(lambda p: 10 ** -p + na - Kw * 10 ** p - cl, -1, 15, xtol=1e-15, rtol=1e-15, maxiter=500)


def ph_acetique(v, Ka=10 ** -4.76):
    na, ct = Cb * v / (Va + v), Ca * Va / (Va + v)
    f = lambda p: 10 ** -p + na - Kw * 10 ** p - ct * Ka / (Ka + 10 ** -p)
    return brentq(f, -1, 15, xtol=1e-15, rtol=1e-15, maxiter=500)


def derivee_ls5(V, y):
    # local parabolas on 5 points, the ends from the first and last windows
    n = len(V)
    d = np.empty(n)
    for c in range(n):
        b = min(max(c - 2, 0), n - 5)
        p = np.polyfit(V[b:b + 5], y[b:b + 5], 2)
        d[c] = np.polyval(np.polyder(p), V[c])
    return d


def saut(D, i):
    f, N = abs(D[i]), len(D)
    k = i
    while k < N and not abs(D[k]) > f:
        k += 1
    if k < N:
        while k < N and not abs(D[k]) < f:
            k += 1
        return None if k >= N else (i, k)
    return None


def entre(v, a, b):
    return min(a, b) <= v <= max(a, b)


def cherche(V, Y, D, i):
    # the automatic search: second tangent point interpolated where the derivative equals the click's, the middle
    # parallel cut with the curve from the middle of the jump, accepted within 8 % of the middle point
    a, b = saut(D, i)
    p, N = D[i], len(V)
    x1, y1 = V[a], Y[a]
    x2 = V[b] + (p - D[b]) * (V[b] - V[b - 1]) / (D[b] - D[b - 1])
    y2 = Y[b] + (x2 - V[b]) * (Y[b] - Y[b - 1]) / (V[b] - V[b - 1])
    xm, ym = (x1 + x2) / 2, (y1 + y2) / 2
    dec = V[min(i + 2, N - 1)] <= V[max(i - 2, 0)]
    def coupe(G):
        c = (Y[G + 1] - Y[G]) / (V[G + 1] - V[G])
        ve = (Y[G] - c * V[G] - ym + p * xm) / (p - c)
        ph = Y[G] + c * (ve - V[G])
        return ve, ph, entre(ve, V[G], V[G + 1]) and entre(ph, Y[G], Y[G + 1])
    G = (a + b) // 2
    m = min(abs(G - b), 16)
    v0, p0, ok = coupe(G)
    ve, ph = v0, p0
    for _ in range(m):
        if ok:
            break
        G2 = G + 1 if (V[G] < ve and not dec) or (V[G] >= ve and dec) else G - 1
        if G2 < a or G2 > b - 1:
            break
        G = G2
        ve, ph, ok = coupe(G)
    if not ok:
        # beyond 16 points from the middle: the crossing of the middle parallel by halving [a, b]
        cote = lambda k: Y[k] - ym - p * (V[k] - xm)
        bas, haut = a, b
        if cote(bas) * cote(haut) < 0:
            while haut - bas > 1:
                m2 = bas + (haut - bas) // 2
                if cote(m2) * cote(bas) > 0:
                    bas = m2
                else:
                    haut = m2
            ve, ph, ok = coupe(bas)
    if not ok:
        ve, ph = v0, p0
    return (1 if V[0] < ve < V[-1] and abs(ve - xm) < 0.08 * abs(xm) else 0), ve, ph


def gauss_newton(x, y, p1, p2, s, avant):
    # the program's fit of p1 -/+ s*log10(+/-(p2 - x)): Gauss-Newton from the normal equations, inverse by Cholesky
    def evalue(p):
        u = (p[1] - x) if avant else (x - p[1])
        with np.errstate(all="ignore"):
            m = p[0] - s * np.log10(u) if avant else p[0] + s * np.log10(u)
            d = np.vstack([np.ones_like(x), -s / (np.log(10) * u)])
        r = m - y
        S = float(np.sum(r * r))
        ok = np.all(np.isfinite(m)) and np.all(np.isfinite(d)) and np.isfinite(S)
        return S, d @ d.T, d @ r, ok
    T = float(np.sum(y * y))
    p = np.array([p1, p2], dtype=float)
    S, A, B, ok = evalue(p)
    if not ok:
        return None
    conv = False
    for it in range(1, 34):
        Sold = S
        L = np.linalg.cholesky(A)
        inv = np.linalg.inv(L).T @ np.linalg.inv(L)
        delta = -inv @ B
        if not np.all(np.isfinite(delta)) or np.any(np.abs(delta) > 1e36):
            return None
        p0, f = p.copy(), 1.0
        def essai(f):
            S, A, B, ok = evalue(p0 + f * delta)
            div = not (S - Sold <= 1e-7 * S)
            c = abs(S - Sold) < 0.001 * Sold or np.sqrt(S / T) < 0.001
            return S, A, B, ok, div, c
        S, A, B, ok, div, conv = essai(f)
        k = 0
        while (div or not ok) and k < 6:
            f /= 2
            S, A, B, ok, div, conv = essai(f)
            k += 1
        p = p0 + f * delta
        if div and ok:
            if not (conv or it == 1):
                return None
            conv = True
        if not ok:
            return None
        if conv:
            break
    return list(p) + [1.0 if conv else 0.0]


def nombre(x):
    return "NAN" if not np.isfinite(x) else repr(float(x))


def tableau(nom, v):
    return "constexpr double %s[%d] = {%s};" % (nom, len(v), ", ".join(nombre(x) for x in v))


out = ["// generated by gen_titrage.py (numpy %s): exact titrations, numpy.gradient, polyfit and curve_fit references"
       % np.__version__]
cas = []
for acide, fph in (("HCl", ph_hcl), ("Acetique", ph_acetique)):
    for pas in (0.1, 0.2, 0.5):
        n = int(round(20 / pas)) + 1
        V = np.array([k * pas for k in range(n)])
        pH = np.array([fph(v) for v in V])
        grad = np.gradient(pH, V)
        # f''' of the exact curve, by finite differences of step pas/8
        e = pas / 8
        def f3(v):
            return (fph(v + 2 * e) - 2 * fph(v + e) + 2 * fph(v - e) - fph(v - 2 * e)) / (2 * e ** 3)
        D = derivee_ls5(V, pH)
        tol = np.full(n, np.nan)
        for i in range(3, n - 3):
            if abs(V[i] - Ve) < 2.0 or V[i] < 1.0:
                continue
            m = max(abs(f3(v)) for v in np.linspace(V[i] - 2 * pas, V[i] + 2 * pas, 9))
            tol[i] = 0.5 * pas * pas * m + 1e-9
            assert abs(D[i] - grad[i]) <= tol[i], (acide, pas, i, D[i], grad[i], tol[i])
        cle = "%s_%s" % (acide, str(pas).replace(".", ""))
        out.append(tableau("V_" + cle, V))
        out.append(tableau("PH_" + cle, pH))
        out.append(tableau("Grad_" + cle, grad))
        out.append(tableau("Tol_" + cle, tol))
        # clicks at 6, 7, 8 and 9 mL
        clics = []
        for vc in (6.0, 7.0, 8.0, 9.0):
            i = int(round(vc / pas))
            a, b = saut(D, i)
            nn = (b - a) * 2 // 3
            if nn % 2 == 0:
                nn += 1
            nn = min(max(nn, 3), 7)
            h = nn // 2
            def parabole(c):
                if c - h < 0 or c + h >= n:
                    return [np.nan] * 3
                return list(np.polyfit(V[c - h:c + h + 1], pH[c - h:c + h + 1], 2))
            pa = parabole(a)
            s = 1.0 if np.polyval(np.polyder(pa), V[a]) >= 0 else -1.0
            def avant(c):
                if c - h < 0 or c + h + 1 >= n:
                    return [np.nan, np.nan]
                f = lambda x, p1, p2: p1 - s * np.log10(p2 - x)
                try:
                    p, _ = curve_fit(f, V[c - h:c + h + 1], pH[c - h:c + h + 1], p0=(pH[c], V[c + h + 1]), maxfev=20000)
                    return list(p)
                except Exception:
                    return [np.nan, np.nan]
            def gn(c, avant):
                if c - h - 1 < 0 or c + h + 1 >= n:
                    return [np.nan] * 3
                q = gauss_newton(V[c - h:c + h + 1], pH[c - h:c + h + 1], pH[c], V[c + h + 1] if avant else V[c - h - 1],
                                 s, avant)
                return q if q else [np.nan] * 3
            def apres(c):
                if c - h - 1 < 0 or c + h >= n:
                    return [np.nan, np.nan]
                f = lambda x, p1, p2: p1 + s * np.log10(x - p2)
                try:
                    p, _ = curve_fit(f, V[c - h:c + h + 1], pH[c - h:c + h + 1], p0=(pH[c], V[c - h - 1]), maxfev=20000)
                    return list(p)
                except Exception:
                    return [np.nan, np.nan]
            accepte, ve, phe = cherche(V, pH, D, i)
            valeurs = [i, a, b, nn, accepte, ve, phe, s] + pa + parabole(b - 1) + parabole(b) + parabole(b + 1) + avant(a) + apres(b) + apres(b - 1) + gn(a, True) + gn(b, False) + gn(b - 1, False)
            clics.append("{" + ", ".join(nombre(x) if isinstance(x, float) else str(x) for x in valeurs) + "}")
        out.append("// clicks: index, a, b, n, search accepted, its ve and phe, sign, parabolas (polyfit, highest power first) at a, b - 1, b, b + 1, "
                   "curve_fit p1, p2 before at a, after at b and at b - 1, the program's Gauss-Newton p1, p2, converged at the same "
                   "places")
        out.append("constexpr RefClic Clics_%s[] = {%s};" % (cle, ", ".join(clics)))
        ie = int(round(Ve / pas))
        cubiques = []
        for c in range(max(ie - 8, 2), min(ie + 9, n - 2)):
            q = np.polyfit(pH[c - 2:c + 3], V[c - 2:c + 3], 3)
            cubiques.append("{%d, %s}" % (c, ", ".join(nombre(x) for x in q)))
        out.append("// cubics V = P(pH) on c - 2 .. c + 2: c, coefficients (highest power first)")
        out.append("constexpr RefCubique Cubiques_%s[] = {%s};" % (cle, ", ".join(cubiques)))
        cas.append('{"%s", %r, %d, V_%s, PH_%s, Grad_%s, Tol_%s, Clics_%s, std::size(Clics_%s), Cubiques_%s, '
                   'std::size(Cubiques_%s)}' % (acide, pas, n, cle, cle, cle, cle, cle, cle, cle, cle))
out.append("constexpr double VeExact = %r;" % Ve)

out.append("const RefTitrage Titrages[] = {%s};" % ", ".join(cas))
open("titrage.inc", "w").write("\n".join(out) + "\n")

out = ["// generated by gen_titrage.py (numpy %s): lines cut by boxes, readings of two cursors" % np.__version__]
rng = np.random.default_rng(20261217)
lignes = []
for k in range(60):
    x, y = rng.uniform(-5, 15, 2)
    pente = 0.0 if k % 10 == 0 else rng.normal(0, 3) * 10 ** rng.uniform(-3, 2)
    xmin, xmax = np.sort(rng.uniform(-10, 20, 2))
    ymin, ymax = np.sort(rng.uniform(-10, 20, 2))
    if pente != 0:
        xs = np.sort((np.array([ymin, ymax]) - y) / pente + x)
        ok = xs[0] <= xmax and xs[1] >= xmin
        xa, xb = max(xs[0], xmin), min(xs[1], xmax)
    else:
        ok, xa, xb = True, xmin, xmax
    ya, yb = y + pente * (xa - x), y + pente * (xb - x)
    lignes.append("{%s}" % ", ".join(nombre(float(v)) for v in (x, y, pente, xmin, ymin, xmax, ymax, 1.0 if ok else 0.0, xa, ya, xb, yb)))
out.append("// lines: x, y, slope, xMin, yMin, xMax, yMax, crosses, then the two ends")
out.append("constexpr double RefDroites[][12] = {%s};" % ", ".join(lignes))

lignes = []
for gr, (x4, y4, x5, y5) in (("gLin", (2.0, 1.5, 6.5, 4.25)), ("gLog", (3.0, 200.0, 30.0, 2.0)), ("gInv", (0.5, 4.0, 2.0, 0.25)),
                             ("gdB", (1.0, 1.0, 5.0, 10.0))):
    if gr == "gLin":
        dy, dx, a, d = abs(y4 - y5), abs(x4 - x5), y4 - y5, x4 - x5
    elif gr == "gLog":
        dy, dx, a, d = np.log10(abs(y4 / y5)), np.log10(abs(x5 / x4)), np.log10(y4 / y5), np.log10(x4 / x5)
    elif gr == "gInv":
        dy, dx, a, d = abs(1 / y4 - 1 / y5), abs(1 / x4 - 1 / x5), 1 / y5 - 1 / y4, 1 / x5 - 1 / x4
    else:
        dy, dx, a, d = abs(20 * np.log10(y4 / y5)), abs(x4 - x5), 20 * np.log10(y4 / y5), x4 - x5
    lignes.append("{%s, %s}" % (gr, ", ".join(nombre(float(v)) for v in (x4, y4, x5, y5, dy, dx, a / d))))
out.append("// readings of cursors 4 and 5: graduation of both axes (decibels: ordinate only), X4, Y4, X5, Y5, dY, dX, slope")
out.append("struct RefLecture { Tgraduation gr; double x4, y4, x5, y5, dy, dx, pente; };")
out.append("constexpr RefLecture RefLectures[] = {%s};" % ", ".join(lignes))
open("lectures.inc", "w").write("\n".join(out) + "\n")
