#!/usr/bin/python3
"""Display texts of inferred units, each checked by pint (Debian python3-pint) to mean the unit it is shown for.

A case is a unit given by its exponents of m, kg, s, A, K, mol, cd, its power of ten, its particular parts
(j, h, min, tr, deg, ua) and a display power p, with the text the program must show for it. The text is read the
way a person reads it: "10^k" in front multiplies, a blank separates factors that multiply (mol/L s-1), and inside
a factor the first '/' puts everything after it in the denominator (J/kg.K). pint must find the same dimension
and, for units without particular parts (hours, days, ... are no powers of ten), the factor 10^(power + p) to the
coherent SI unit; a mismatch stops the script. Writes affichage_pint.inc.
Run: /usr/bin/python3 gen_affichage.py > affichage_pint.inc
"""
import math
import re
import sys

import pint

#       exponents m kg s A K mol cd, power, parts j h min tr deg ua, p, text shown
CASES = [
    ((1, 0, -1, 0, 0, 0, 0), 0, (0,) * 6, 0, "m/s"),
    ((1, 0, -2, 0, 0, 0, 0), 0, (0,) * 6, 0, "m/s\u00b2"),
    ((0, 1, -2, 0, 0, 0, 0), 0, (0,) * 6, 0, "N/m"),
    ((0, 0, -1, 0, 0, 0, 0), 0, (0,) * 6, 0, "Hz"),
    ((0, 0, -2, 0, 0, 0, 0), 0, (0,) * 6, 0, "1/s\u00b2"),
    ((-3, 0, -1, 0, 0, 1, 0), 3, (0,) * 6, 0, "mol/L s\u207b\u00b9"),
    ((-3, 0, -1, 0, 0, 1, 0), 0, (0,) * 6, 0, "mmol/L s\u207b\u00b9"),
    ((-3, 0, 0, 0, 0, 1, 0), 0, (0,) * 6, 0, "mmol/L"),
    ((0, 1, -3, 0, 0, 0, 0), 0, (0,) * 6, 0, "N/m s\u207b\u00b9"),
    ((2, 1, -3, 0, -1, 0, 0), 0, (0,) * 6, 0, "J/K s\u207b\u00b9"),
    ((-1, 1, -3, 0, 0, 0, 0), 0, (0,) * 6, 0, "Pa/s"),
    ((-1, 1, -3, 0, 0, 0, 0), 0, (0,) * 6, 2, "hPa/s"),
    ((1, 0, -1, 0, 0, 0, 0), 0, (0,) * 6, -3, "mm/s"),
    ((1, 1, -1, 0, 0, 0, 0), 0, (0,) * 6, 0, "m.kg.s\u207b\u00b9"),
    ((1, 1, -1, 0, 0, 0, 0), 5, (0,) * 6, 0, "10\u2075 m.kg.s\u207b\u00b9"),
    ((2, 1, -3, 0, 1, 0, 0), 0, (0,) * 6, 0, "m\u00b2.kg.K.s\u207b\u00b3"),
    ((1, -1, 2, 0, 0, 0, 0), 0, (0,) * 6, 0, "m.s\u00b2.kg\u207b\u00b9"),
    ((-3, 1, 0, 0, 0, 0, 0), 0, (0,) * 6, 0, "kg.m\u207b\u00b3"),
    ((2, 0, -3, 0, 0, 0, 0), 0, (0,) * 6, 0, "m\u00b2.s\u207b\u00b3"),
    ((1, 0, 0, 0, 0, 0, 0), 0, (0,) * 6, -3, "mm"),
    ((1, 0, 0, 0, 0, 0, 0), -3, (0,) * 6, -3, "\u00b5m"),
    ((1, 0, 0, 0, 0, 0, 0), 0, (0,) * 6, 4, "10\u2074 m"),
    ((2, 0, 0, 0, 0, 0, 0), 0, (0,) * 6, -4, "cm\u00b2"),
    ((2, 0, 0, 0, 0, 0, 0), 0, (0,) * 6, 0, "m\u00b2"),
    ((2, 0, 0, 0, 0, 0, 0), 0, (0,) * 6, 3, "10\u00b3 m\u00b2"),
    ((3, 0, 0, 0, 0, 0, 0), -3, (0,) * 6, 0, "dm\u00b3"),
    ((-1, 0, 0, 0, 0, 0, 0), 0, (0,) * 6, 3, "mm\u207b\u00b9"),
    ((0, 1, 0, 0, 0, 0, 0), 0, (0,) * 6, 0, "kg"),
    ((0, 1, 0, 0, 0, 0, 0), 0, (0,) * 6, 3, "Mg"),
    ((0, 1, 0, 0, 0, 0, 0), -6, (0,) * 6, 0, "mg"),
    ((2, 1, -3, -1, 0, 0, 0), -3, (0,) * 6, 0, "mV"),
    ((1, 1, -3, -1, 0, 0, 0), 0, (0,) * 6, 0, "V/m"),
    ((0, 0, 1, 1, 0, 0, 0), 0, (0,) * 6, 0, "C"),
    ((2, 1, -2, 0, 0, 0, 0), 0, (0,) * 6, 3, "kJ"),
    ((0, 0, 0, 0, 0, 0, 1), 0, (0,) * 6, 3, "kcd"),
    ((0, 0, 0, 0, 1, 0, 0), 0, (0,) * 6, -3, "mK"),
    ((-1, 1, -2, 0, 0, 0, 0), 0, (0,) * 6, 7, "10\u2077 Pa"),
    ((1, 0, -1, 0, 0, 0, 0), 3, (0, -1, 0, 0, 0, 0), 0, "km/h"),
    ((-3, 0, -1, 0, 0, 1, 0), 0, (0, 0, -1, 0, 0, 0), 0, "mol.min\u207b\u00b9.m\u207b\u00b3"),
    ((0, 0, -1, 0, 0, 0, 0), 0, (0, -1, 0, 0, 0, 0), 0, "1/h"),
    ((0, 0, -2, 0, 0, 0, 0), 0, (0, -2, 0, 0, 0, 0), 0, "1/h\u00b2"),
    ((0, 0, -3, 0, 0, 0, 0), 0, (-1, -2, 0, 0, 0, 0), 0, "j\u207b\u00b9.h\u207b\u00b2"),
    ((1, 0, -1, 0, 0, 0, 0), 0, (-1, 0, 0, 0, 0, 1), 0, "ua/j"),
    ((0, 0, -1, 0, 0, 0, 0), 0, (0, 0, -1, 1, 0, 0), 0, "tr/min"),
    ((0, 0, 1, 1, 0, 0, 0), -3, (0, 1, 0, 0, 0, 0), 0, "mh.A"),
    ((0, 0, -1, 0, 0, 0, 0), 0, (0, 0, 0, 0, 1, 0), 0, "\u00b0/s"),
]

