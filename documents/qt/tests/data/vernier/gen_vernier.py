#!/usr/bin/python3
# Logger data files written by hand from the reader's description of them (no file of the logger's own software):
# essai.cmbl has named constants (two editable, "pi", one not editable), three data sets (the last of 2 rows), a
# calculated column and the short and long names the reader rewrites; ajout.cmbl is a further data set of the same
# columns. essai.cmbl.attendu holds the values the pages should hold, one row per line, page after page, read from
# the files with Python's ElementTree: the cells split at blanks, each token by float() (a decimal comma made a
# point), nan for a token float() refuses and for the rows a shorter column does not reach. Run once with
# /usr/bin/python3; the files are checked in.
import math, os
import xml.etree.ElementTree as ET

ici = os.path.dirname(os.path.abspath(__file__))


def colonne(long, court, ident, unite, cellules):
    return (f'<DataColumn><DataObjectName>{long}</DataObjectName><DataObjectShortName>{court}</DataObjectShortName>'
            f'<ID>{ident}</ID><ColumnUnits>{unite}</ColumnUnits><ColumnCells>\n{cellules}\n</ColumnCells></DataColumn>')


def dataset(nom, colonnes):
    return f'<DataSet><DataSetName>{nom}</DataSetName>\n' + '\n'.join(colonnes) + '\n</DataSet>'


def jeu(nom, t, x, invv, x1, tempss):
    return dataset(nom, [
        colonne('Time', 'Time', 1, 'second', ' '.join(t)),
        colonne('Position', 'Position', 2, 'm', ' '.join(x)),
        colonne('Vitesse (m/s\u00b2)', '1/V', 3, 'm/s\u00b2', ' '.join(invv)),
        colonne('Abscisse', 'x.1', 4, 'Volts', ' '.join(x1)),
        colonne('Temps (s)', '', 7, 'Hertz', ' '.join(tempss)),
        # calculated columns: no cells in the file
        colonne('Velocity', 'v', 5, 'm/s', ''),
        colonne('Double', 'w', 6, '', ''),
        # cells that are not numbers: a Z within the first 16 characters
        colonne('Code', 'c', 8, '', 'AAAAAAAAAAAZAAAAAAAAAAAAAAAAAAAA'),
    ])


constantes = ''.join(
    f'<MathConstantValue>{v}</MathConstantValue><MathConstantEditable>{e}</MathConstantEditable>'
    f'<MathConstantUnits>{u}</MathConstantUnits><MathConstantName>{n}</MathConstantName>\n'
    for v, e, u, n in (('9.81', 1, 'm/s\u00b2', 'g'), ('3.14', 1, '', 'pi'), ('0,5', 1, 'kg', 'm'), ('7', 0, '', 'k')))

serveur = ('<DataSourceServer>'
           '<CalcColumnSource2><CalcEquation>"derivative("Position","Time")"</CalcEquation>'
           '<CalcOutColumnID>5</CalcOutColumnID></CalcColumnSource2>'
           '<CalcColumnSource2><CalcEquation>2 * sinh("Position") + sinh(Latest:"Time")</CalcEquation>'
           '<CalcOutColumnID>6</CalcOutColumnID></CalcColumnSource2>'
           '</DataSourceServer>')

jeux = [
    jeu('Essai 1', ['0', '0.1', '0.2', '0.3', '0.4'], ['1,5', '2.5', 'abc', '4', '5'], ['1', '2', '3', '4', '5'],
        ['5', '4', '3', '2', '1'], ['9', '8', '7', '6', '5']),
    # a column shorter than the others
    jeu('Essai 2', ['0', '0.2', '0.4', '0.6'], ['0', '1', '2'], ['1', '1', '1', '1'], ['2', '2', '2', '2'],
        ['3', '3', '3', '3']),
    jeu('Essai 3', ['0', '1'], ['0', '1'], ['0', '1'], ['0', '1'], ['0', '1']),
]
with open(os.path.join(ici, 'essai.cmbl'), 'w', encoding='utf-8') as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Document>\n' + constantes + '\n'.join(jeux) + '\n' + serveur +
            '\n</Document>\n')

with open(os.path.join(ici, 'ajout.cmbl'), 'w', encoding='utf-8') as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Document>\n' +
            jeu('Ajout', ['0', '1', '2'], ['3', '4', '5'], ['6', '7', '8'], ['9', '10', '11'], ['12', '13', '14']) +
            '\n</Document>\n')


def nombre(t):
    try:
        return float(t.replace(',', '.'))
    except ValueError:
        return math.nan


racine = ET.parse(os.path.join(ici, 'essai.cmbl')).getroot()
lignes = []
for ds in racine.findall('DataSet'):
    cols = []
    for dc in ds.findall('DataColumn'):
        texte = dc.find('ColumnCells').text or ''
        z = texte.find('Z')
        if not texte.strip() or (0 <= z < 16):
            continue
        cols.append([nombre(t) for t in texte.split()])
    n = max(len(c) for c in cols)
    if n <= 2:
        continue
    for i in range(n):
        lignes.append([c[i] if i < len(c) else math.nan for c in cols])
with open(os.path.join(ici, 'essai.cmbl.attendu'), 'w') as f:
    for l in lignes:
        f.write(' '.join('nan' if math.isnan(v) else repr(v) for v in l) + '\n')
