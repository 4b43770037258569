#!/usr/bin/python3
# Writes the kv3 fixtures of the document tests, from the description of the format alone (Python standard
# library only): the lines of each document, the reals in the fixed 23-character form ('%.14E' with the exponent
# padded to 4 digits), plain lines in cp1252 and names, units and texts in the program's 8-bit table.
# Also writes reels.txt: random doubles (as hexadecimal floats) and the 23 characters each must be written as.
# Run from this folder: /usr/bin/python3 gen_kv3.py
import math
import random
import struct

# the 8-bit table, writing side
TABLE = {}
for chars, codes in [
    ("αβχδεφγηλ", range(128, 137)), ("νπθρστω", range(138, 145)), ("ξψζ", range(147, 150)),
    ("ΔΦΓΛΠΘΣΩΞΨ", range(150, 160)), ("⁰¹²³⁴⁵⁶⁷⁸⁹", [186, 185, 178, 179, 165, 169, 172, 173, 174, 188]),
    ("⁻⁺", [170, 184]), ("μ", [181]), ("κ", [107])]:
    for ch, code in zip(chars, codes):
        TABLE[ch] = code


def ansi(texte):
    out = bytearray()
    for ch in texte:
        if ch in TABLE:
            out.append(TABLE[ch])
        elif ord(ch) < 256:
            out.append(ord(ch))
        else:
            out += ch.encode("cp1252")
    return bytes(out)


def reel(x):
    if math.isnan(x):
        return " " * 20 + "Nan"
    if math.isinf(x):
        return " " * 19 + ("+Inf" if x > 0 else "-Inf")
    if x == 0:
        x = 0.0  # negative zero is written without its sign
    s = "%.14E" % abs(x)
    mantisse, exposant = s.split("E")
    signe, chiffres = exposant[0], exposant[1:]
    return ("-" if x < 0 else " ") + mantisse + "E" + signe + chiffres.rjust(4, "0")


class Doc:
    def __init__(self):
        self.octets = bytearray()

    def ligne(self, texte):  # system code page
        self.octets += texte.encode("cp1252") + b"\r\n"

    def texte(self, texte):  # 8-bit text code
        self.octets += ansi(texte) + b"\r\n"

    def section(self, n, mot):
        self.ligne("£%d %s" % (n, mot))

    def sous(self, n, mot):
        self.ligne("&%d %s" % (n, mot))

    def reels(self, valeurs):
        for v in valeurs:
            self.ligne(reel(v))

    def rangees(self, lignes):
        for valeurs in lignes:
            self.ligne("".join(reel(v) + " " for v in valeurs))


NAN, INF = float("nan"), float("inf")


