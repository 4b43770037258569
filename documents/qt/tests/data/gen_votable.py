#!/usr/bin/python3
"""Builds the VOTable fixtures of the documents_qt tests and the tables expected of them.

Run with Debian's /usr/bin/python3 (python3-astropy, python3-numpy) from this folder.
- astropy/: VOTable files shipped by Debian's python3-astropy (astropy/io/votable/tests/data, astropy 5.2), copied
  unchanged (too_many_columns.xml.gz uncompressed). None uses the prefix "vot": the reader refuses them.
- vot/: the same files with every element put in the VOTable namespace under the prefix "vot" (ElementTree).
- ephemeride.xml: an ephemeris written here in the prefixed form (ISO dates, h:m:s and d:m:s angles, distances in
  au, two tables); its unprefixed form is read back by astropy.io.votable.
- attendu.json: what the reader must give. For the copies: the quantities by the positional rule (the k-th FIELD
  of the file is quantity k, each TABLEDATA fills columns from 0), their units, and by page, row and column the
  value astropy.io.votable.parse reads for float columns (Python's float() of the cell where astropy refuses the
  file) (null: missing, masked or infinite; "?": an array cell,
  not checked; a base64-encoded cell is missing), the cell text for char columns, null for boolean columns; integer cells by Python's float(). For the ephemeris: dates by
  astropy.time.Time, angles by astropy.coordinates.Angle.
"""
import datetime
import gzip
import io
import json
import math
import warnings
import xml.etree.ElementTree as ET

import numpy as np
from astropy.coordinates import Angle
from astropy.io.votable import parse
from astropy.time import Time
import astropy.units as u

SRC = '/usr/lib/python3/dist-packages/astropy/io/votable/tests/data/'
FILES = ['gemini.xml', 'irsa-nph-m31.xml', 'regression.xml', 'names.xml', 'timesys.xml', 'valid_votable.xml',
         'empty_table.xml', 'no_field_not_empty_table.xml', 'too_many_columns.xml.gz']
MAX_COLUMNS = 33
warnings.simplefilter('ignore')


def local(tag):
    return tag.split('}')[-1]


def column_type(field):
    """The reader's column type from the FIELD's attributes, in whatever order the file writes them."""
    a = field.attrib
    kind = {'char': 'texte', 'unicodechar': 'texte', 'double': 'reel', 'float': 'reel', 'short': 'entier',
            'long': 'entier', 'int': 'entier', 'boolean': 'vide'}.get(a.get('datatype'), 'texte')
    value = a.get('unit')
    unit = value.strip('"') if value is not None else None
    if unit in ('h:m:s', 'h min s'):
        return 'hms', '\u00b0'
    if unit in ('d:m:s', 'deg arcmin arcsec'):
        return 'dms', '\u00b0'
    if kind == 'texte' and unit in ('Y:M:D', 'Y-M-D'):
        return 'date', ''
    if kind in ('reel', 'entier') and value:
        return kind, value.replace('deg', '\u00b0').replace('au', 'ua').replace(' ', '')
    return kind, ''


def read_bytes(name):
    with open(SRC + name, 'rb') as f:
        data = f.read()
    return gzip.decompress(data) if name.endswith('.gz') else data


def prefixed(data):
    tree = ET.ElementTree(ET.fromstring(data))
    root = tree.getroot()
    ns = root.tag[1:root.tag.index('}')] if root.tag.startswith('{') else 'http://www.ivoa.net/xml/VOTable/v1.3'
    ET.register_namespace('vot', ns)
    for el in root.iter():
        if not el.tag.startswith('{'):
            el.tag = '{%s}%s' % (ns, el.tag)
    out = io.BytesIO()
    tree.write(out, encoding='UTF-8', xml_declaration=True)
    return out.getvalue()


