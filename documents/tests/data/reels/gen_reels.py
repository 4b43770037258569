#!/usr/bin/python3
# What the real files of shared/testdata/realfiles (beside the checkout) hold, read by the reference tools their SOURCES.md
# names: pandas.read_csv for the CSV exports, xml.etree for the logger files, astropy.io.votable and
# astropy.coordinates.Angle for the VOTables, astropy.io.fits for the spectrum. The names and units are those the
# program gives (the file's own where it has them); the values are the tool's. One line per fact, fields separated
# by tabs: file, kind, values. Kinds: "lignes" (rows of the page), "noms", "unites", "ligne" (a row: its index then
# one value per quantity, nan for a missing one or a text), "somme" (each quantity's sum over the page, missing
# values left out), "memo" (a line of the expressions memo). Run once with Debian's /usr/bin/python3; attendu.tsv
# is checked in.
import io, math, os, re
import xml.etree.ElementTree as ET

import numpy as np
import pandas as pd
from astropy import units as u
from astropy.coordinates import Angle
from astropy.io import fits
from astropy.io.votable import parse

ici = os.path.dirname(os.path.abspath(__file__))
# beside the checkout, or two levels up for a worktree of it
reels = os.path.normpath(os.path.join(ici, '../../../../../shared/testdata/realfiles'))
if not os.path.isdir(reels):
    reels = os.path.normpath(os.path.join(ici, '../../../../../../shared/testdata/realfiles'))
sortie = []


def texte(v):
    if isinstance(v, str):
        return v
    v = float(v)
    return 'nan' if math.isnan(v) else repr(v)


def ecrit(fichier, genre, valeurs):
    sortie.append('\t'.join([fichier, genre] + [texte(v) for v in valeurs]))


