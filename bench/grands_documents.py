#!/usr/bin/python3
# Writes the two large kv3 documents the large-document benchmarks (grandsdocuments.cpp) open, with Debian's numpy:
#   a: one page of 1,048,576 rows, 4 measured and 6 computed quantities (about 100 MB);
#   b: 32 pages of 1,048,576 rows, 4 measured and 4 computed quantities (about 3.3 GB); its pages hold the same rows
#      (the program's work does not depend on the values).
# Usage: bench/grands_documents.py FOLDER [a|b]...   then   VEX_GRAND_DOCUMENT=FOLDER/b.kv3 build-bench/bench/vexbench
# --benchmark_filter=GrandDocument. Delete the files after: they are large.
import os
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


def reels(v):
    """The writer's 23-character form of each value of v, as a (len(v), 23) array of bytes: the sign or a blank,
    15 significant digits, "E", the exponent's sign and four digits (numpy on whole columns: a Python loop over
    the values takes minutes)."""
    v = np.asarray(v, dtype=np.float64)
    a = np.abs(v)
    nul = a == 0
    e = np.where(nul, 0, np.floor(np.log10(np.where(nul, 1, a)))).astype(np.int64)
    m = np.rint(a / np.power(10.0, e.astype(np.float64)) * 1e14).astype(np.int64)
    haut = m >= 10**15
    m = np.where(haut, (m + 5) // 10, m)
    e = np.where(haut, e + 1, e)
    bas = (m < 10**14) & ~nul
    m = np.where(bas, m * 10, m)
    e = np.where(bas, e - 1, e)
    sortie = np.empty((len(v), 23), dtype=np.uint8)
    sortie[:, 0] = np.where(v < 0, ord("-"), ord(" "))
    for k in range(15):
        chiffre = (m // 10 ** (14 - k)) % 10 + ord("0")
        sortie[:, 1 if k == 0 else k + 2] = chiffre
    sortie[:, 2] = ord(".")
    sortie[:, 17] = ord("E")
    sortie[:, 18] = np.where(e < 0, ord("-"), ord("+"))
    ae = np.abs(e)
    for k in range(4):
        sortie[:, 19 + k] = (ae // 10 ** (3 - k)) % 10 + ord("0")
    return sortie


def rangees(page):
    i = np.arange(LIGNES, dtype=np.float64)
    t = i / 20000.0
    rng = np.random.default_rng(page)
    x = np.sin(2 * np.pi * 50 * t + page * 0.1) + 0.01 * rng.standard_normal(LIGNES)
    y = np.cos(2 * np.pi * 3 * t) * (1 + page)
    z = rng.standard_normal(LIGNES)
    # each value and a blank, then CR LF: every row has the same length
    colonnes = [t, x, y, z]
    ligne = np.empty((LIGNES, 24 * len(colonnes) + 2), dtype=np.uint8)
    for k, c in enumerate(colonnes):
        ligne[:, 24 * k : 24 * k + 23] = reels(c)
        ligne[:, 24 * k + 23] = ord(" ")
    ligne[:, -2] = ord("\r")
    ligne[:, -1] = ord("\n")
    return ligne.tobytes()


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