def expected(data, name):
    root = ET.fromstring(data)
    fields = [e for e in root.iter() if local(e.tag) == 'FIELD']
    types = [column_type(f) for f in fields[:MAX_COLUMNS]]
    comment = []
    for p in (e for e in root.iter() if local(e.tag) == 'PARAM'):
        taken = False
        for a, v in p.attrib.items():
            if a == 'ID':
                taken = v in ('coordinates', 'framecentre', 'targetname')
            elif a == 'value' and taken:
                comment.append(v)
    et_tables = [e for e in root.iter() if local(e.tag) == 'TABLE']
    try:
        astro_tables = list(parse(io.BytesIO(data), verify='ignore').iter_tables())
        assert len(astro_tables) == len(et_tables), name
        source = 'astropy'
    except Exception:
        # astropy refuses a row longer than its FIELDs (too_many_columns.xml): Python's float() of the cell then
        astro_tables = [None] * len(et_tables)
        source = 'float()'
    pages, too_many = [], len(fields) > MAX_COLUMNS
    for et_table, table in zip(et_tables, astro_tables):
        tabledata = [e for e in et_table.iter() if local(e.tag) == 'TABLEDATA']
        if not tabledata:
            continue
        rows = []
        for r, tr in enumerate(e for e in tabledata[0] if local(e.tag) == 'TR'):
            row = []
            for j, td in enumerate(e for e in tr if local(e.tag) == 'TD'):
                if j >= min(len(fields), MAX_COLUMNS):
                    too_many = True
                    continue
                kind = types[j][0]
                if kind == 'texte':
                    row.append(td.text or '')
                elif kind == 'entier':
                    # the cell's number as Python's float() reads it (astropy's integer columns saturate and mask
                    # by VALUES null, which the reader does not apply); empty or unreadable: missing
                    try:
                        x = float(td.text)
                        row.append(x if math.isfinite(x) else None)
                    except (TypeError, ValueError):
                        row.append(None)
                elif kind == 'reel':
                    if table is None:
                        try:
                            v, masked = float(td.text), False
                        except (TypeError, ValueError):
                            v, masked = None, True
                    else:
                        v = table.array[r][j]
                        masked = np.ma.is_masked(v)
                    if not masked and np.ndim(v) != 0:
                        row.append('?')
                    elif td.get('encoding'):
                        # a base64 cell of VOTable 1.0, which the reader does not decode: a missing value
                        row.append(None)
                    elif not masked and isinstance(v, np.float32):
                        # astropy keeps a "float" FIELD in single precision (1e45 overflows there); the reader
                        # keeps the text's double
                        x = float(td.text)
                        with np.errstate(over='ignore'):
                            assert np.float32(x) == v or (math.isnan(x) and math.isnan(v)), (name, td.text, v)
                        row.append(x if math.isfinite(x) else None)
                    elif masked or not math.isfinite(float(v)):
                        row.append(None)
                    else:
                        row.append(float(v))
                else:
                    row.append(None)
            rows.append(row)
        pages.append(rows)
    return {'fichier': name.replace('.gz', ''), 'champs': [f.attrib.get('name') for f in fields[:MAX_COLUMNS]],
            'types': [t[0] for t in types], 'unites': [t[1] for t in types], 'pages': pages,
            'commentaire': ' - '.join(comment), 'trop': too_many, 'source': source}


result = {'copies': []}
for name in FILES:
    data = read_bytes(name)
    plain = name.replace('.gz', '')
    with open('astropy/' + plain, 'wb') as f:
        f.write(data)
    with open('vot/' + plain, 'wb') as f:
        f.write(prefixed(data))
    result['copies'].append(expected(data, name))

# ---------------------------------------------------------------- the ephemeris
MOIS = ['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.']
tables = [
    [('2021-02-01T00:00:00.000', '12 30 00', '+22 00 52.0', '1.52', '12 30 00', '7'),
     ('2021-02-01T06:30:15.500', '05 34 31.94', '-00 30 00', '1.5234', '01 00 00', '8.5'),
     ('2021-02-02', '23 59 59.5', '-89 59 59.99', '1.6', '', '')],
    [('2021-03-15T12:00:00', '00 00 00', '12 34 56.7', '2'),
     ('2022-12-31T23:59:59', '18 00 00', '+45 15 00', 'n/a')],
]


