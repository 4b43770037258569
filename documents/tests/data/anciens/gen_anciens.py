#!/usr/bin/python3
"""Writes the kvd and LAB fixtures of AnciensTest.cpp, by hand from the description of the two formats.

Text goes through Python's cp437 codec wherever the formats' tables agree with code page 437; the bytes where they
differ (kvd: 225 for beta, 233 for theta, 251 for the pound sign, 159 for the integral marker) are written as bytes.
Run it again after a change: python3 gen_anciens.py (from this folder).
"""

CRLF = b"\r\n"


def ligne(texte):
    return texte.encode("cp437") + CRLF


def ecrit(nom, lignes):
    with open(nom, "wb") as f:
        for l in lignes:
            f.write(l + CRLF if isinstance(l, bytes) else ligne(l))


DEL = "\x7f"
POUND_251 = bytes([251])  # the kvd table's second pound sign (a square root in code page 437)
INTEGRALE = bytes([159])  # the kvd table's integral marker (a florin in code page 437)

# A document of five variables (one renamed), two constants, definitions of every kind, a configuration, a model
# and two pages.
ecrit("essai.kvd", [
    "VEXMETRA 2.0 (DOS)",
    "Mesures de la période",
    "t x v' α y",
    "temps",
    "position",
    "vitesse",
    "",
    "énergie µJ",
    "£1 ACQUISITION",
    "CLAVIER",
    "£4 VARIABLE UNITE",
    "s",
    "m",
    "m/s",
    "°",
    "£5 VARIABLE EXPR",
    " ",
    "",
    "£d(x)/d(t)",
    "@2k*x+1E3+3µ",
    "?y*y=v'*2",
    "£1 CONST NOM",
    "g m",
    "£2 CONST UNITE",
    "m/s2",
    "kg",
    "£2 CONST SIGNIF",
    "pesanteur",
    "",
    "£1 VARIABLE INCERT",
    "0.1m",
    "£1 CONFIG",
    "0 x y t z a b c VRAI",
    "£2 MODELE",
    "a*t+b",
    "",
    "£3 INCONNU",
    "a",
    "b",
    "c",
    DEL + "Page un",
    "0 0 0 0 0",
    "0.1,0.05;1 2 3 99",
    "5",
    "£1 CONST",
    "9.81 0.1",
    "£1 DEBUT",
    "1 2 3 4",
    "£1 FIN",
    "3 3 3 3",
    "£1 PARAM VAL",
    "1.5 2.5",
    "£2 AUTRE",
    "x",
    "y",
    "Page deux é",
    "1 2 3 4 5",
    b"\xfb1 CONST",  # the other pound sign
    "1 2",
])

# Five names with an apostrophe, a configuration of fourteen lines with a second-order model, an integral, and
# forty pages: the reading stops after the 32nd.
cfg = ["x", "y", "t", "", "", "", "", "", "2", "", "", "", "TRUE", "RAD"]
ecrit("renommages.kvd", [
    "VEXMETRA 2.0",
    "Renommages",
    "a' b' c' d' e' t",
    bytes([225]) + b" et " + bytes([233]),  # beta and theta in the kvd table (not code page 437's)
    "", "", "", "", "",
    "£14 CFG",
    *cfg,
    "£2 MODELE",
    "-k*y",
    "-w*x",
    "£6 VARIABLE EXPR",
    " ",
    " ",
    " ",
    "@a'+b'+c'+e'",
    INTEGRALE + b"a' t",
    " ",
] + [line for p in range(40) for line in (DEL + "page " + str(p + 1), "1 2 3 4 5 6")])

ecrit("entete.kvd", ["VEXMETRA 1.0", "x"])
ecrit("sansnoms.kvd", ["VEXMETRA 2.0", "commentaire", "123 ; 456", "1 2"])


def objets(*sections):
    lignes = []
    for titre, contenu in sections:
        lignes.append(titre)
        lignes.extend(contenu)
    return lignes


