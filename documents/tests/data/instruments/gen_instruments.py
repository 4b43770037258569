#!/usr/bin/python3
# Reference files of the instrument table reader, written by hand from the layouts' descriptions (no file of an
# instrument maker's software): generic tables with title, header, units and descriptions lines, decimal-comma
# pairs, ISO and d/m/y dates, angles, a multi-run export, three oscilloscope layouts, a thermal camera and a
# spectrophotometer; and a comma-separated French export with quoted decimals written by LibreOffice Calc
# (Debian's libreoffice-calc-nogui, as ../tableur/gen_tableur.py writes its sheets).
# For each table <file>.attendu holds the values expected of the quantities the reader keeps, one row per line:
# numbers as pandas.read_csv reads them, ISO and d/m/y dates as days since 30/12/1899 by Python's datetime, angles
# in degrees by astropy.coordinates.Angle, nan for a missing value. Run once with Debian's /usr/bin/python3; the
# files are checked in.
import csv, datetime, io, math, os, shutil, subprocess, sys, tempfile

import pandas as pd
from astropy.coordinates import Angle

ici = os.path.dirname(os.path.abspath(__file__))
ORIGINE = datetime.datetime(1899, 12, 30)


def ecrit(nom, texte, encodage='cp1252'):
    with open(os.path.join(ici, nom), 'wb') as f:
        f.write(texte.replace('\n', '\r\n').encode(encodage))


def attendu(nom, lignes):
    with open(os.path.join(ici, nom + '.attendu'), 'w') as f:
        for l in lignes:
            f.write(' '.join('nan' if (isinstance(v, float) and math.isnan(v)) else repr(float(v)) for v in l) + '\n')


def jours(d):
    return (d - ORIGINE).total_seconds() / 86400


def decimale(t):
    return float(t.replace(',', '.')) if t.strip() else math.nan


# --- a title, a header whose names carry units, a descriptions line, rows with decimal commas
texte = ('Charge du condensateur\n'
         'Temps en s;Tension (V);Intensit\u00e9 (mA);Q\n'
         'temps;tension aux bornes;courant;charge\n'
         '0;0,5;12,5;1\n'
         '0,1;1,25;10;2\n'
         '0,2;1,875;7,5;\n'
         '0,3;2,5;5;4\n'
         '0,4;-3e-2;2,5E1;5\n')
ecrit('titre.csv', texte)
d = pd.read_csv(io.StringIO(texte), sep=';', decimal=',', skiprows=[0, 2])
attendu('titre.csv', d.to_numpy(dtype=float).tolist())

# --- a header without units, then a units line (with the replaced words and a second time base), descriptions
texte = ('x;y;z;w\n'
         'Volt;second;Ampere\u00b2;s_Time\n'
         'position;dur\u00e9e;courant;rep\u00e8re\n'
         '1;2;3;0\n'
         '4;5;6;1\n'
         '7;8;9;2\n')
ecrit('unites.csv', texte)
d = pd.read_csv(io.StringIO(texte), sep=';', skiprows=[1, 2])
attendu('unites.csv', d[['x', 'y', 'z']].to_numpy(dtype=float).tolist())

# --- UTF-8 header read as 8-bit text: the degree sign of a unit; a column without values in its first rows
texte = ('t;T (\u00b0C);vide\n'
         '0;20,5;\n'
         '1;21;\n'
         '2;21,5;\n'
         '3;22;\n'
         '4;22,5;7\n')
ecrit('utf8.csv', texte, 'utf-8')
d = pd.read_csv(io.StringIO(texte), sep=';', decimal=',')
attendu('utf8.csv', d[['t', 'T (\u00b0C)']].to_numpy(dtype=float).tolist())

# --- decimal commas in a comma-separated file: each value across two fields
rangees = [('0', '5', '1', '25'), ('1', '0', '2', '5'), ('1', '5', '-3', '75')]
texte = 't,U\n' + ''.join(','.join(r) + '\n' for r in rangees)
ecrit('paires.csv', texte)
attendu('paires.csv', [[decimale(a + ',' + b), decimale(c + ',' + e)] for a, b, c, e in rangees])