def ephemeris(prefix):
    p = prefix
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<%sVOTABLE version="1.3"%s>' % (p, ' xmlns:vot="http://www.ivoa.net/xml/VOTable/v1.3"' if p else ''),
             '<%sRESOURCE>' % p,
             '<%sPARAM value="ignored" ID="targetname" name="late ID" datatype="char" arraysize="*"/>' % p,
             '<%sPARAM ID="targetname" name="Target" datatype="char" arraysize="*" value="Mars"/>' % p,
             '<%sPARAM ID="other" name="Other" datatype="char" arraysize="*" value="not taken"/>' % p,
             '<%sPARAM ID="framecentre" name="Centre" datatype="char" arraysize="*" value="Sun"/>' % p]
    for k, rows in enumerate(tables):
        lines.append('<%sTABLE>' % p)
        if k == 0:
            lines += ['<%sFIELD name="Date" datatype="char" arraysize="*"><%sDESCRIPTION>Date (ISO 8601)'
                      '</%sDESCRIPTION></%sFIELD>' % (p, p, p, p),
                      '<%sFIELD name="RA" datatype="char" arraysize="*" unit=\'"h:m:s"\'/>' % p,
                      '<%sFIELD name="DEC" datatype="char" arraysize="*" unit=\'"d:m:s"\'/>' % p,
                      '<%sFIELD name="delta" datatype="double" unit="au"/>' % p,
                      # the unit before the datatype: the order of attributes does not matter
                      '<%sFIELD name="HA" unit=\'"h:m:s"\' datatype="char" arraysize="*"/>' % p,
                      '<%sFIELD ID="sans_nom" datatype="double" unit="deg"/>' % p]
        else:
            lines += ['<%sFIELD name="Date" datatype="char" arraysize="*"/>' % p,
                      '<%sFIELD name="RA" datatype="char" arraysize="*"/>' % p,
                      '<%sFIELD name="DEC" datatype="char" arraysize="*"/>' % p,
                      '<%sFIELD name="delta" datatype="double"/>' % p]
        lines.append('<%sDATA><%sTABLEDATA>' % (p, p))
        for row in rows:
            lines.append('<%sTR>%s</%sTR>' % (p, ''.join('<%sTD>%s</%sTD>' % (p, c, p) for c in row), p))
        lines.append('</%sTABLEDATA></%sDATA></%sTABLE>' % (p, p, p))
    lines += ['</%sRESOURCE>' % p, '</%sVOTABLE>' % p]
    return '\n'.join(lines) + '\n'


with open('ephemeride.xml', 'w', encoding='utf-8') as f:
    f.write(ephemeris('vot:'))
check = parse(io.BytesIO(ephemeris('').encode()), verify='ignore')
assert [len(t.array) for t in check.iter_tables()] == [len(r) for r in tables]

ORIGIN_JD = 2415018.5
pages = []
t0 = None
for rows in tables:
    page = []
    for date, ra, dec, delta, *rest in rows:
        jd = Time(date if 'T' in date else date + 'T00:00:00', format='isot', scale='utc').jd
        # the reader drops fractions of a second
        jd = Time(date.split('.')[0] if 'T' in date else date + 'T00:00:00', format='isot', scale='utc').jd
        days = jd - ORIGIN_JD
        if t0 is None:
            t0 = days
        d = datetime.date(1899, 12, 30) + datetime.timedelta(days=math.floor(days))
        # fractions of a second kept
        ra_deg = float(Angle(ra.replace(' ', ':'), unit=u.hourangle).degree)
        dec_deg = float(Angle(dec.replace(' ', ':'), unit=u.deg).degree)
        try:
            dist = float(delta)
        except ValueError:
            dist = None
        cell = {'t': days - t0, 'date': '%02d %s %d' % (d.day, MOIS[d.month - 1], d.year), 'ra': ra_deg,
                'dec': dec_deg, 'delta': dist}
        if rest:
            cell['ha'] = float(Angle(rest[0].replace(' ', ':'), unit=u.hourangle).degree) if rest[0].strip() else None
            cell['x'] = float(rest[1]) if rest[1] else None
        page.append(cell)
    pages.append(page)
result['ephemeride'] = {'pages': pages, 'commentaire': 'Mars - Sun'}

with open('attendu.json', 'w', encoding='utf-8') as f:
    json.dump(result, f, ensure_ascii=False, indent=1)
print('%d copies and the ephemeris written' % len(FILES))