SUPERSCRIPTS = {"\u2070": "0", "\u00b9": "1", "\u00b2": "2", "\u00b3": "3", "\u2074": "4", "\u2075": "5",
                "\u2076": "6", "\u2077": "7", "\u2078": "8", "\u2079": "9", "\u207b": "-"}
SYMBOLS = {"j": "day", "h": "hour", "min": "minute", "tr": "turn", "\u00b0": "degree", "ua": "astronomical_unit",
           "mh": "millihour", "\u03a9": "ohm"}
DIMS = ["[length]", "[mass]", "[time]", "[current]", "[temperature]", "[substance]", "[luminosity]"]


def facteur_pint(f):
    """One factor: a symbol with an optional superscript exponent."""
    m = re.fullmatch("([^\u2070\u00b9\u00b2\u00b3\u2074-\u2079\u207b]+)([\u2070\u00b9\u00b2\u00b3\u2074-\u2079\u207b]*)", f)
    symbole, exposant = m.group(1), "".join(SUPERSCRIPTS[c] for c in m.group(2))
    symbole = SYMBOLS.get(symbole, symbole.replace("\u00b5", "u"))
    return "(%s)**(%s)" % (symbole, exposant) if exposant else "(%s)" % symbole


def groupe_pint(g):
    """A group without blanks: factors separated by '.', the first '/' opening the denominator."""
    num, _, den = g.partition("/")
    t = "*".join(facteur_pint(f) for f in num.split("."))
    if den:
        t += "/(" + "*".join(facteur_pint(f) for f in den.split(".")) + ")"
    return t


def texte_pint(texte):
    groupes = texte.split(" ")
    parties = []
    for g in groupes:
        m = re.fullmatch("10([\u2070\u00b9\u00b2\u00b3\u2074-\u2079\u207b]+)", g)
        parties.append("1e%s" % "".join(SUPERSCRIPTS[c] for c in m.group(1)) if m else groupe_pint(g))
    return "*".join(parties)


def main():
    ureg = pint.UnitRegistry()
    ureg.define("millihour = 1e-3 * hour")
    print("// Generated by gen_affichage.py with pint %s; do not edit." % pint.__version__)
    print("// exponents of m kg s A K mol cd, power of ten, parts j h min tr \u00b0 ua, display power, text")
    for exps, puissance, parts, p, texte in CASES:
        q = ureg.Quantity(1.0, "dimensionless") * ureg(texte_pint(texte))
        dim = q.dimensionality
        trouve = tuple(int(dim.get(d, 0)) for d in DIMS)
        if trouve != exps:
            sys.exit("%s: pint gives %s, not %s" % (texte, trouve, exps))
        if not any(parts):
            lg = math.log10(q.to_base_units().magnitude)
            if abs(lg - (puissance + p)) > 1e-9:
                sys.exit("%s: pint gives 10^%g, not 10^%d" % (texte, lg, puissance + p))
        c = texte.encode("unicode_escape").decode("ascii").replace("\\x", "\\u00")
        print('{{%s}, %d, {%s}, %d, "%s"},' % (", ".join(map(str, exps)), puissance, ", ".join(map(str, parts)), p, c))


if __name__ == "__main__":
    main()
