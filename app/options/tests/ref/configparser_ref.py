#!/usr/bin/python3
# The settings files against Python's configparser (Debian's python3, standard library), which reads INI files
# without regard to the case of keys as the program does. Run "/usr/bin/python3 configparser_ref.py" in this folder.
#  - configparser_utf8.ini and configparser_cp1252.ini: files written by configparser ("key = value", keys in lower
#    case), which the program's readers must read;
#  - ecrit_o.ini, ecrit_c.ini and constante.ini are files the program wrote (ConfigparserTest regenerates them when
#    VEX_REGENERE_REF=1 is set); configparser reads them in strict mode (a section or key met twice is an error)
#    and writes what it found, one "section<TAB>key<TAB>value" line per key in file order, to <name>.configparser.txt.
import configparser

ecrits = {
    "Dérivée": {"Degré": "3", "Nombre": "7"},
    "Format": {"Chiffres": "6"},
    "Graphe": {"Clip": "3", "Grille": "0"},
    "PenStyle": {"Réticule": "4"},
    "Color": {"Réticule": "255", "Exp.": "16711680"},
    "Fonte": {"Name": "Police Élégante"},
    "Vexmetra": {"Menus": "2147457022", "Chi2": "1"},
}
for encodage in ("utf8", "cp1252"):
    c = configparser.ConfigParser(interpolation=None)
    c.read_dict(ecrits)
    with open(f"configparser_{encodage}.ini", "w", encoding=encodage, newline="\r\n" if encodage == "cp1252" else "\n") as f:
        c.write(f)

for nom in ("ecrit_o", "ecrit_c", "constante"):
    c = configparser.ConfigParser(interpolation=None, strict=True)
    with open(f"{nom}.ini", encoding="utf-8") as f:
        c.read_file(f)
    with open(f"{nom}.configparser.txt", "w", encoding="utf-8") as f:
        for section in c.sections():
            for cle, valeur in c.items(section, raw=True):
                f.write(f"{section}\t{cle}\t{valeur}\n")
