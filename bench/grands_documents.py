#!/usr/bin/python3
# Writes the two large kv3 documents the large-document benchmarks (grandsdocuments.cpp) open, with Debian's numpy:
#   a: one page of 1,048,576 rows, 4 measured and 6 computed quantities (about 100 MB);
#   b: 32 pages of 1,048,576 rows, 4 measured and 4 computed quantities (about 3.3 GB); its pages hold the same rows
#      (formatting them takes Python about 15 s a page; the program's work does not depend on the values).
# Usage: bench/grands_documents.py FOLDER [a|b]...   then   VEX_GRAND_DOCUMENT=FOLDER/b.kv3 build-bench/bench/vexbench
# --benchmark_filter=GrandDocument. Delete the files after: they are large.
import os
import re
import sys

import numpy as np

LIGNES = 1048576
MESURES = ["t", "x", "y", "z"]
UNITES = ["s", "V", "V", "V"]
CALCULS = {
    "a": ["a=2*x", "b=x+y", "c=sqrt(abs(z))", "d=exp(-t)", "e=a*b", "f=sin(50*t)"],
    "b": ["a=2*x", "b=x+y", "c=sqrt(abs(z))", "d=a*b"],
}
PAGES = {"a": 1, "b": 32}


def lignes(fichier, textes):
    for t in textes:
        fichier.write(t.encode("cp1252") + b"\r\n")


def section(fichier, n, mot):
    lignes(fichier, ["\u00a3%d %s" % (n, mot)])


def rangees(page):
    i = np.arange(LIGNES, dtype=np.float64)
    t = i / 20000.0
    rng = np.random.default_rng(page)
    x = np.sin(2 * np.pi * 50 * t + page * 0.1) + 0.01 * rng.standard_normal(LIGNES)
    y = np.cos(2 * np.pi * 3 * t) * (1 + page)
    z = rng.standard_normal(LIGNES)
    colonnes = np.column_stack([t, x, y, z])
    # the writer's form: 15 significant digits, a four-digit exponent, a blank after each value, CR LF
    texte = "".join("%s \r\n" % " ".join("% .14E" % v for v in ligne) for ligne in colonnes.tolist())
    return re.sub(r"E([+-])(\d\d)(?=[ \r])", r"E\g<1>00\2", texte).encode("ascii")


def ecrit(dossier, genre):
    calculs = CALCULS[genre]
    noms = MESURES + [c.split("=")[0] for c in calculs]
    nom = os.path.join(dossier, genre + ".kv3")
    with open(nom + ".tmp", "wb") as f:
        lignes(f, ["MORVAINE VEXMETRA WINDOWS 1.0"])
        section(f, len(noms), "NOM VAR")
        lignes(f, noms)
        section(f, len(noms), "GENRE VAR")
        lignes(f, ["0"] * len(MESURES) + ["1"] * len(calculs))
        section(f, len(noms), "UNITE VAR")
        lignes(f, UNITES + [""] * len(calculs))
        section(f, len(noms), "FORMAT VAR")
        lignes(f, ["0"] * len(noms))
        section(f, len(noms), "PRECISION VAR")
        lignes(f, ["4"] * len(noms))
        section(f, len(MESURES), "SIGNIF VAR")
        lignes(f, [""] * len(MESURES))
        section(f, 1, "TRIGO")
        lignes(f, ["0"])
        section(f, 1, "uniteSI")
        lignes(f, ["0"])
        section(f, len(calculs), "MEMO GRANDEURS")
        lignes(f, calculs)
        section(f, 2, "ACQUISITION")
        lignes(f, ["CLAVIER", ""])
        texte = rangees(1)
        for p in range(1, PAGES[genre] + 1):
            section(f, 1, "PAGE COMMENT")
            lignes(f, ["page %d" % p])
            lignes(f, ["&%d VALEUR VAR" % LIGNES])
            f.write(texte)
            lignes(f, ["&2 OPTIONS", "1", "1"])
    os.replace(nom + ".tmp", nom)
    print(nom, os.path.getsize(nom))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__ or "usage: grands_documents.py FOLDER [a|b]...")
    for g in sys.argv[2:] or ["a", "b"]:
        ecrit(sys.argv[1], g)