def vecteur(oid, unite, nom, valeurs, par_ligne=4):
    v = ["oid=%s" % oid, "unité=%d" % unite, 'nom="%s"' % nom, "points=%d" % len(valeurs)]
    for i in range(0, len(valeurs), par_ligne):
        v.append(" ".join(str(x) for x in valeurs[i:i + par_ligne]))
    return ("[vecteur]", v)


def unite(oid, symbole, grandeur):
    return ("[unité]", ["oid=%d" % oid, 'symbole="%s"' % symbole, 'grandeur="%s"' % grandeur])


def courbe(oid, vx, vy, nom, abscisse, ordonnee, commentaire=""):
    return ("[courbe]", ["oid=%d" % oid, "vx=%d" % vx, "vy=%d" % vy, 'nom="%s"' % nom,
                         'commentaire="%s"' % commentaire, "abscisse : " + abscisse, "ordonnée : " + ordonnee])


temps = [0, 0.1, 0.2, 0.3, 0.4, 0]
# Two curves on one abscissa: one page, two ordinates; the second curve's abscissa vector repeats the first's and
# is not used; the time vector comes after the tension, and "t" becomes the first variable.
ecrit("partage.LAB", objets(
    ("[En-tête]", ["version=3", "programme=acquisition"]),
    unite(1, "s", ""),
    unite(2, "V", "tension"),
    unite(3, "mA", "intensité"),
    vecteur(1, 2, "tension", [1.5, 2.5, 3.5, 4.5, 0, 0], 3),
    vecteur(2, 1, "temps", temps),
    vecteur(3, 3, "courant", [10, 20, 30, 0, 0, 0]),
    vecteur(4, 1, "temps", temps),
    vecteur(513, 1, "loin", [1, 2]),
    vecteur("abc", 1, "sansnumero", [1, 2]),
    courbe(1, 2, 1, "Charge", "temps", "tension", "essai 1"),
    courbe(2, 4, 3, "Courant", "temps", "courant"),
    ("[modèle]", ['description="Charge d\'un condensateur"', "autre=1"]),
    ("[Calcul]", ["u2;tension*2;V", "Tangente;x;y", "Creat;t;1", 'k;"texte";1']),
    ("[Annotation]", ['texte="Mesure à l\'oscilloscope"', "police=Arial"]),
    ("[courbecalc]", ["oid=9", "vx=1", "vy=2"]),
))

# The same ordinate quantity against two abscissae of different units: two pages.
ecrit("deuxpages.LAB", objets(
    unite(1, "s", ""),
    unite(2, "V", "tension"),
    unite(4, "Hz", "fréquence"),
    vecteur(1, 1, "temps", [0, 1, 2]),
    vecteur(2, 2, "tension", [5, 6, 7]),
    vecteur(3, 4, "freq", [100, 200, 300, 400]),
    vecteur(5, 2, "tension", [8, 9, 10, 11]),
    courbe(1, 1, 2, "Temporel", "temps", "tension"),
    courbe(2, 3, 5, "Spectre", "frequence", "tension"),
))

# Curves before the vectors they name find none.
ecrit("ordre.LAB", objets(
    courbe(1, 1, 2, "Avant", "temps", "tension"),
    unite(1, "s", ""),
    vecteur(1, 1, "temps", [0, 1, 2]),
    vecteur(2, 1, "tension", [5, 6, 7]),
))

# The letters of both tables that code page 437 has at the same bytes: "byte TAB character" lines in UTF-8.
with open("cp437.txt", "w", encoding="utf-8") as f:
    lab = [0x81, 0x82, 0x83, 0x84, 0x85, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x93, 0x94, 0x96, 0x97]
    kvd = lab + [156, 224, 226, 227, 228, 229, 230, 231, 232, 234, 235, 238, 241, 248]
    for nom, octets in (("lab", lab), ("kvd", kvd)):
        for b in octets:
            f.write("%s\t%d\t%s\n" % (nom, b, bytes([b]).decode("cp437")))