def table(fichier, noms, unites, colonnes, memo=(), constantes=()):
    """colonnes: one array of floats per variable, all of one length; constantes: (name, unit, value) after them."""
    n = len(colonnes[0])
    assert all(len(c) == n for c in colonnes), fichier
    ecrit(fichier, 'lignes', [str(n)])
    ecrit(fichier, 'noms', list(noms) + [k[0] for k in constantes])
    ecrit(fichier, 'unites', list(unites) + [k[1] for k in constantes])
    for k in constantes:
        ecrit(fichier, 'constante', [k[0], k[2]])
    for r in sorted({0, 1, n // 2, n - 1}):
        if 0 <= r < n:
            ecrit(fichier, 'ligne', [str(r)] + [c[r] for c in colonnes])
    ecrit(fichier, 'somme', [math.fsum(x for x in c if not math.isnan(x)) for c in colonnes])
    for m in memo:
        ecrit(fichier, 'memo', [m])


def chemin(f):
    return os.path.join(reels, f)


VOLTS = {'V': 'V', 'Volts': 'V', 'Volt': 'V', 's': 's', 'Hz': 'Hz', 'dB': 'dB', 'Second': 's'}


def reglages(d):
    """The settings of a "Record Length" export: first field the name, second its value."""
    return {str(k): v for k, v in zip(d[0], d[1]) if isinstance(k, str)}


# --- "Record Length" exports: fields 4 and 5 hold the time and the value; the unit fields name their units
d = pd.read_csv(chemin('csv/tds_V354_F0000CH1.CSV'), header=None)
r = reglages(d)
table('csv/tds_V354_F0000CH1.CSV', ['t', 'V'], [VOLTS[r['Horizontal Units']], VOLTS[r['Vertical Units']]],
      [d[3].to_numpy(float), d[4].to_numpy(float)])

d = pd.read_csv(chemin('csv/tds_fft_PHYS471_TEK0000.CSV'), header=None)
r = reglages(d)
assert r['Horizontal Units'] == 'Hz' and r['Vertical Units'] == 'dB'
table('csv/tds_fft_PHYS471_TEK0000.CSV', ['f', 'L'], ['Hz', 'dB'], [d[3].to_numpy(float), d[4].to_numpy(float)])

# two channels side by side: six fields each, the second channel's time equal to the first's
d = pd.read_csv(chemin('csv/tds2ch_PHYS471_ROD_PIEZO_1.csv'), header=None)
r1, r2 = reglages(d[[0, 1]]), reglages(d[[6, 7]].rename(columns={6: 0, 7: 1}))
assert np.array_equal(d[3].to_numpy(float), d[9].to_numpy(float))
table('csv/tds2ch_PHYS471_ROD_PIEZO_1.csv', ['t', r1['Source'], r2['Source']],
      [VOLTS[r1['Horizontal Units']], VOLTS[r1['Vertical Units']], VOLTS[r2['Vertical Units']]],
      [d[3].to_numpy(float), d[4].to_numpy(float), d[10].to_numpy(float)])

# a names line above the settings
d = pd.read_csv(chemin('csv/tds_named_nmr_TEK0001.CSV'))
r = {str(k): v for k, v in zip(d.iloc[:, 0], d.iloc[:, 1]) if isinstance(k, str)}
table('csv/tds_named_nmr_TEK0001.CSV', [d.columns[3], d.columns[4]],
      [VOLTS[r['Horizontal Units']], VOLTS[r['Vertical Units']]], [d.iloc[:, 3].to_numpy(float), d.iloc[:, 4].to_numpy(float)])

# --- "CH1,CH2,Start,Increment": the second line gives the time base
f = 'csv/rigol_kernspin_NewFile1.csv'
base = pd.read_csv(chemin(f), nrows=1)
d = pd.read_csv(chemin(f), skiprows=[1])
n = len(d)
t = base['Start'][0] + np.arange(n) * base['Increment'][0]
table(f, ['t', 'CH1', 'CH2'], ['s', VOLTS[base['CH1'][0]], VOLTS[base['CH2'][0]]],
      [t, d['CH1'].to_numpy(float), d['CH2'].to_numpy(float)])

# --- "X,CH1,...": a blank last field on every line, dropped; the empty first name is the time
f = 'csv/rigol_modphys_Vpp1_NewFile1.csv'
d = pd.read_csv(chemin(f), skiprows=[1])
unites = pd.read_csv(chemin(f), nrows=1)
d = d.drop(columns=[d.columns[-1]])
table(f, ['t', 'CH1', 'CH2'], [VOLTS[unites.iloc[0, 0]], VOLTS[unites.iloc[0, 1]], VOLTS[unites.iloc[0, 2]]],
      [d[c].to_numpy(float) for c in d.columns])

# --- a table without names after a byte-order mark: t, then V2, V3, ... in volts
f = 'csv/lab_PHYS471_LASER_MEASURE.csv'
d = pd.read_csv(chemin(f), header=None, encoding='utf-8-sig')
noms = ['t'] + ['V%d' % (k + 1) for k in range(1, d.shape[1])]
table(f, noms, ['s'] + ['V'] * (d.shape[1] - 1), [d[c].to_numpy(float) for c in d.columns])

# --- logger files: the columns that hold cells, their short names and units exactly; calculated columns as memo
# lines over the quantities' names; the editable named constants other than pi become constants
for f in ['cmbl/olp_example2.cmbl', 'cmbl/lpdv_acceleratingcar.cmbl']:
    racine = ET.parse(chemin(f)).getroot()
    ds = racine.find('DataSet')
    noms, unites, colonnes, longs, ids = [], [], [], {}, {}
    for col in ds.iter('DataColumn'):
        court = col.findtext('DataObjectShortName')
        longs[col.findtext('DataObjectName')] = court
        ids[col.findtext('ID').strip()] = court
        cellules = (col.findtext('ColumnCells') or '').split()
        if not cellules:
            continue
        noms.append(court)
        unites.append(col.findtext('ColumnUnits') or '')
        colonnes.append(np.array([float(x) for x in cellules]))
    constantes = []
    enfants = list(racine)
    for i, e in enumerate(enfants):
        if e.tag == 'MathConstantName' and e.text != 'pi':
            avant = {x.tag: x.text or '' for x in enfants[max(0, i - 5):i]}
            if avant.get('MathConstantEditable') == '1':
                constantes.append((e.text, avant.get('MathConstantUnits', ''), float(avant['MathConstantValue'])))
    memo = []
    for calc in racine.iter('CalcColumnSource2'):
        e = calc.findtext('CalcEquation')
        e = re.sub(r'"([^"]*)"', lambda m: longs[m.group(1)], e).replace('derivative', 'diff').replace(' ', '')
        memo.append(ids[calc.findtext('CalcOutColumnID').strip()] + '=' + e)
    table(f, noms, unites, colonnes, memo, constantes)


# --- VOTables: every FIELD a quantity (its name the letters and digits of the FIELD's; a name the program reserves, as "Phase", takes the column's number); sexagesimal cells in degrees (24 h = 360 deg), dates in days from 30/12/1899,
# text cells nan
def votable(f, noms, unites, date=None):
    brut = open(chemin(f), encoding='utf-8').read().replace('vot:', '').replace('xmlns:vot=', 'xmlns=')
    t = parse(io.BytesIO(brut.encode())).get_first_table()
    colonnes = []
    for champ in t.fields:
        v = t.array[champ.ID or champ.name]
        unite = str(champ.unit).strip('"') if champ.unit is not None else ''
        if champ.datatype == 'char' and unite in ('h min s', 'h:m:s'):
            colonnes.append(np.array([Angle(str(x).replace(':', ' '), unit=u.hourangle).deg for x in v]))
        elif champ.datatype == 'char' and unite in ('arcmin arcsec deg', 'd:m:s'):
            colonnes.append(np.array([Angle(str(x).replace(':', ' '), unit=u.deg).deg for x in v]))
        elif champ.datatype == 'char' and unite == 'Y:M:D':
            colonnes.append(np.array([(pd.Timestamp(str(x)) - pd.Timestamp('1899-12-30')).days for x in v], float))
        elif champ.datatype == 'char':
            colonnes.append(np.full(len(v), math.nan))
        else:
            colonnes.append(np.ma.filled(v.astype(float), math.nan))
    if date is not None:
        # a first column "Date" of Julian days: t in days from the first row, the date beside it as text
        colonnes[0] = colonnes[0] - colonnes[0][0]
        colonnes.append(np.full(len(colonnes[0]), math.nan))
    table(f, noms, unites, colonnes)


votable('votable/imcce_3552_coordtype1-rplane1.xml',
        ['t', 'RA', 'DEC', 'Dobs', 'VMag', 'Phase6', 'Elong', 'dRAcosDEC', 'dDEC', 'RV', 'RVc', 'BERV', 'RVs', 'Date'],
        ['jour', '\u00b0', '\u00b0', 'ua', 'mag', '\u00b0', '\u00b0', 'arcsec/min', 'arcsec/min', 'km/s', 'km/s', 'km/s',
         'km/s', ''], date=True)
votable('votable/vot_vizier_afgl2591_iram.xml',
        ['Prog', 'Name', 'Obs', 'tos', 'Type', 'Vel', 'nVel', 'Flow', 'nFlow', 'Fhigh', 'nFhigh', 'Conf', 'RAJ2000',
         'DEJ2000', 'RAJ200015', 'DEJ200016'],
        ['', '', '', 's', '', 'km/s', '', 'MHz', '', 'MHz', '', '', '\u00b0', '\u00b0', '\u00b0', '\u00b0'])

# --- survey spectrum: the flux is row 0; DC-FLAG 1: log10 of the wavelength in Angstrom, shown in nm
f = 'fits/lamost_spec-55862-B6212_sp06-003.fits'
with fits.open(chemin(f)) as h:
    e = h[0].header
    assert e['DC-FLAG'] == 1 and 'CDELT1' not in e
    flux = h[0].data[0].astype(float)
    lam = 10 ** (e['CRVAL1'] + np.arange(e['NAXIS1']) * e['CD1_1']) / 10
table(f, ['\u03bb', 'I'], ['nm', ''], [lam, flux])

with open(os.path.join(ici, 'attendu.tsv'), 'w', encoding='utf-8') as s:
    s.write('\n'.join(sortie) + '\n')
