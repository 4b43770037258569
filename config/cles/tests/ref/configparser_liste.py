#!/usr/bin/python3
# Lists every key of a settings file as Python's configparser (Debian's python3, standard library) reads it in
# strict mode with the key names kept: one "section<TAB>key<TAB>value" line per key, in file order.
import configparser
import sys

c = configparser.ConfigParser(interpolation=None, strict=True)
c.optionxform = str
with open(sys.argv[1], encoding="utf-8") as f:
    c.read_file(f)
for section in c.sections():
    for cle, valeur in c.items(section, raw=True):
        print(f"{section}\t{cle}\t{valeur}")