# --- ISO date-times (fraction of a second dropped), d/m/y dates, h:m:s times
iso = ['2021-03-04T10:20:30.5', '2021-03-04T10:20:31.25', '2021-12-31T23:59:59', '2024-02-29T00:00:00']
texte = 'Horodatage;T\n' + ''.join(f'{h};{20 + k},5\n' for k, h in enumerate(iso))
ecrit('iso.csv', texte)
attendu('iso.csv', [[jours(datetime.datetime.fromisoformat(h.split('.')[0])), 20.5 + k] for k, h in enumerate(iso)])

dates = ['04/03/2021', '05/03/2021', '01/01/2000', '29/02/2024']
heures = ['10:20:30', '00:00:00', '23:59:59', '12:00:00']
texte = 'Jour;Heure;T\n' + ''.join(f'{a};{b};{k}\n' for k, (a, b) in enumerate(zip(dates, heures)))
ecrit('jour_heure.csv', texte)
lignes = []
for k, (a, b) in enumerate(zip(dates, heures)):
    h = datetime.datetime.strptime(b, '%H:%M:%S')
    lignes.append([jours(datetime.datetime.strptime(a, '%d/%m/%Y')),
                   (h.hour * 3600 + h.minute * 60 + h.second) / 86400, k])
attendu('jour_heure.csv', lignes)

# --- a first column named Date: t in days since the first row, the dates as text
texte = 'Date;Masse (g)\n' + ''.join(f'{a};{k}\n' for k, a in enumerate(dates))
ecrit('date.csv', texte)
premiere = jours(datetime.datetime.strptime(dates[0], '%d/%m/%Y'))
attendu('date.csv', [[jours(datetime.datetime.strptime(a, '%d/%m/%Y')) - premiere, k] for k, a in enumerate(dates)])

# --- angles in degrees, minutes and seconds (the double quote of the seconds is no quoted field)
angles = ['12\u00b030\'15"', '-3\u00b04\'5.5"', '0\u00b00\'36"', '45\u00b0']
texte = 'n;h\n' + ''.join(f'{k};{a}\n' for k, a in enumerate(angles))
ecrit('angles.csv', texte)
attendu('angles.csv', [[k, Angle(a.replace('\u00b0', 'd').replace("'", 'm').replace('"', 's')
                               if "'" in a else a.replace('\u00b0', 'd')).degree] for k, a in enumerate(angles)])

# --- a multi-run export of 3 runs (Time, Position, Velocity), the second run of 5 rows only
runs = [('Run #1', 12), ('Run #2', 5), ('Run #3', 10)]
n = max(r for _, r in runs)
entete1 = ','.join(f'{nom},{nom},{nom}' for nom, _ in runs)
entete2 = ','.join('Time (s),Position (m),Velocity (m/s)' for _ in runs)
corps = []
valeurs = {nom: [] for nom, _ in runs}
for i in range(n):
    champs = []
    for k, (nom, lignes_run) in enumerate(runs):
        if i < lignes_run:
            t, x, v = 0.05 * i, round(0.1 * i * i + k, 4), round(0.2 * i + 1, 4)
            champs += [f'{t:.2f}', f'{x}', f'{v}']
            valeurs[nom].append([float(f'{t:.2f}'), x, v])
        else:
            champs += ['', '', '']
    corps.append(','.join(champs))
ecrit('pasco.csv', entete1 + '\n' + entete2 + '\n' + '\n'.join(corps) + '\n')
attendu('pasco.csv', valeurs['Run #1'] + valeurs['Run #3'])

# --- oscilloscopes: one sample a line with its settings; settings then raw codes; settings then POINT,VALUE


def oscillo_enregistrement(nom, echantillons, temps=True):
    # as the real exports (../../../../../shared/testdata/realfiles/csv/tds_*): the settings in the first three
    # fields, the sample's time in s and value in V (the probe applied) in fields 4 and 5; without the time field,
    # the value is the fourth and the time comes from "Sample Interval"
    lignes = []
    reglages = [('Record Length', '%d' % echantillons, ''), ('Sample Interval', '4.000000e-06', ''),
                ('Trigger Point', '3.0', ''), ('', '', ''), ('Source', 'CH1', ''), ('Vertical Units', 'V', ''),
                ('Vertical Scale', '5.000000e-01', ''), ('Vertical Offset', '2.500000e-01', ''),
                ('Horizontal Units', 's', ''), ('Horizontal Scale', '1.000000e-04', ''), ('Yzero', '2.0', ''),
                ('Probe Atten', '1.000000e+01', '')]
    for i in range(echantillons):
        debut = reglages[i] if i < len(reglages) else ('', '', '')
        volts = ((i * 7) % 50 - 20) * 0.04
        champs = list(debut) + ([f'{i * 4e-6 - 1.2e-5:.9e}'] if temps else []) + [f'{volts:.5f}']
        lignes.append(','.join(champs) + ',')
    ecrit(nom, '\n'.join(lignes) + '\n')
    d = pd.read_csv(os.path.join(ici, nom), header=None)
    t = d[3] if temps else pd.Series(range(echantillons)) * float(d[1][1])
    attendu(nom, list(zip(t, d[4] if temps else d[3])))


