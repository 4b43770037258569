#!/usr/bin/python3
# Oscilloscope waveform files for the HDF5 reader, written by h5py (Debian's python3-h5py) as the reader's
# description of the files says: groups carrying NumPoints (32-bit integer), XInc, XOrg and XDispOrigin (64-bit
# reals), float32 datasets (gzip-compressed, so that a million samples stay small), a soft-link cycle, string and
# rank-1 and rank-2 attributes, more datasets than a document holds, a dataset declaring 10^9 samples with none
# stored. For each file <file>.attendu gives the expected page, computed with numpy: a first line "rows step", then
# for a few rows "row t V1 [V2 ...]" with t = row·XInc·Step + Origin and V = data[::Step].astype(float64).
# Look at a file with h5dump. Run once with /usr/bin/python3; the files are checked in.
import os

import h5py
import numpy as np

ici = os.path.dirname(os.path.abspath(__file__))


def voie(groupe, n, xinc, origine=None, disp=None, donnees=None, nom='Data', numpoints=None):
    g = groupe
    g.attrs.create('NumPoints', numpoints if numpoints is not None else n, dtype='i4')
    if xinc is not None:
        g.attrs.create('XInc', xinc, dtype='f8')
    if origine is not None:
        g.attrs.create('XOrg', origine, dtype='f8')
    if disp is not None:
        g.attrs.create('XDispOrigin', disp, dtype='f8')
    if donnees is not None:
        g.create_dataset(nom, data=donnees.astype('f4'), compression='gzip', compression_opts=9, shuffle=True, chunks=True)


def attendu(nom, numpoints, xinc, origine, colonnes, lignes):
    step = numpoints // 65536 + 1
    n = numpoints // step
    with open(os.path.join(ici, nom + '.attendu'), 'w') as f:
        f.write(f'{n} {step}\n')
        for i in lignes:
            if i >= n:
                continue
            t = i * xinc * step + origine
            valeurs = []
            for d in colonnes:
                pris = d[::step].astype(np.float64)
                valeurs.append(repr(float(pris[i])) if i < len(pris) else '0.0')
            f.write(f'{i} {t!r} ' + ' '.join(valeurs) + '\n')


def signal(n, k=0):
    i = np.arange(n)
    return ((i % 1000) - 500 + 1000 * k).astype('f4')


# two channels, each a group with its attributes and one dataset
with h5py.File(os.path.join(ici, 'deux_voies.h5'), 'w') as f:
    w = f.create_group('Waveforms')
    for k in (1, 2):
        voie(w.create_group(f'Channel {k}'), 2000, 2e-6, -1e-3, None, signal(2000, k), f'Channel {k}Data')
attendu('deux_voies.h5', 2000, 2e-6, -1e-3, [signal(2000, 1), signal(2000, 2)], [0, 1, 999, 1999])

# the step that keeps fewer than 65,536 rows
for n in (65535, 65536, 100000, 1000000):
    nom = f'pas_{n}.h5'
    with h5py.File(os.path.join(ici, nom), 'w') as f:
        voie(f.create_group('Voie'), n, 1e-6, 0.25, None, signal(n))
    attendu(nom, n, 1e-6, 0.25, [signal(n)], [0, 1, 2, 12345, 32767, 49999, 62499, 65534])

# the origin: XDispOrigin wins; XOrg only while the origin is 0
for nom, xorg, disp, origine in (('origine_disp.h5', -1.0, 0.5, 0.5), ('origine_disp0.h5', -1.0, 0.0, -1.0),
                                 ('origine_xorg.h5', -2.5, None, -2.5)):
    with h5py.File(os.path.join(ici, nom), 'w') as f:
        voie(f.create_group('Voie'), 500, 1e-3, xorg, disp, signal(500))
    attendu(nom, 500, 1e-3, origine, [signal(500)], [0, 1, 499])

# no XInc: no time base, the file reads as failed
with h5py.File(os.path.join(ici, 'sans_xinc.h5'), 'w') as f:
    voie(f.create_group('Voie'), 500, None, 0.0, None, signal(500))

# a group reached again through a soft link (a cycle) is listed, not walked again
with h5py.File(os.path.join(ici, 'cycle.h5'), 'w') as f:
    g = f.create_group('Voie')
    voie(g, 300, 1e-3, 0.0, None, signal(300))
    g['boucle'] = h5py.SoftLink('/Voie')
    g['vers_racine'] = h5py.SoftLink('/')
attendu('cycle.h5', 300, 1e-3, 0.0, [signal(300)], [0, 299])

# attributes the walk reads and throws away: strings of both kinds, a rank-1 array; a rank-2 one ends the walk of
# that group's attributes (those after it by name are not seen)
with h5py.File(os.path.join(ici, 'attributs.h5'), 'w') as f:
    g = f.create_group('Voie')
    g.attrs.create('Aa_chaine_variable', ['un', 'deux', 'trois'], dtype=h5py.string_dtype())
    g.attrs.create('Ab_chaine_fixe', np.array([b'abc', b'de'], dtype='S4'))
    g.attrs.create('Ac_vecteur', np.arange(10, dtype='f8'))
    g.attrs.create('Ad_entiers', np.arange(4, dtype='i2'))
    voie(g, 400, 1e-3, 0.0, None, signal(400))
    h = f.create_group('Voie2')
    h.attrs.create('Aa_matrice', np.zeros((2, 3), dtype='f8'))
    voie(h, 400, 5.0, 99.0, None, signal(400, 3))
attendu('attributs.h5', 400, 1e-3, 0.0, [signal(400), signal(400, 3)], [0, 399])

# more datasets than a document holds: t and 99 voltages
with h5py.File(os.path.join(ici, 'cent_voies.h5'), 'w') as f:
    g = f.create_group('Voie')
    voie(g, 20, 1e-3, 0.0)
    for k in range(101):
        g.create_dataset(f'D{k:03d}', data=np.full(20, k, dtype='f4'))

# a dataset that declares 10^9 samples, none stored: only the samples kept are read
with h5py.File(os.path.join(ici, 'milliard.h5'), 'w') as f:
    g = f.create_group('Voie')
    voie(g, 0, 1e-9, 0.0, numpoints=10**9)
    g.create_dataset('Data', shape=(10**9,), dtype='f4', chunks=(1 << 16,), compression='gzip', fillvalue=0.5)