def essai():
    d = Doc()
    d.ligne("MORVAINE VEXMETRA WINDOWS 1.0")
    d.section(4, "NOM VAR")
    for n in ["t", "x", "nom", "a"]:
        d.texte(n)
    d.section(4, "GENRE VAR")
    for g in [0, 0, 21, 1]:
        d.ligne(str(g))
    d.section(4, "UNITE VAR")
    for u in ["s", "m", "", "m·s⁻²"]:
        d.texte(u)
    d.section(4, "FORMAT VAR")
    for f in [0, 2, 0, 0]:
        d.ligne(str(f))
    d.section(4, "AFF VAR")
    for a in [0, 1, 0, 0]:
        d.ligne(str(a))
    d.section(4, "PRECISION VAR")
    for p in [4, 3, 4, 4]:
        d.ligne(str(p))
    d.section(2, "SIGNIF VAR")
    d.texte("temps")
    d.texte("position")
    d.section(3, "NOM CONST")
    for n in ["θ", "Δt", "k"]:
        d.texte(n)
    d.section(3, "GENRE CONST")
    for g in [0, 0, 25]:
        d.ligne(str(g))
    d.section(2, "UNITE CONST")
    d.texte("rad")
    d.texte("s")
    d.section(2, "SIGNIF CONST")
    d.texte("angle")
    d.texte("")
    d.section(2, "FORMAT CONST")
    d.ligne("0")
    d.ligne("0")
    d.section(2, "PRECISION CONST")
    d.ligne("4")
    d.ligne("4")
    d.section(2, "AFF CONST")
    d.ligne("0")
    d.ligne("0")
    d.section(1, "PANEL CONST")
    d.texte("θ")
    d.section(2, "INCERTITUDE")
    d.texte("")
    d.texte("0.01")
    d.section(2, "INCERT_TYPEB")
    d.texte("")
    d.texte("")
    d.section(3, "NOM PARAM")
    for n in ["A", "B", "C"]:
        d.texte(n)
    d.section(3, "UNITE PARAM")
    for u in ["", "", ""]:
        d.texte(u)
    d.section(1, "TRIGO")
    d.ligne("1")
    d.section(1, "uniteSI")
    d.ligne("0")
    d.section(2, "MEMO GRANDEURS")
    d.texte("a=2*x/t^2")
    d.texte("'essai")
    d.section(1, "MEMO PYTHON")
    d.texte("k=2")
    d.section(1, "MODELISATION")
    d.texte("x=A*t")
    d.section(2, "ACQUISITION")
    d.ligne("CLAVIER")
    d.ligne("")
    # page 1: its fourth row, all missing, is not written
    d.section(1, "PAGE COMMENT")
    d.texte("première")
    d.sous(3, "VALEUR VAR")
    d.rangees([[0.0, 1.5], [0.1, NAN], [0.2, INF]])
    d.sous(3, "TEXTE VAR")
    for t in ["a", "b", "c"]:
        d.texte(t)
    d.sous(2, "VALEUR CONST")
    d.reels([0.5, NAN])
    d.sous(2, "INCERT CONST")
    d.reels([NAN, NAN])
    d.sous(1, "VALEUR PYCONST")
    d.reels([2.0])
    d.sous(2, "OPTIONS")
    d.ligne("1")
    d.ligne("1")
    d.sous(1, "MODELEPAGE")
    d.texte("x=A*t")
    d.sous(3, "VALEUR PARAM")
    d.reels([1.25, NAN, NAN])
    d.sous(3, "INCERT PARAM")
    d.reels([0.125, 0.0, 0.0])
    d.sous(3, "STDEV PARAM")
    d.reels([0.25, 0.0, 0.0])
    d.sous(1, "DEBUT")
    d.ligne("0")
    d.sous(1, "FIN")
    d.ligne("2")
    d.sous(1, "REPERE")
    d.ligne(reel(0.1) + "\tpic")
    # page 2
    d.section(1, "PAGE COMMENT")
    d.texte("seconde")
    d.sous(2, "VALEUR VAR")
    d.rangees([[1.0, -INF], [2.0, -2.5e-300]])
    d.sous(2, "TEXTE VAR")
    d.texte("d")
    d.texte("")
    d.sous(2, "VALEUR CONST")
    d.reels([-1e300, 0.25])
    d.sous(2, "INCERT CONST")
    d.reels([NAN, 0.01])
    d.sous(1, "VALEUR PYCONST")
    d.reels([NAN])
    d.sous(2, "OPTIONS")
    d.ligne("0")
    d.ligne("1")
    d.sous(3, "VALEUR PARAM")
    d.reels([NAN, NAN, NAN])
    d.sous(3, "INCERT PARAM")
    d.reels([0.0, 0.0, 0.0])
    d.sous(3, "STDEV PARAM")
    d.reels([0.0, 0.0, 0.0])
    d.sous(1, "DEBUT")
    d.ligne("0")
    d.sous(1, "FIN")
    d.ligne("-1")
    return bytes(d.octets)


def reels_aleatoires():
    rnd = random.Random(20240611)
    valeurs = [0.0, -0.0, 1.5, 1e300, -1e-300, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1e-26]
    while len(valeurs) < 8000:
        bits = rnd.getrandbits(64)
        x = struct.unpack("<d", struct.pack("<Q", bits))[0]
        if math.isfinite(x):
            valeurs.append(x)
    for k in range(2000):
        valeurs.append(rnd.uniform(-1, 1) * 10 ** rnd.randint(-320, 308))
    lignes = ["%s %s" % (float.hex(x), reel(x)) for x in valeurs]
    return ("\n".join(lignes) + "\n").encode("ascii")


if __name__ == "__main__":
    open("essai.kv3", "wb").write(essai())
    open("reels.txt", "wb").write(reels_aleatoires())