oscillo_enregistrement('oscillo_200.csv', 200)
oscillo_enregistrement('oscillo_100.csv', 100)
oscillo_enregistrement('oscillo_sans_temps.csv', 150, temps=False)

lignes = ['Memory Length,300', 'Source,CH1,', 'Sampling Period,2.0E-05', 'Vertical Scale,5.0E-01',
          'Vertical Position,-0.1', 'Waveform Data,']
valeurs = []
for i in range(300):
    code = (i * 13) % 101 - 50
    lignes.append(f'{code},')
    valeurs.append([i * 2e-5, code * 0.5 / 25 - 0.1])
ecrit('oscillo_memoire.csv', '\n'.join(lignes) + '\n')
attendu('oscillo_memoire.csv', valeurs)

lignes = ['DESCRIPTION,Oscillo', 'MANUFACTURE,Essai', 'Channel,CH2,', 'TIME BASE SCALE,2.56E-03',
          'VERTICAL SCALE,2.5', 'POINT,VALUE']
valeurs = []
for i in range(256):
    code = (i * 5) % 64 - 32
    lignes.append(f'{i},{code}')
    valeurs.append([i * 2.56e-3 / 256, code * 2.5 / 25])
ecrit('oscillo_points.csv', '\n'.join(lignes) + '\n')
attendu('oscillo_points.csv', valeurs)

# --- thermal camera: index, date and time, temperature
lignes = ['IR Camera export,serie 12', 'Index,Time,Temperature']
valeurs = []
for i in range(6):
    h = datetime.datetime(2021, 3, 4, 10, 20, 30) + datetime.timedelta(seconds=7 * i)
    lignes.append(f'{i},{h:%Y-%m-%d %H:%M:%S}.{i}27,{21 + 0.5 * i}')
    valeurs.append([i, (h.hour * 3600 + h.minute * 60 + h.second) / 86400, 21 + 0.5 * i])
ecrit('camera.csv', '\n'.join(lignes) + '\n')
attendu('camera.csv', valeurs)

# --- spectrophotometer: lines up to the names, then wavelength TAB absorbance
lignes = ['Spectre;export', 'Appareil', 'UviLine 9400', 'Mode spectre', '', '\x00\x01Longueur d\'onde [nm]\tAbsorption [ua]']
valeurs = []
for i in range(5):
    lignes.append(f'{400 + 10 * i}\t{0.1 * i:.3f}')
    valeurs.append([400 + 10 * i, float(f'{0.1 * i:.3f}')])
ecrit('spectro.csv', '\n'.join(lignes) + '\n')
attendu('spectro.csv', valeurs)

# --- LibreOffice: a French sheet written comma-separated, its decimals quoted ("1,5")
sys.path.insert(0, os.path.join(ici, '..', 'tableur'))
import gen_tableur  # noqa: E402  (its sheet and its reading of the text as Python's csv module does)

temp = tempfile.mkdtemp()
source = os.path.join(temp, 'fr_v.fods')
with open(source, 'w', encoding='utf-8') as f:
    f.write(gen_tableur.feuille(True))
filtre = 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1036,true,true'
subprocess.run(['soffice', '--headless', '--convert-to', filtre, '--outdir', temp, source], check=True,
               env=dict(os.environ, HOME=temp), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
cible = os.path.join(ici, 'fr_v_utf8.csv')
shutil.move(os.path.join(temp, 'fr_v.csv'), cible)
gen_tableur.attendu(cible, ',', 'utf-8')
shutil.rmtree(temp)
