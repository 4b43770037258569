#!/usr/bin/python3
# Reference fits of differential models, made once with scipy (Debian's python3-scipy, python3-sympy): seeded noisy
# samples of each model's solution, fitted with their initial values as parameters by
# scipy.optimize.least_squares (method 'lm'), the model and its sensitivities to the parameters integrated by
# scipy.integrate.solve_ivp (DOP853, rtol 1e-12, atol 1e-12: tighter than the 1e-9 asked), the sensitivity
# equations derived by sympy. Standard uncertainties s·sqrt(diag((JᵀJ)⁻¹)), s² = S/(N-p), as the program's.
# Writes equadiff.txt:
#   "modele <line> parametres <names> depart <values>"
#   "donnees <y at t = 0.1·i, i = 0..49>"
#   "ajuste <name> <value> <uncertainty>" per parameter, then "S <sum of squares>"
#   "courbe <the solution at the fitted parameters at each sample>"
import numpy as np
import sympy as sp
from scipy.integrate import solve_ivp
from scipy.optimize import least_squares


def bruit(i):
    return 0.05 * np.sin(12.9898 * i + 78.233) * np.cos(4.1 * i)


N = 50
i = np.arange(N)
t = 0.1 * i
ys, yps = sp.symbols("y yp")

# line, order, right-hand side (y' as yp), parameters (initial values first), true values, start
modeles = [
    ("y'=-y/tau", 1, "-y/tau", ["y0", "tau"], [2.5, 1.3], [2.0, 1.0]),
    ("y''=-w^2*y", 2, "-w**2*y", ["y0", "y'0", "w"], [1.5, 0.4, 4.2], [1.3, 0.2, 4.0]),
    ("y''=-w0^2*y-2*k*y'", 2, "-w0**2*y-2*k*yp", ["y0", "y'0", "w0", "k"], [1.5, 0.0, 4.0, 0.3],
     [1.4, 0.1, 3.8, 0.2]),
]


def systeme(ordre, droite, noms):
    """The state z = (y[, y'], then per parameter s[, s']) and its derivative, from sympy."""
    autres = [n for n in noms if n not in ("y0", "y'0")]
    symp = {n: sp.Symbol(n) for n in autres}
    f = sp.sympify(droite, locals={"y": ys, "yp": yps, **symp})
    fy, fyp = sp.diff(f, ys), sp.diff(f, yps)
    fp = [sp.diff(f, symp[n]) if n in symp else sp.Integer(0) for n in noms]
    arguments = [ys, yps] + [symp[n] for n in autres]
    F = sp.lambdify(arguments, [f, fy, fyp] + fp, "math")

    def derivee(_, z, valeurs):
        y = z[0]
        yp = z[1] if ordre == 2 else 0.0
        r = F(y, yp, *[valeurs[n] for n in autres])
        f, fy, fyp, fp = r[0], r[1], r[2], r[3:]
        if ordre == 1:
            return [f] + [fy * z[1 + k] + fp[k] for k in range(len(noms))]
        dz = [yp, f]
        for k in range(len(noms)):
            s, sp_ = z[2 + 2 * k], z[3 + 2 * k]
            dz += [sp_, fy * s + fyp * sp_ + fp[k]]
        return dz

    def resout(p):
        valeurs = dict(zip(noms, p))
        if ordre == 1:
            z0 = [valeurs["y0"]] + [1.0 if n == "y0" else 0.0 for n in noms]
        else:
            z0 = [valeurs["y0"], valeurs["y'0"]]
            for n in noms:
                z0 += [1.0 if n == "y0" else 0.0, 1.0 if n == "y'0" else 0.0]
        r = solve_ivp(derivee, (t[0], t[-1]), z0, method="DOP853", t_eval=t, rtol=1e-12, atol=1e-12,
                      args=(valeurs,))
        z = r.y
        return z[0], np.array([z[1 + k] if ordre == 1 else z[2 + 2 * k] for k in range(len(noms))]).T

    return resout


with open("equadiff.txt", "w") as f:
    for ligne, ordre, droite, noms, vrai, depart in modeles:
        resout = systeme(ordre, droite, noms)
        y = resout(vrai)[0] + bruit(i)
        r = least_squares(lambda p: resout(p)[0] - y, depart, jac=lambda p: resout(p)[1], method="lm",
                          xtol=1e-15, ftol=1e-15, gtol=1e-15)
        p = r.x
        courbe, J = resout(p)
        S = float(np.sum((courbe - y) ** 2))
        cov = S / (N - len(p)) * np.linalg.inv(J.T @ J)
        f.write(f"modele {ligne} parametres {','.join(noms)} depart {','.join(repr(v) for v in depart)}\n")
        f.write("donnees " + " ".join(repr(v) for v in y) + "\n")
        for k, n in enumerate(noms):
            f.write(f"ajuste {n} {p[k]!r} {np.sqrt(cov[k, k])!r}\n")
        f.write(f"S {S!r}\n")
        f.write("courbe " + " ".join(repr(v) for v in courbe) + "\n")
