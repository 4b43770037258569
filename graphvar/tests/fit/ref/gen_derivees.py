#!/usr/bin/python3
# Reference derivatives of model lines, made once with sympy (Debian's python3-sympy): each line's right-hand side
# differentiated by every parameter and by the abscissa t, evaluated with 30 digits at seeded random points.
# A parameter that enters only as a divisor is fitted through its inverse q = 1/p: its derivative is by q.
# Writes derivees.txt:
#   "modele <line> lineaire <0|1> inverses <names|->"   (linear: no derivative by a parameter holds a parameter)
#   "point t <t> <p> <value> ... | f <f> d<p> <df/dp or df/dq> ... dt <df/dt>"
import random

import sympy as sp

t = sp.Symbol("t")
fonctions = {
    "exp": sp.exp, "ln": sp.log, "log": lambda x: sp.log(x, 10), "sqrt": sp.sqrt, "sqr": lambda x: x**2,
    "sin": sp.sin, "cos": sp.cos, "tan": sp.tan, "atan": sp.atan, "ch": sp.cosh, "sh": sp.sinh, "th": sp.tanh,
    "erf": sp.erf, "pi": sp.pi,
}

# line, parameters with their ranges, parameters fitted through their inverse
modeles = [
    ("y(t)=a*exp(-t/tau)+c", {"a": (0.5, 3), "tau": (0.3, 2), "c": (-1, 1)}, ["tau"]),
    ("y(t)=A*exp(-t/tau)*sin(2*pi*t/T+phi)+c",
     {"A": (0.5, 3), "tau": (0.5, 4), "T": (0.3, 2), "phi": (-3, 3), "c": (-1, 1)}, ["tau", "T"]),
    ("y(t)=a*t^2+b*t+c", {"a": (-2, 2), "b": (-2, 2), "c": (-2, 2)}, []),
    ("y(t)=a/(1+(t/t0)^n)", {"a": (0.5, 3), "t0": (0.5, 2), "n": (1, 4)}, ["t0"]),
    ("y(t)=a*ln(1+b*t)+sqrt(c+t^2)", {"a": (0.5, 3), "b": (0.2, 2), "c": (0.1, 2)}, []),
    ("y(t)=a*atan(b*t)+c*ch(t)-d*sh(t)+th(b*t)", {"a": (0.5, 3), "b": (0.2, 2), "c": (-1, 1), "d": (-1, 1)}, []),
    ("y(t)=b1/((1+exp(b2-b3*t))^(1/b4))", {"b1": (500, 800), "b2": (2, 6), "b3": (0.5, 1.5), "b4": (0.5, 2)},
     ["b4"]),
    ("y(t)=a*sin(t)+b*exp(-t)+c*log(t)", {"a": (-2, 2), "b": (-2, 2), "c": (-2, 2)}, []),
    ("y(t)=a*sqr(t-b)+c*erf(t/d)+cos(b)", {"a": (-2, 2), "b": (-1, 1), "c": (-2, 2), "d": (0.5, 2)}, ["d"]),
]

hasard = random.Random(20261217)
with open("derivees.txt", "w") as f:
    for ligne, plages, inverses in modeles:
        droite = ligne.split("=", 1)[1].replace("^", "**")
        symboles = {p: sp.Symbol(p) for p in plages}
        expr = sp.sympify(droite, locals={**fonctions, **symboles, "t": t})
        # the fit's variable of an inverted parameter is q = 1/p
        ajuste = expr.subs({symboles[p]: 1 / symboles[p] for p in inverses})
        derivees = {p: sp.diff(ajuste, symboles[p]) for p in plages}
        lineaire = all(not (d.free_symbols & set(symboles.values())) for d in derivees.values())
        dt = sp.diff(expr, t)
        f.write(f"modele {ligne} lineaire {int(lineaire)} inverses {','.join(inverses) or '-'}\n")
        for _ in range(4):
            valeurs = {p: hasard.uniform(*plage) for p, plage in plages.items()}
            tv = hasard.uniform(0.2, 3)
            sub = {t: tv, **{symboles[p]: v for p, v in valeurs.items()}}
            subq = {t: tv, **{symboles[p]: (1 / v if p in inverses else v) for p, v in valeurs.items()}}
            champs = [f"t {tv!r}"] + [f"{p} {v!r}" for p, v in valeurs.items()]
            champs.append("|")
            champs.append(f"f {float(expr.evalf(30, subs=sub))!r}")
            champs += [f"d{p} {float(d.evalf(30, subs=subq))!r}" for p, d in derivees.items()]
            champs.append(f"dt {float(dt.evalf(30, subs=sub))!r}")
            f.write("point " + " ".join(champs) + "\n")
