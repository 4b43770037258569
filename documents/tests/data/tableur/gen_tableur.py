#!/usr/bin/python3
# Reference spreadsheet texts for the spreadsheet-text import: one small sheet (decimals, negative and large values,
# empty cells, accented headers, units in brackets, a text cell holding ";" and a quote, a date column) written by
# LibreOffice Calc (soffice --headless --convert-to csv, Debian's libreoffice-calc-nogui) as ";"-separated text
# with decimal commas, ","-separated text with points and TAB-separated .txt, in UTF-8 and in Windows-1252. For
# each file, <file>.attendu holds the numbers Python's csv module reads from it (decimal commas made points, text
# and empty cells as nan, dates as days since 30/12/1899), one row per line. Run once; the files are checked in.
import csv, datetime, os, shutil, subprocess, tempfile

LIGNES = [
    (1.5, -2.25, 'a;"b"', '2024-03-15'),
    (1234567.125, None, 'c', '1999-12-31'),
    (-0.001, 3e-05, '', '1900-01-01'),
    (42.0, 1e6, 'é', '2024-02-29'),
]
ENTETE = ('Température [°C]', 'U (V)', 'note', 'jour')


def cellule(v, style):
    if v is None:
        return '<table:table-cell/>'
    if isinstance(v, float):
        return f'<table:table-cell table:style-name="{style}" office:value-type="float" office:value="{v!r}"/>'
    return f'<table:table-cell office:value-type="string"><text:p>{v.replace("&", "&amp;")}</text:p></table:table-cell>'


def feuille(francais):
    pays = 'number:language="fr" number:country="FR"' if francais else 'number:language="en" number:country="US"'
    lignes = ['<table:table-row>' + ''.join(cellule(t, '') for t in ENTETE) + '</table:table-row>']
    for a, b, n, d in LIGNES:
        lignes.append('<table:table-row>' + cellule(a, 'nb') + cellule(b, 'nb') + cellule(n, '') +
                      f'<table:table-cell table:style-name="dt" office:value-type="date" office:date-value="{d}"/>'
                      '</table:table-row>')
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles>
<number:number-style style:name="N1" {pays}><number:number number:decimal-places="6" number:min-decimal-places="0" number:min-integer-digits="1"/></number:number-style>
<number:date-style style:name="D1"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/></number:date-style>
<style:style style:name="nb" style:family="table-cell" style:data-style-name="N1"/>
<style:style style:name="dt" style:family="table-cell" style:data-style-name="D1"/>
</office:styles>
<office:body><office:spreadsheet><table:table table:name="F">{''.join(lignes)}</table:table></office:spreadsheet></office:body></office:document>
'''


def attendu(chemin, sep, encodage):
    with open(chemin, newline='', encoding=encodage) as f:
        rangees = list(csv.reader(f, delimiter=sep))
    sortie = []
    for r in rangees[1:]:
        valeurs = []
        for t in r:
            if t.count('/') == 2:
                j, m, a = (int(x) for x in t.split('/'))
                valeurs.append(repr(float((datetime.date(a, m, j) - datetime.date(1899, 12, 30)).days)))
                continue
            try:
                valeurs.append(repr(float(t.replace(',', '.'))))
            except ValueError:
                valeurs.append('nan')
        sortie.append(' '.join(valeurs))
    with open(chemin + '.attendu', 'w') as f:
        f.write('\n'.join(sortie) + '\n')


if __name__ == '__main__':
    ici = os.path.dirname(os.path.abspath(__file__))
    temp = tempfile.mkdtemp()
    for francais, sep, ext, nom in ((True, ';', 'csv', 'fr_pv'), (False, ',', 'csv', 'en_v'), (True, '\t', 'txt', 'fr_tab')):
        source = os.path.join(temp, nom + '.fods')
        with open(source, 'w', encoding='utf-8') as f:
            f.write(feuille(francais))
        for code, encodage, suffixe in ((76, 'utf-8', 'utf8'), (1, 'cp1252', 'cp1252')):
            filtre = f'{ext}:Text - txt - csv (StarCalc):{ord(sep)},34,{code},1,,1036,true,true'
            subprocess.run(['soffice', '--headless', '--convert-to', filtre, '--outdir', temp, source], check=True,
                           env=dict(os.environ, HOME=temp), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            cible = os.path.join(ici, f'{nom}_{suffixe}.{ext}')
            shutil.move(os.path.join(temp, f'{nom}.{ext}'), cible)
            attendu(cible, sep, encodage)
    shutil.rmtree(temp)
